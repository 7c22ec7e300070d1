#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brindle::audio {

// A 16-bit PCM WAV in memory, as the loopback writes it: samples interleaved, scaled to [-1, 1).
struct WavSound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;

    std::size_t Frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double Seconds() const { return rate > 0 ? static_cast<double>(Frames()) / rate : 0.0; }
};

// Reads 16-bit integer PCM (any rate, one or more channels), skipping chunks it does not need. Empty
// error on success; otherwise what is wrong, naming the file. Files over `maxBytes` are refused.
std::string ReadWav(const std::filesystem::path& path, WavSound& sound,
                    std::uintmax_t maxBytes = std::uintmax_t{1} << 31);

}  // namespace brindle::audio
