#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace brindle::audio {
namespace {

// OpenAL Soft reads ALSOFT_DRIVERS once per process, so every case runs in a process of its own (a
// death test that is expected to live). The child opens the default device, plays a sound, runs a
// few frames and exits 0 when the device and the log are as expected.
struct DriverCase {
    const char* drivers;
    const char* deviceIs;  // "null": our null device; "other": an OpenAL output
    std::size_t logLines;
};

class DeviceFallbackTest : public ::testing::TestWithParam<DriverCase> {};

int OpenAndPlay(const DriverCase& c) {
    ::setenv("ALSOFT_DRIVERS", c.drivers, 1);
    ::setenv("ALSOFT_LOGLEVEL", "0", 1);
    std::vector<std::string> lines;
    core::SetLogSink([&lines](core::LogLevel, std::string_view line) { lines.emplace_back(line); });
    AudioSystem system;
    system.OpenDefaultDevice();
    const std::vector<float> samples(4800, 0.25f);
    PlayRequest request;
    request.clip = &system.CreateClip("tick", samples, 48000);
    const bool played = system.IsPlaying(system.Play(request));
    for (int i = 0; i < 30; ++i) system.Update(1.0 / 60.0);
    core::SetLogSink({});
    const bool isNull = system.DeviceName() == "null";
    if (isNull != (std::string(c.deviceIs) == "null")) return 2;
    if (lines.size() != c.logLines) return 3;
    if (!played) return 4;
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    return 0;
}

TEST_P(DeviceFallbackTest, TheGamePlaysOnWithOneLineSayingWhichOutput) {
    const DriverCase c = GetParam();
    // A fresh process, not a fork: a parent that already used OpenAL would hand its state down.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(OpenAndPlay(c)), ::testing::ExitedWithCode(0), "Audio: ");
}

INSTANTIATE_TEST_SUITE_P(Drivers, DeviceFallbackTest,
                         ::testing::Values(
                             // No backend at all: the game's own null device.
                             DriverCase{"bogus", "null", 1},
                             // OpenAL Soft's own silent output is a device like any other.
                             DriverCase{"null", "other", 1}));

}  // namespace
}  // namespace brindle::audio
