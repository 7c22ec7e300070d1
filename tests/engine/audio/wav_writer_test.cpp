/*
 * Writes a short stereo file and checks its raw bytes against the WAV layout, without going
 * through the project's own reader, so an error shared by both could not hide. A second test
 * covers a writer whose Open failed: it must name the path and then take Append and Close quietly.
 */
#include "engine/audio/wav_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/temp_directory.h"

namespace brindle::audio {
namespace {

// The top byte is widened to unsigned before its shift, because a byte of 128 or more moved up by
// 24 bits does not fit a signed int.
std::uint32_t Le32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint32_t Le16(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}

TEST(WavWriterTest, TheHeaderNamesTheFormatAndTheSizesOfWhatWasAppended) {
    const test_support::TempDirectory folder("wav");
    const std::filesystem::path path = folder / "mix.wav";
    {
        WavWriter wav;
        ASSERT_EQ(wav.Open(path, 48000, 2), "");
        const std::array<std::int16_t, 6> block{1, -1, 300, -300, 32767, -32768};
        wav.Append(block);
        wav.Append(block);
        EXPECT_EQ(wav.FramesWritten(), 6u);
        EXPECT_EQ(wav.Close(), "");
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    // Two blocks of six 16-bit samples are 2 * 6 * 2 = 24 bytes after the 44-byte header. The RIFF
    // size leaves out the first 8 bytes of the file, hence 36 + 24.
    ASSERT_EQ(bytes.size(), 44u + 24u);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(Le32(bytes, 4), 36u + 24u);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Le16(bytes, 20), 1u);      // PCM
    EXPECT_EQ(Le16(bytes, 22), 2u);      // stereo
    EXPECT_EQ(Le32(bytes, 24), 48000u);  // rate
    EXPECT_EQ(Le32(bytes, 28), 48000u * 4u);
    EXPECT_EQ(Le16(bytes, 34), 16u);
    EXPECT_EQ(Le32(bytes, 40), 24u);
    // Byte 10 of the data is the sixth sample. Le16 gives it as 32768 and the cast brings the sign
    // back.
    EXPECT_EQ(static_cast<std::int16_t>(Le16(bytes, 44 + 10)), -32768);
}

TEST(WavWriterTest, AFolderThatIsNotThereIsReportedNotCrashedOn) {
    WavWriter wav;
    const std::string problem = wav.Open("/nonexistent-folder/mix.wav", 48000, 2);
    EXPECT_NE(problem.find("/nonexistent-folder/mix.wav"), std::string::npos) << problem;
    EXPECT_FALSE(wav.IsOpen());
    wav.Append(std::array<std::int16_t, 2>{1, 2});
    EXPECT_EQ(wav.Close(), "");
}

}  // namespace
}  // namespace brindle::audio
