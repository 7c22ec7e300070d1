// The mix of a real run, rendered through the loopback device while a script plays: sound where the
// log says effects started, silence before anything played and while the sound switch is off.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t SamplesPerFrame = 800 * 2;  // 48 kHz stereo at 1/60 s
// OpenAL Soft dithers its 16-bit output; a frame whose loudest sample stays under this is silent.
constexpr int Silence = 16;
// The music under the menus peaks near 1300; an effect's start is well above it.
constexpr int Effect = 2500;

struct Line {
    long long frame;
    std::string sound;
    bool muted;
};

// The loudest sample of every frame of the WAV.
std::vector<int> FramePeaks(const fs::path& wav) {
    std::ifstream in(wav, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<int> peaks;
    if (bytes.size() < 44) return peaks;
    const std::size_t samples = (bytes.size() - 44) / 2;
    for (std::size_t i = 0; i < samples; i += SamplesPerFrame) {
        int peak = 0;
        for (std::size_t j = i; j < std::min(samples, i + SamplesPerFrame); ++j) {
            const auto lo = static_cast<unsigned char>(bytes[44 + 2 * j]);
            const auto hi = static_cast<unsigned char>(bytes[44 + 2 * j + 1]);
            const auto s = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        peaks.push_back(peak);
    }
    return peaks;
}

int PeakOver(const std::vector<int>& peaks, long long from, long long to) {
    int peak = 0;
    for (long long f = std::max(0LL, from); f < to && f < static_cast<long long>(peaks.size()); ++f)
        peak = std::max(peak, peaks[static_cast<std::size_t>(f)]);
    return peak;
}

TEST(SoundTest, TheRenderedMixHasSoundWhereEffectsPlayedAndSilenceBeforeThemAndWhileMuted) {
    const brindle::test_support::TempDirectory dir("sound");
    {
        std::ofstream script(dir / "sound.script");
        // Stage 4, the first one whose runner falls without a tap (the tutorial waits on 0 to 3).
        script << "wait 10\n"
                  "press SoundToggle\n"  // off: the first run is silent
                  "press PlayButton\n"
                  "wait-seconds 0.5\n"
                  "press StageButton:4\n"
                  "wait-seconds 8\n"
                  "expect state GameOver\n"
                  "wait-seconds 1\n"
                  "press MainButton\n"
                  "wait-seconds 1\n"
                  "expect focused_page 1\n"
                  "press SoundToggle\n"  // on again: the second run is heard
                  "wait-seconds 1\n"
                  "press PlayButton\n"
                  "wait-seconds 0.5\n"
                  "press StageButton:9\n"  // locked: it answers with its own sound
                  "wait-seconds 0.5\n"
                  "expect state MainMenu\n"
                  "press StageButton:4\n"
                  "wait-seconds 8\n"
                  "expect state GameOver\n";
    }
    const std::string data = (dir / "data").string();
    const std::string clear = std::string("'") + BRINDLE_GAME_BIN +
                              "' --headless --autoplay --stage 0 --until-stage 4 --data-dir '" + data +
                              "' >/dev/null";
    ASSERT_EQ(std::system(clear.c_str()), 0) << clear;
    const std::string command = std::string("'") + BRINDLE_GAME_BIN + "' --headless --no-ads --script '" +
                                (dir / "sound.script").string() + "' --data-dir '" + data +
                                "' --sound-log '" + (dir / "sounds.jsonl").string() + "' --audio-wav '" +
                                (dir / "mix.wav").string() + "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    std::vector<Line> lines;
    std::ifstream log(dir / "sounds.jsonl");
    for (std::string text; std::getline(log, text);) {
        const nlohmann::json j = nlohmann::json::parse(text);
        lines.push_back(
            {j.at("frame").get<long long>(), j.at("sound").get<std::string>(), j.at("muted").get<bool>()});
    }
    const std::vector<int> peaks = FramePeaks(dir / "mix.wav");
    ASSERT_FALSE(lines.empty());
    ASSERT_GT(peaks.size(), 1000u);
    // Frame f of the log is the f-th frame of the run, mixed into block f - 1.
    const auto block = [](const Line& l) { return l.frame - 1; };

    // Before the first sound: nothing.
    EXPECT_LT(PeakOver(peaks, 0, block(lines.front())), Silence);

    // From the first muted sound until well after the last: nothing either, though a whole run played.
    const auto firstMuted = std::find_if(lines.begin(), lines.end(), [](const Line& l) { return l.muted; });
    ASSERT_NE(firstMuted, lines.end());
    const auto unmuted = std::find_if(firstMuted, lines.end(), [](const Line& l) { return !l.muted; });
    ASSERT_NE(unmuted, lines.end());
    const Line& lastMuted = *std::prev(unmuted);
    EXPECT_GT(std::count_if(firstMuted, unmuted, [](const Line& l) { return l.sound == "fall"; }), 0)
        << "the muted run fell";
    EXPECT_LT(PeakOver(peaks, block(*firstMuted), block(lastMuted) + 30), Silence);

    // Every effect of the run heard: its first frames stand out over the music.
    std::vector<std::string> heard;
    for (auto l = unmuted; l != lines.end(); ++l) {
        if (l->sound.rfind("music", 0) == 0 || l->sound == "click") continue;
        EXPECT_GT(PeakOver(peaks, block(*l), block(*l) + 6), Effect) << l->sound << " at frame " << l->frame;
        heard.push_back(l->sound);
    }
    EXPECT_NE(std::find(heard.begin(), heard.end(), "locked"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "fall"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "game_over"), heard.end());
}

}  // namespace

namespace {

// The puff of smoke over a costume change is heard without pictures too: headless, the rabbit stage
// 17 puffs when the runner becomes a rabbit and again when the next stage ends rabbit mode; a stage
// without a rabbit marker never puffs.
int Puffs(int from, int until) {
    const brindle::test_support::TempDirectory dir("puff");
    const std::string command = std::string("'") + BRINDLE_GAME_BIN + "' --headless --autoplay --stage " +
                                std::to_string(from) + " --until-stage " + std::to_string(until) +
                                " --data-dir '" + (dir / "data").string() + "' --sound-log '" +
                                (dir / "sounds.jsonl").string() + "' >/dev/null";
    if (std::system(command.c_str()) != 0) return -1;
    int puffs = 0;
    std::ifstream log(dir / "sounds.jsonl");
    for (std::string text; std::getline(log, text);)
        if (nlohmann::json::parse(text).at("sound") == "puff") ++puffs;
    return puffs;
}

TEST(SoundTest, AHeadlessRunHearsThePuffOfEveryCostumeChange) {
    EXPECT_EQ(Puffs(17, 19), 2);
    EXPECT_EQ(Puffs(5, 6), 0);
}

}  // namespace
