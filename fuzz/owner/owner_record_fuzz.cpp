// Any bytes as the data directory's owner record: no crash, and what is read writes back to the same
// text and reads again to the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/owner_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = brindle::platform::ParseOwnerRecord(text);
    if (record) {
        const std::string written = brindle::platform::FormatOwnerRecord(*record);
        if (written.empty() || !(brindle::platform::ParseOwnerRecord(written) == record)) __builtin_trap();
    }
    return 0;
}
