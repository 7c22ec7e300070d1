// Any bytes as a replay file through the reader: no crash, no hang, no read past the bytes, no
// allocation beyond what the bytes can hold. What it takes survives a round trip, and what it
// refuses comes with a one-line reason.
#include <cstddef>
#include <cstdint>
#include <span>

#include "replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const brindle::DecodedReplay decoded = brindle::DecodeReplay(std::span<const std::uint8_t>(data, size));
    if (!decoded.replay) {
        if (decoded.error.empty()) __builtin_trap();
        for (const char c : decoded.error) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
        }
        return 0;
    }
    const brindle::DecodedReplay again = brindle::DecodeReplay(brindle::EncodeReplay(*decoded.replay));
    if (!again.replay || !(*again.replay == *decoded.replay)) __builtin_trap();
    return 0;
}
