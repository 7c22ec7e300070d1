// The executables as a user runs them: exit codes, messages, the JSON lines and the data directory.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"
#include "version/version.h"

namespace {

namespace fs = std::filesystem;

// What one finished process left behind. The output is copied into strings, so a result stays
// usable after the next run has overwritten the files.
struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Reads the whole file. A file that cannot be opened gives an empty string and no error, so
// callers that compare contents have to check for emptiness as well.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the real executables through the shell and collects their output. GoogleTest makes a new
// fixture object for each test, so every test and every parameter gets its own temporary directory
// and cannot see the saves of another.
class CommandLineTest : public ::testing::Test {
protected:
    // Arguments are quoted; none of ours holds a quote.
    Result Run(const std::string& binary, const std::vector<std::string>& args) const {
        // Builds a line such as 'game' '--stage' '3' >'DIR/out.txt' 2>'DIR/err.txt'. The single
        // quotes keep paths with spaces in one piece and stop the shell from expanding anything.
        // They work only as long as no argument holds a single quote itself.
        std::string command = "'" + binary + "'";
        for (const std::string& a : args) command += " '" + a + "'";
        command += " >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        // Waits until the command has ended, so both files are complete when they are read below.
        const int status = std::system(command.c_str());
        Result r;
        // The value from system is a wait status and not the exit code: on Linux an exit with 2
        // arrives as 512. Anything but a normal exit becomes -1, which no test here expects.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(dir / "out.txt");
        r.err = Slurp(dir / "err.txt");
        return r;
    }

    // Must stay above dir: members are initialised in the order they are declared, and dir takes
    // its path from this one.
    brindle::test_support::TempDirectory temp{"e2e"};
    fs::path dir = temp.Path();
};

// One command line that has to be refused. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct BadArgs {
    const char* name;
    const char* binary;
    std::vector<std::string> args;
};

// GoogleTest finds this by the type of its argument, so it has to stand in the same namespace as
// the struct. Without it, a failure would print the raw bytes of the struct.
void PrintTo(const BadArgs& c, std::ostream* os) {
    *os << c.name;
}

class BadArgumentsTest : public CommandLineTest, public ::testing::WithParamInterface<BadArgs> {};

// The reason belongs on stderr and stdout stays empty, so a program reading JSON lines from stdout
// never meets an error text there.
TEST_P(BadArgumentsTest, ExitWithTwoAndSayWhy) {
    const Result r = Run(GetParam().binary, GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(r.err.empty());
    EXPECT_TRUE(r.out.empty()) << r.out;
}

// Tile numbers carry their stage: 76019 is stage 76 * 1000 + tile 19, so 41042 cannot be met on a
// run of stage 76. --until-stage is the stage to reach and not one that is played, which is why
// failing at stage 5 with a target of 5 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadArgumentsTest,
    ::testing::Values(
        BadArgs{
            "UnknownOption", BRINDLE_GAME_BIN, {"--headless", "--autoplay", "--until-stage", "2", "--bogus"}},
        BadArgs{
            "HeadlessWithoutAMode", BRINDLE_GAME_BIN, {"--headless", "--stage", "0", "--until-stage", "2"}},
        BadArgs{"NoTarget", BRINDLE_GAME_BIN, {"--headless", "--autoplay"}},
        BadArgs{"TargetBeforeStart",
                BRINDLE_GAME_BIN,
                {"--headless", "--autoplay", "--stage", "5", "--until-stage", "3"}},
        BadArgs{"StageOutOfRange",
                BRINDLE_GAME_BIN,
                {"--headless", "--autoplay", "--stage", "-1", "--until-stage", "3"}},
        BadArgs{"NotANumber",
                BRINDLE_GAME_BIN,
                {"--headless", "--autoplay", "--stage", "x", "--until-stage", "3"}},
        BadArgs{"FailAfterTarget",
                BRINDLE_GAME_BIN,
                {"--headless", "--autoplay", "--until-stage", "5", "--fail-at-stage", "5"}},
        BadArgs{"FailOnATutorialStage",
                BRINDLE_GAME_BIN,
                {"--headless", "--autoplay", "--until-stage", "3", "--fail-at-stage", "2"}},
        BadArgs{"FailAtTheStartTileOfStageZero",
                BRINDLE_GAME_BIN,
                {"--headless", "--autoplay", "--until-stage", "1", "--fail-at-tile", "0"}},
        BadArgs{
            "FailAtAGap",
            BRINDLE_GAME_BIN,
            {"--headless", "--autoplay", "--stage", "76", "--until-stage", "77", "--fail-at-tile", "76019"}},
        BadArgs{
            "FailAtATileOfAnotherStage",
            BRINDLE_GAME_BIN,
            {"--headless", "--autoplay", "--stage", "76", "--until-stage", "77", "--fail-at-tile", "41042"}},
        // What one way of running does nothing with is refused, not quietly ignored.
        BadArgs{"UntilStageInTheWindow", BRINDLE_GAME_BIN, {"--stage", "3", "--until-stage", "5"}},
        BadArgs{"FramesWithoutAScreenshot", BRINDLE_GAME_BIN, {"--frames", "30"}},
        BadArgs{"WindowSizeHeadless",
                BRINDLE_GAME_BIN,
                {"--headless", "--autoplay", "--until-stage", "2", "--width", "800"}},
        BadArgs{"ScreenshotHeadless",
                BRINDLE_GAME_BIN,
                {"--headless", "--script", "x.script", "--screenshot", "x.png"}},
        BadArgs{"FailAtStageInAScript",
                BRINDLE_GAME_BIN,
                {"--headless", "--script", "x.script", "--fail-at-stage", "6"}},
        BadArgs{"NoStarsInAScript", BRINDLE_GAME_BIN, {"--headless", "--script", "x.script", "--no-stars"}},
        BadArgs{"AutopilotNoRange", BRINDLE_AUTOPILOT_BIN, {}},
        BadArgs{"AutopilotBackwards", BRINDLE_AUTOPILOT_BIN, {"--from", "3", "--to", "1"}},
        BadArgs{"AutopilotZeroStride", BRINDLE_AUTOPILOT_BIN, {"--from", "0", "--to", "1", "--stride", "0"}},
        BadArgs{"SaveSyncUnknown",
                BRINDLE_GAME_BIN,
                {"--headless", "--autoplay", "--until-stage", "1", "--save-sync", "sometimes"}},
        BadArgs{"AutopilotSaveSyncUnknown",
                BRINDLE_AUTOPILOT_BIN,
                {"--from", "0", "--to", "1", "--save-sync", "x"}}),
    [](const auto& param) { return std::string(param.param.name); });

// Every executable shares one command-line shape: --help and --version on stdout with exit 0, and
// for an unknown option or a bad value one line saying what is wrong, the help hint and exit 2.
struct Executable {
    // The name the program must call itself by: it is expected before the version, at the start of
    // the error line and in the help hint.
    const char* name;
    const char* binary;
    // Arguments that this program must refuse, tried in addition to the unknown option that all of
    // them get.
    std::vector<std::string> badValue;
};

void PrintTo(const Executable& e, std::ostream* os) {
    *os << e.name;
}

class SharedConventionsTest : public CommandLineTest, public ::testing::WithParamInterface<Executable> {};

// Splits on line feeds. A final line feed adds no empty line, while blank lines in between are
// kept: "a\nb\n" gives two lines, "a\n\nb\n" three.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs each program four times: for the version, for the help and for two kinds of usage error.
// The wording of the messages is left open; only the shape, the streams and the exit codes are
// fixed.
TEST_P(SharedConventionsTest, HelpVersionAndUsageErrors) {
    const std::string name = GetParam().name;
    const Result version = Run(GetParam().binary, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Compares the whole output, so an extra line or a missing line feed fails too.
    EXPECT_EQ(version.out, name + " " + std::string(brindle::GameVersion) + "\n");

    const Result help = Run(GetParam().binary, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.err.empty()) << help.err;
    int optionLines = 0;
    for (const std::string& line : LinesOf(help.out)) {
        // Only lines indented by two spaces and starting with a dash count as options; headings
        // and running text are passed over.
        if (!line.starts_with("  -")) continue;
        ++optionLines;
        // The option, at least two spaces, its description: never a name alone on its line.
        EXPECT_TRUE(std::regex_search(line, std::regex(R"(^  -\S.*\S {2,}\S)"))) << line;
    }
    // Without this lower bound, a help text in another layout would skip every line in the loop
    // above and pass unchecked.
    EXPECT_GE(optionLines, 3) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos);

    for (const std::vector<std::string>& args : {std::vector<std::string>{"--bogus"}, GetParam().badValue}) {
        const Result bad = Run(GetParam().binary, args);
        EXPECT_EQ(bad.exitCode, 2) << args.front();
        EXPECT_TRUE(bad.out.empty()) << bad.out;
        const std::vector<std::string> lines = LinesOf(bad.err);
        // Ends the test here unless there are exactly two lines, because both are indexed below.
        ASSERT_EQ(lines.size(), 2u) << bad.err;
        EXPECT_TRUE(lines[0].starts_with(name + ": ")) << lines[0];
        // An unknown option is named, also by a tool that has required arguments.
        if (args.front() == "--bogus") {
            EXPECT_NE(lines[0].find("--bogus"), std::string::npos) << lines[0];
        }
        EXPECT_NE(lines[1].find(name + " --help"), std::string::npos) << lines[1];
    }
}

// The bad values differ in kind: a number out of range, text where a number belongs, a range that
// runs backwards, an empty value, two options that exclude each other, and an option with its
// value left out.
INSTANTIATE_TEST_SUITE_P(
    Executables, SharedConventionsTest,
    ::testing::Values(Executable{"brindle", BRINDLE_GAME_BIN, {"--stage", "500"}},
                      Executable{"brindle-autopilot", BRINDLE_AUTOPILOT_BIN, {"--from", "x", "--to", "1"}},
                      Executable{"brindle-mapcode", BRINDLE_MAPCODE_BIN, {"--from", "9", "--to", "3"}},
                      Executable{"brindle-progress", BRINDLE_PROGRESS_BIN, {"set", "7", "12", "0"}},
                      Executable{"brindle-chunks", BRINDLE_CHUNKS_BIN, {"--out="}},
                      Executable{"brindle-prefs", BRINDLE_PREFS_BIN, {"set", "--int", "--float", "key", "1"}},
                      Executable{"brindle-art-preview", BRINDLE_ART_PREVIEW_BIN, {"--out"}},
                      Executable{
                          "brindle-icon", BRINDLE_ICON_BIN, {"--out", "x", "--name", "y", "--size", "8"}}),
    [](const auto& param) {
        // GoogleTest does not allow hyphens in parameter names, so brindle-art-preview is listed
        // as brindleartpreview.
        std::string name = param.param.name;
        std::erase(name, '-');
        return name;
    });

// Asks for the help together with a chosen directory, so the text must show the path in effect and
// not a fixed default. The line feeds on both sides of the first search make the path match to its
// end.
TEST_F(CommandLineTest, HelpNamesTheDataDirectoryInUse) {
    const Result r = Run(BRINDLE_GAME_BIN, {"--data-dir", (dir / "given").string(), "--help"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\nData directory: " + (dir / "given").string() + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nGame files: "), std::string::npos) << r.out;
}

TEST_F(CommandLineTest, HeadlessRunCreatesTheDataDirectoryAndReportsOneLine) {
    // Three levels that do not exist, so creating only the last folder would not be enough.
    const fs::path data = dir / "not" / "there" / "yet";
    const Result r = Run(BRINDLE_GAME_BIN, {"--headless", "--autoplay", "--stage", "0", "--until-stage", "2",
                                            "--data-dir", data.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Exactly one line feed means that the whole output is a single JSON document, which the parse
    // below relies on.
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    const nlohmann::json line = nlohmann::json::parse(r.out);
    // Stage numbers count from 0 and the target is not played: from 0 to 2 the run clears stages 0
    // and 1, which makes 2 stages and 2 * 3 = 6 stars. The next level is then 2.
    EXPECT_EQ(line["start_stage"], 0);
    EXPECT_EQ(line["final_stage"], 2);
    EXPECT_EQ(line["next_level"], 2);
    EXPECT_EQ(line["stages_cleared"], 2);
    EXPECT_EQ(line["stars_saved"], 6);
    EXPECT_EQ(line["deaths"], 0);
    EXPECT_GT(line["frames"].get<int>(), 0);
    EXPECT_GT(line["sim_seconds"].get<double>(), 0.0);
    EXPECT_GE(line["wall_seconds"].get<double>(), 0.0);
    EXPECT_TRUE(fs::exists(data / "save" / "ssf0.sav"));
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite3"));

    // A second run on the same folder starts from what the first one kept.
    const Result again = Run(BRINDLE_GAME_BIN, {"--headless", "--autoplay", "--stage", "2", "--until-stage",
                                                "3", "--data-dir", data.string()});
    // The 6 stars on disk and 3 from stage 2 make 9. A run that started from an empty save would
    // report 3.
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const nlohmann::json second = nlohmann::json::parse(again.out);
    EXPECT_EQ(second["next_level"], 3);
    EXPECT_EQ(second["stars_saved"], 9);
}

// --stage starts a run on that stage for a headless script too, as it does in the window.
TEST_F(CommandLineTest, AHeadlessScriptStartsOnTheStageAskedFor) {
    // The stream is a temporary that is closed at the end of this statement, so the script is
    // fully written before the program opens it.
    std::ofstream(dir / "on_stage.script") << "expect state Playing\nexpect current_stage 6\nwait 30\n"
                                              "expect state Playing\n";
    const Result r = Run(BRINDLE_GAME_BIN, {"--headless", "--script", (dir / "on_stage.script").string(),
                                            "--stage", "6", "--data-dir", (dir / "data").string()});
    // The script's expectations are checked inside the program; the exit code is how a failed one
    // reaches this test.
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// Stages 4 and 5 are cleared before the fall on 6, hence 2 stages, 6 stars and 6 as the next
// level. A fall that was asked for is a successful run, so the exit code is 0 although the target
// 8 is not reached.
TEST_F(CommandLineTest, FailAtStageFallsThereAndKeepsTheStagesBefore) {
    const Result r = Run(BRINDLE_GAME_BIN, {"--headless", "--autoplay", "--stage", "4", "--until-stage", "8",
                                            "--fail-at-stage", "6", "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json line = nlohmann::json::parse(r.out);
    EXPECT_EQ(line["final_stage"], 6);
    EXPECT_EQ(line["stages_cleared"], 2);
    EXPECT_EQ(line["next_level"], 6);
    EXPECT_EQ(line["deaths"], 1);
    EXPECT_EQ(line["stars_saved"], 6);
}

// The gem tiles: a missed turn on stage 42 as the stage select shows it, an early turn on a plain
// tile of stage 77.
struct FallTileCase {
    // Kept as text because both numbers go straight onto the command line. Stages count from 0
    // here, so 41 is the stage shown as 42, and its tile 42 has the number 41042.
    const char* stage;
    const char* tile;
    const char* gem;
};

class FailAtTileTest : public CommandLineTest, public ::testing::WithParamInterface<FallTileCase> {};

TEST_P(FailAtTileTest, FallsFromThatTileAndReportsTheGemItFinds) {
    const FallTileCase& c = GetParam();
    // The target has to lie past the stage that is played: for stage 41 the run aims at 42.
    const std::string until = std::to_string(std::stoi(c.stage) + 1);
    const Result r =
        Run(BRINDLE_GAME_BIN, {"--headless", "--autoplay", "--stage", c.stage, "--until-stage", until,
                               "--fail-at-tile", c.tile, "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json line = nlohmann::json::parse(r.out);
    EXPECT_EQ(line["death_tile"], std::stoi(c.tile));
    EXPECT_EQ(line["game_over"], true);
    // Compares with an array of one, so a second gem found by the same fall would fail as well as
    // a missing one.
    EXPECT_EQ(line["gems_collected"], nlohmann::json::array({c.gem}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailAtTileTest,
                         ::testing::Values(FallTileCase{"41", "41042", "secret_gem_heart_of_gold"},
                                           FallTileCase{"76", "76007", "secret_gem_seven_citrine"}));

// Each of the first ten stages played on its own, passing every star the track lets the runner
// pass: a star before a stage's first turn is collected all the same, so the stages from 2, 4, 7
// and 10 on the stage select are the first that clear without a star, and each finds the gem for it.
TEST_F(CommandLineTest, NoStarsClearsTheFirstStagesWithoutAStarWhereTheTrackAllows) {
    std::vector<int> starless;
    // Each stage gets its own data folder, data0 to data9. In a shared one, the stars and the gem
    // of earlier stages would be kept and the counts would no longer speak for a single stage.
    for (int stage = 0; stage < 10; ++stage) {
        const Result r =
            Run(BRINDLE_GAME_BIN,
                {"--headless", "--autoplay", "--no-stars", "--stage", std::to_string(stage), "--until-stage",
                 std::to_string(stage + 1), "--data-dir", (dir / ("data" + std::to_string(stage))).string()});
        ASSERT_EQ(r.exitCode, 0) << "stage " << stage << ": " << r.err;
        const nlohmann::json line = nlohmann::json::parse(r.out);
        EXPECT_EQ(line["next_level"], stage + 1);
        const bool gem = line["gems_collected"] == nlohmann::json::array({"secret_gem_void_stone"});
        // Checks both directions at once: a stage without stars must give the gem, and a stage
        // with a star must not.
        EXPECT_EQ(gem, line["stars_saved"] == 0) << "stage " << stage << ": " << r.out;
        if (line["stars_saved"] == 0) starless.push_back(stage);
    }
    // Counted from 0, so these are the stages shown as 2, 4, 7 and 10.
    EXPECT_EQ(starless, (std::vector<int>{1, 3, 6, 9}));
}

TEST_F(CommandLineTest, AFailAtATileTheRunnerCannotFallFromIsReported) {
    // The last tile of stage 20 has no tap left to make early: the runner passes it.
    const Result r =
        Run(BRINDLE_GAME_BIN, {"--headless", "--autoplay", "--stage", "20", "--until-stage", "21",
                               "--fail-at-tile", "20050", "--data-dir", (dir / "data").string()});
    // Exit code 1 keeps this apart from a refused command line, which gives 2: the arguments were
    // in order, but the run did not end in the fall that was asked for.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("did not fall from tile 20050"), std::string::npos) << r.err;
}

TEST_F(CommandLineTest, DataDirectoryThatCannotBeCreatedIsAClearError) {
    // A regular file stands where a parent folder would be needed. Creating a directory below it
    // fails for every user, also for one whom missing write permission would not stop.
    std::ofstream(dir / "file") << "x";
    const fs::path data = dir / "file" / "data";
    const Result game = Run(BRINDLE_GAME_BIN,
                            {"--headless", "--autoplay", "--until-stage", "1", "--data-dir", data.string()});
    EXPECT_EQ(game.exitCode, 2);
    // The message must name the path, and the same holds for the autopilot below, so the user can
    // tell which directory was meant.
    EXPECT_NE(game.err.find(data.string()), std::string::npos) << game.err;
    const Result pilot =
        Run(BRINDLE_AUTOPILOT_BIN, {"--from", "0", "--to", "0", "--data-dir", data.string()});
    EXPECT_EQ(pilot.exitCode, 2);
    EXPECT_NE(pilot.err.find(data.string()), std::string::npos) << pilot.err;
}

// Flushing once at the end changes when saves reach the disk, never what they hold.
TEST_F(CommandLineTest, SavesSyncedAtTheEndHoldTheSameProgress) {
    std::vector<std::string> saves;
    // The word serves both as the value of the option and as the name of the data folder, which
    // keeps the two runs apart.
    for (const char* sync : {"each", "end"}) {
        const fs::path data = dir / sync;
        const Result r = Run(BRINDLE_AUTOPILOT_BIN,
                             {"--from", "0", "--to", "2", "--data-dir", data.string(), "--save-sync", sync});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        saves.push_back(Slurp(data / "save" / "ssf0.sav"));
    }
    // Slurp gives an empty string for a missing file, so without this check two runs that saved
    // nothing would count as equal.
    EXPECT_FALSE(saves[0].empty());
    EXPECT_EQ(saves[0], saves[1]);
}

// Unlike --until-stage of the game, --to is itself played: from 3 to 9 in steps of 3 gives stages
// 3, 6 and 9, one JSON line for each.
TEST_F(CommandLineTest, AutopilotPrintsOneLinePerStageOfTheStride) {
    const Result r = Run(BRINDLE_AUTOPILOT_BIN, {"--from", "3", "--to", "9", "--stride", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<int> stages;
    for (std::string text; std::getline(lines, text);) {
        const nlohmann::json line = nlohmann::json::parse(text);
        stages.push_back(line["stage"].get<int>());
        EXPECT_EQ(line["cleared"], true);
        EXPECT_EQ(line["stars"], 3);
        // The objective differs from stage to stage, so the gems found are compared with the
        // number in the same line and not with a constant.
        EXPECT_EQ(line["gems"], line["gem_objective"]);
        EXPECT_GT(line["frames"].get<int>(), 0);
    }
    // Comparing the whole list checks the order too, and fails if a line is missing or printed
    // twice.
    EXPECT_EQ(stages, (std::vector<int>{3, 6, 9}));
}

}  // namespace
