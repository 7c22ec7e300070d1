// The mix a player hears, rendered through the loopback device while a returning player goes from
// the title page into a run, falls, restarts and plays on: music in the menus and in every run, the
// run's loop held down under the game-over screen, the tap's answers standing clear of everything
// else, turns heard on their side, and a fade at the end instead of a cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/measure/loudness.h"
#include "tests/e2e/run_game.h"
#include "tests/support/temp_directory.h"
#include "tools/loudness/sound_figures.h"

namespace {

namespace fs = std::filesystem;
using brindle::sound_figures::Onset;
using brindle::sound_figures::Start;

std::vector<Start> Named(const std::vector<Start>& all, const std::string& prefix) {
    std::vector<Start> out;
    for (const Start& s : all)
        if (s.sound.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

TEST(MixTest, MusicPlaysInTheMenusAndEveryRunAndTheTapIsTheClearestSoundOfARun) {
    const brindle::test_support::TempDirectory dir("mix");
    const std::string data = (dir / "data").string();
    // A returning player: the first ten stages cleared, so the title page is no new player's.
    ASSERT_EQ(brindle::testing::RunGame(
                  {"--headless", "--autoplay", "--stage", "0", "--until-stage", "10", "--data-dir", data})
                  .exitCode,
              0);
    {
        std::ofstream script(dir / "mix.script");
        script << "wait-seconds 5\n"
                  "press PlayButton\n"
                  "wait-seconds 1\n"
                  "press StageButton:9\n"  // a stage whose gimmick is no world's: it plays the meadow
                  "wait-seconds 7\n"       // no taps: the runner falls at the first turn
                  "expect state GameOver\n"
                  "wait-seconds 3\n"
                  "press RestartButton\n"
                  "autopilot on\n"
                  "wait-seconds 20\n";
    }
    const auto outcome = brindle::testing::RunGame(
        {"--headless", "--no-ads", "--script", (dir / "mix.script").string(), "--data-dir", data,
         "--sound-log", (dir / "sounds.jsonl").string(), "--audio-wav", (dir / "mix.wav").string()});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;

    brindle::audio::WavSound mix;
    ASSERT_EQ(brindle::audio::ReadWav(dir / "mix.wav", mix), "");
    const std::vector<Start> log = brindle::sound_figures::ReadSoundLog(dir / "sounds.jsonl");
    using brindle::audio::RmsDb;
    using brindle::sound_figures::Bed;

    // The loops in the order they came in: the menus', then the meadow for the run (the restart
    // keeps it playing).
    std::vector<std::string> loops;
    for (const Start& s : Named(log, "music")) loops.push_back(s.sound);
    EXPECT_EQ(loops, (std::vector<std::string>{"music_menu", "music_meadow"}));
    const std::vector<Start> falls = Named(log, "game_over");
    ASSERT_EQ(falls.size(), 1u);
    const double gameOver = Onset(falls.front());

    // The title page is quiet but not silent; the run's loop is louder than the menus'.
    const double menuBed = Bed(mix, 2.5, 5.0);
    EXPECT_GT(menuBed, -38.0);
    EXPECT_LT(menuBed, -28.0);
    // The first run: its loop is heard from its first second, before anything else plays there.
    const double runStart = Onset(Named(log, "music_meadow").front());
    EXPECT_GT(RmsDb(mix, runStart + 1.0, runStart + 1.5), -36.0);
    // Under the game-over screen the loop drops, and comes back with the restarted run.
    const double underGameOver = Bed(mix, gameOver + 1.6, gameOver + 2.9);
    const double end = mix.Seconds() - 0.4;
    const double runBed = Bed(mix, end - 15.0, end);
    EXPECT_GT(underGameOver, -45.0);
    EXPECT_LT(underGameOver, runBed - 4.0);
    EXPECT_GT(runBed, menuBed + 2.0);
    EXPECT_LT(runBed, -22.0);

    // The restarted run, played by the autopilot: every kind of answer to a tap stands at least
    // 10 dB over the bed in the 100 ms after it, and louder than any pickup.
    // A pickup that an answer follows within its measuring window is measured with that answer in
    // it, and left out.
    const auto isAnswer = [](const Start& s) {
        return s.sound == "turn" || s.sound == "jump" || s.sound == "land";
    };
    const auto answered = [&](const Start& pickup) {
        return std::any_of(log.begin(), log.end(), [&](const Start& a) {
            return isAnswer(a) && Onset(a) >= Onset(pickup) && Onset(a) < Onset(pickup) + 0.1;
        });
    };
    std::vector<Start> played;
    for (const Start& s : log)
        if (Onset(s) > end - 15.0 && Onset(s) < end && (isAnswer(s) || !answered(s))) played.push_back(s);
    const auto figures = brindle::sound_figures::Measure(mix, played, runBed);
    for (const char* answer : {"turn", "jump", "land"}) {
        ASSERT_TRUE(figures.count(answer)) << answer;
        EXPECT_GE(figures.at(answer).overBedDb, 10.0) << answer;
        for (const char* pickup : {"gem", "star1", "star2", "star3"}) {
            if (!figures.count(pickup)) continue;
            EXPECT_GT(figures.at(answer).levelDb, figures.at(pickup).levelDb) << answer << " over " << pickup;
        }
    }
    EXPECT_LT(figures.at("turn").lowRiseDb, 40.0) << "a rise that high means the run was silent before";

    // A turn is heard towards its side: the log says which, the mix must agree.
    std::vector<Start> left, right;
    for (const Start& s : Named(log, "turn"))
        if (Onset(s) > gameOver && s.pan != 0.0f) (s.pan < 0.0f ? left : right).push_back(s);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    for (const auto& [side, sign] : {std::pair{&left, 1.0}, std::pair{&right, -1.0}})
        for (const Start& s : *side) {
            const double t = Onset(s);
            const double leftOverRight = RmsDb(mix, t, t + 0.05, 0) - RmsDb(mix, t, t + 0.05, 1);
            EXPECT_GT(leftOverRight * sign, 2.0) << "turn at frame " << s.frame;
        }

    // The end fades out: full sound at its start, close to silence at the last 20 ms, no click.
    const double last = mix.Seconds();
    EXPECT_GT(RmsDb(mix, last - 0.32, last - 0.28), -40.0);
    EXPECT_LT(RmsDb(mix, last - 0.02, last), RmsDb(mix, last - 0.32, last - 0.28) - 20.0);
}

}  // namespace
