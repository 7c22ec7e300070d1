// Any bytes through the save-file reader: no crash, no hang, no unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/nrbf/reader.h"
#include "progress/progress_serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    brindle::ProgressSerializer::Decoded decoded = brindle::ProgressSerializer().Deserialize(bytes);
    if (decoded.outcome == brindle::ProgressSerializer::Outcome::Records) {
        // What was read must write back and read again to the same records.
        const auto again = brindle::ProgressSerializer().Deserialize(
            brindle::ProgressSerializer().Serialize(decoded.records));
        if (!(again.records == decoded.records)) __builtin_trap();
    }
    (void)brindle::nrbf::Read(bytes);
    return 0;
}
