// Any bytes through the save-file reader and its salvage of damaged files: no crash, no hang, no
// unbounded allocation, and the salvage never invents a record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/nrbf/reader.h"
#include "progress/progress_serializer.h"

namespace {

using brindle::ProgressSerializer;
using brindle::ProgressStatusRecord;

// A salvaged record is one of the originals, or a crowned one with the three stars a crown implies.
bool FromOriginals(const ProgressStatusRecord& kept, const std::vector<ProgressStatusRecord>& originals) {
    return std::any_of(originals.begin(), originals.end(), [&](const ProgressStatusRecord& original) {
        return kept == original || (original.GemComplete() && kept.Level() == original.Level() &&
                                    kept == ProgressStatusRecord(kept.Level(), {true, true, true}, true));
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const ProgressSerializer serializer;
    ProgressSerializer::Decoded decoded = serializer.Deserialize(bytes);
    const ProgressSerializer::Salvaged salvaged = serializer.Salvage(bytes);
    if (decoded.outcome == ProgressSerializer::Outcome::Records) {
        // A sound file salvages to exactly what it reads.
        if (!(salvaged.records == decoded.records) || salvaged.lost != 0) __builtin_trap();
        // What was read must write back and read again to the same records.
        const std::vector<std::uint8_t> written = serializer.Serialize(decoded.records);
        const auto again = serializer.Deserialize(written);
        if (!(again.records == decoded.records)) __builtin_trap();
        // Cut short anywhere, our own file keeps only records it held.
        const std::size_t cut = written.empty() ? 0 : size % written.size();
        const auto partial = serializer.Salvage(std::span(written).first(cut));
        for (const ProgressStatusRecord& kept : partial.records) {
            if (!FromOriginals(kept, decoded.records)) __builtin_trap();
        }
    }
    (void)brindle::nrbf::Read(bytes);
    return 0;
}
