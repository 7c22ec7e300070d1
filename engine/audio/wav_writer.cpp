/*
 * Writes 16-bit samples to a WAV file as they arrive, without knowing the length beforehand. Open
 * puts down a header with a data size of zero, Append adds samples and counts them, and Close goes
 * back to write the header with the real sizes. An error in between is remembered in `_failed` and
 * reported by Close. Calls without an open file do nothing.
 */
#include "engine/audio/wav_writer.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

#include "engine/core/printable.h"

namespace brindle::audio {
namespace {

constexpr std::size_t HeaderBytes = 44;

void Put16(std::array<unsigned char, HeaderBytes>& h, std::size_t at, std::uint32_t v) {
    h[at] = static_cast<unsigned char>(v & 0xff);
    h[at + 1] = static_cast<unsigned char>((v >> 8) & 0xff);
}
void Put32(std::array<unsigned char, HeaderBytes>& h, std::size_t at, std::uint32_t v) {
    Put16(h, at, v & 0xffff);
    Put16(h, at + 2, v >> 16);
}

// Lays out the 44 bytes in front of the samples. The RIFF size leaves out its own first 8 bytes,
// hence 36 plus the data. For 48000 Hz stereo the byte rate is 192000 and a frame takes 4 bytes.
std::array<unsigned char, HeaderBytes> Header(int sampleRate, int channels, std::uint32_t dataBytes) {
    std::array<unsigned char, HeaderBytes> h{};
    std::memcpy(h.data(), "RIFF", 4);
    Put32(h, 4, 36 + dataBytes);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    Put32(h, 16, 16);  // PCM format chunk
    Put16(h, 20, 1);   // integer PCM
    Put16(h, 22, static_cast<std::uint32_t>(channels));
    Put32(h, 24, static_cast<std::uint32_t>(sampleRate));
    Put32(h, 28, static_cast<std::uint32_t>(sampleRate * channels * 2));
    Put16(h, 32, static_cast<std::uint32_t>(channels * 2));
    Put16(h, 34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    Put32(h, 40, dataBytes);
    return h;
}

}  // namespace

std::string WavWriter::Open(const std::filesystem::path& path, int sampleRate, int channels) {
    Close();
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) return "cannot write " + core::Escaped(path.string()) + ": " + std::strerror(errno);
    _path = path;
    _channels = channels;
    _samplesWritten = 0;
    _failed = false;
    // The sizes are unknown until the end; the header is written again then.
    const auto header = Header(sampleRate, channels, 0);
    _header = {sampleRate, channels};
    // Not returned here: the failure makes Append skip its work and surfaces in Close.
    if (std::fwrite(header.data(), 1, header.size(), _file) != header.size()) _failed = true;
    return {};
}

void WavWriter::Append(std::span<const std::int16_t> samples) {
    if (!_file || _failed || samples.empty()) return;
    // A WAV's data chunk holds at most 4 GiB; stop short of it rather than write a broken file.
    constexpr std::uint64_t MaxSamples = (std::numeric_limits<std::uint32_t>::max() - 36) / 2;
    // The limit is 2147483629 samples over all channels, so the data size plus 36 still fits in 32
    // bits. A block that would cross it is left out whole.
    if (_samplesWritten + samples.size() > MaxSamples) {
        _failed = true;
        return;
    }
    // Little-endian machines write the samples as they are.
    if (std::fwrite(samples.data(), sizeof(std::int16_t), samples.size(), _file) != samples.size())
        _failed = true;
    _samplesWritten += samples.size();
}

std::string WavWriter::Close() {
    if (!_file) return {};
    const auto dataBytes = static_cast<std::uint32_t>(_samplesWritten * 2);
    const auto header = Header(_header.rate, _header.channels, dataBytes);
    bool ok = !_failed;
    ok = ok && std::fseek(_file, 0, SEEK_SET) == 0;
    ok = ok && std::fwrite(header.data(), 1, header.size(), _file) == header.size();
    // `fclose` stands first so that the file is closed even after a failure. Its result counts
    // too, because buffered data may reach the disk only now.
    ok = std::fclose(_file) == 0 && ok;
    _file = nullptr;
    if (!ok)
        return "cannot finish " + core::Escaped(_path.string()) +
               " (disk full, or the run too long for one WAV)";
    return {};
}

}  // namespace brindle::audio
