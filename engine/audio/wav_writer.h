#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace brindle::audio {

// Writes 16-bit PCM WAV as it comes, a block at a time, and fills in the sizes on Close. Nothing is
// held in memory, so a long run costs no more than a short one.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Empty on success; otherwise what went wrong, naming the file.
    std::string Open(const std::filesystem::path& path, int sampleRate, int channels);
    bool IsOpen() const { return _file != nullptr; }
    // Interleaved samples; a failed write is remembered and reported by Close.
    void Append(std::span<const std::int16_t> samples);
    // Empty on success; otherwise what went wrong.
    std::string Close();

    std::uint64_t FramesWritten() const { return _channels > 0 ? _samplesWritten / _channels : 0; }

private:
    std::FILE* _file = nullptr;
    std::filesystem::path _path;
    int _channels = 0;
    std::uint64_t _samplesWritten = 0;
    bool _failed = false;
    struct Format {
        int rate = 0;
        int channels = 0;
    } _header;
};

}  // namespace brindle::audio
