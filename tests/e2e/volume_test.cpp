// The player's music and effects volumes, heard in the mix of a real run: half the volume is 6 dB
// under the full one, and 0 is silence.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/measure/loudness.h"
#include "engine/audio/measure/wav_reader.h"
#include "tests/support/temp_directory.h"

namespace {

namespace fs = std::filesystem;

class VolumeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A returning player, so stage 4 falls without a tap and the run is the same every time.
        const std::string clear = std::string("'") + BRINDLE_GAME_BIN +
                                  "' --headless --autoplay --stage 0 --until-stage 4 --data-dir '" +
                                  Cleared().string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(clear.c_str()), 0) << clear;
    }
    static fs::path Cleared() { return Base() / "cleared"; }
    static const fs::path& Base() {
        static const brindle::test_support::TempDirectory dir("volume");
        return dir.Path();
    }

    // The level of the whole mix of a run to a fall on stage 4, in dB, at these volumes.
    static double RunDb(int music, int effects) {
        const fs::path data = Base() / ("m" + std::to_string(music) + "e" + std::to_string(effects));
        fs::copy(Cleared(), data, fs::copy_options::recursive);
        for (const auto& [key, value] :
             {std::pair{"music_volume", music}, std::pair{"effects_volume", effects}}) {
            const std::string set = std::string("'") + BRINDLE_PREFS_BIN + "' --data-dir '" + data.string() +
                                    "' set " + key + " " + std::to_string(value) + " >/dev/null";
            if (std::system(set.c_str()) != 0) return 1.0;
        }
        {
            std::ofstream script(data / "run.script");
            script << "wait 10\npress PlayButton\nwait-seconds 0.5\npress StageButton:4\n"
                      "wait-seconds 8\nexpect state GameOver\n";
        }
        const std::string run = std::string("'") + BRINDLE_GAME_BIN + "' --headless --no-ads --script '" +
                                (data / "run.script").string() + "' --data-dir '" + data.string() +
                                "' --audio-wav '" + (data / "mix.wav").string() + "' >/dev/null 2>&1";
        const int status = std::system(run.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1.0;
        brindle::audio::WavSound sound;
        if (!brindle::audio::ReadWav(data / "mix.wav", sound).empty()) return 1.0;
        return brindle::audio::RmsDb(sound, 0.0, sound.Seconds());
    }
};

TEST_F(VolumeTest, HalfIsSixDecibelsUnderFullAndZeroIsSilence) {
    const double effects = RunDb(0, 100);
    const double music = RunDb(100, 0);
    ASSERT_LT(effects, 0.0);
    ASSERT_LT(music, 0.0);
    EXPECT_NEAR(RunDb(0, 50) - effects, -6.02, 0.1);
    EXPECT_NEAR(RunDb(50, 0) - music, -6.02, 0.1);
    // Only the dither of the 16-bit output is left.
    EXPECT_LT(RunDb(0, 0), -80.0);
}

}  // namespace
