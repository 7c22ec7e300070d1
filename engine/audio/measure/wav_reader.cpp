/*
 * Turns the bytes of a WAV file into interleaved float samples. ReadWav loads the whole file,
 * checks the RIFF and WAVE marks, then walks the chunks from byte 12 on. The format chunk has to
 * come before the data chunk, since it supplies the channel count and sample width the data is
 * checked against. The first data chunk ends the walk.
 */
#include "engine/audio/measure/wav_reader.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace brindle::audio {
namespace {

// Builds the number byte by byte, lowest first, so neither the host's byte order nor the alignment
// of `p` matters: 80 BB 00 00 in hex is 48000.
std::uint32_t Get32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

std::string ReadWav(const std::filesystem::path& path, WavSound& sound, std::uintmax_t maxBytes) {
    // Clears what an earlier read left. Samples are filled only just before success, so after an
    // error there are none, though rate and channels may already be set.
    sound = {};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return path.string() + " is not a regular file";
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return "cannot read " + path.string() + ": " + ec.message();
    if (size > maxBytes) return path.string() + " is too large to measure";
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    if (!in.eof() && in.fail()) return "cannot read " + path.string();
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return path.string() + " is not a WAV file";

    bool haveFormat = false;
    int bits = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const std::uint32_t length = Get32(chunk + 4);
        const std::size_t body = at + 8;
        // A length running past the end is cut to what is there: a writer that stopped early
        // leaves its data chunk's size at zero or too large.
        const std::size_t available = bytes.size() - body;
        std::size_t usable = length <= available ? length : available;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (usable < 16) return path.string() + ": format chunk too short";
            const unsigned char* f = bytes.data() + body;
            if (Get16(f) != 1) return path.string() + ": only integer PCM is read";
            sound.channels = Get16(f + 2);
            // A rate of 2^31 or more turns negative here and is refused by the check at the data
            // chunk.
            sound.rate = static_cast<int>(Get32(f + 4));
            bits = Get16(f + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return path.string() + ": data before the format";
            if (bits != 16 || sound.channels <= 0 || sound.rate <= 0)
                return path.string() + ": only 16-bit sound with channels and a rate is read";
            // The loopback writes its header's sizes only at the end; a zero means "to the end".
            if (length == 0) usable = available;
            // Rounds down to whole frames, so a cut-off tail is dropped: 11 bytes of stereo hold 5
            // samples, of which 4 are kept.
            const std::size_t count = usable / 2 / static_cast<std::size_t>(sound.channels) *
                                      static_cast<std::size_t>(sound.channels);
            sound.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                const auto s = static_cast<std::int16_t>(Get16(bytes.data() + body + 2 * i));
                sound.samples[i] = static_cast<float>(s) / 32768.0f;
            }
            return {};
        }
        // RIFF chunks start on even offsets, so an odd length is followed by one pad byte that the
        // length does not count.
        at = body + usable + (usable & 1);
    }
    return path.string() + ": no sound data";
}

}  // namespace brindle::audio
