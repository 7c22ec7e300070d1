/*
 * Reads WAV files back and measures their level, starting from a file made by WavWriter so that
 * reader and writer have to agree on the format. A copy with its size field zeroed stands for a
 * recording that was cut short and must read the same as the whole one. Paths that hold no usable
 * WAV must give a problem text, and the sound passed to them must still measure as silence.
 */
#include "engine/audio/measure/wav_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>

#include "engine/audio/measure/loudness.h"
#include "engine/audio/wav_writer.h"
#include "tests/support/temp_directory.h"

namespace brindle::audio {
namespace {

TEST(WavReaderTest, ReadsBackWhatTheWriterWroteAndAWriterThatStoppedEarly) {
    const test_support::TempDirectory folder("wav");
    const std::array<std::int16_t, 6> block{16384, -16384, 16384, -16384, 16384, -16384};
    WavWriter wav;
    ASSERT_EQ(wav.Open(folder / "whole.wav", 48000, 2), "");
    wav.Append(block);
    ASSERT_EQ(wav.Close(), "");
    // A run that died before Close leaves its header's data size at zero: the data runs to the end.
    {
        std::ofstream cut(folder / "cut-early.wav", std::ios::binary);
        std::ifstream whole(folder / "whole.wav", std::ios::binary);
        std::array<char, 44> header{};
        whole.read(header.data(), header.size());
        header[40] = header[41] = header[42] = header[43] = 0;
        cut.write(header.data(), header.size());
        cut.write(reinterpret_cast<const char*>(block.data()), sizeof(block));
    }
    for (const char* name : {"whole.wav", "cut-early.wav"}) {
        WavSound sound;
        ASSERT_EQ(ReadWav(folder / name, sound), "") << name;
        EXPECT_EQ(sound.rate, 48000) << name;
        EXPECT_EQ(sound.channels, 2) << name;
        // Six samples over two channels are three frames, or 62.5 microseconds at 48000 Hz. The
        // one-second range measured below therefore ends far past the sound, and the missing time
        // must not dilute the level.
        ASSERT_EQ(sound.samples.size(), 6u) << name;
        EXPECT_FLOAT_EQ(sound.samples[1], -0.5f) << name;
        // A square wave at half scale: -6 dB.
        EXPECT_NEAR(RmsDb(sound, 0.0, 1.0), 20.0 * std::log10(0.5), 0.01) << name;
        EXPECT_NEAR(RmsDb(sound, 0.0, 1.0, 1), 20.0 * std::log10(0.5), 0.01) << name;
    }
    WavSound sound;
    EXPECT_NE(ReadWav(folder, sound), "") << "a folder";
    EXPECT_NE(ReadWav(folder / "missing.wav", sound), "");
    { std::ofstream(folder / "text.wav") << "RIFF not a wave at all"; }
    EXPECT_NE(ReadWav(folder / "text.wav", sound), "");
    EXPECT_EQ(RmsDb(sound, 0.0, 1.0), LoudnessFloorDb) << "nothing read is silence";
}

}  // namespace
}  // namespace brindle::audio
