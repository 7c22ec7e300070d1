// Runs the built tools as a user would and checks their output and exit codes.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "generation/chunk_complexity.h"
#include "generation/map_code_factory.h"
#include "tests/support/temp_directory.h"

namespace brindle {
namespace {

struct ToolRun {
    // -1 stands for a run with no exit code of its own: the pipe did not open, or the status
    // reports no normal exit.
    int exitCode;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, so a report the tool failed to write shows
// up in the tests as zero lines, not as an exception.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the command through the shell from inside workDir, so relative paths the tool writes land
// there. popen captures one stream, standard output, so standard error goes to a file that is read
// back afterwards. The command itself is not quoted, which lets callers append arguments for the
// shell to split.
ToolRun Execute(const std::string& command, const std::filesystem::path& workDir) {
    const auto errPath = workDir / "stderr.txt";
    const std::string full = "cd '" + workDir.string() + "' && " + command + " 2>'" + errPath.string() + "'";
    FILE* pipe = popen(full.c_str(), "r");
    ToolRun run{-1, {}, {}};
    if (pipe == nullptr) return run;
    char buffer[4096];
    // Drains the pipe before pclose: a tool that prints more than the pipe can hold would
    // otherwise still be writing when its reader goes away.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after pclose has waited for the command to end, so the error text is complete.
    run.err = ReadAll(errPath);
    return run;
}

// A newline at the end adds no empty last element: "a\nb\n" gives two lines, and an empty text
// gives none. The line counts below rely on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

const std::string MapCode = BRINDLE_MAPCODE_BIN;
const std::string Chunks = BRINDLE_CHUNKS_BIN;

TEST(MapCodeTool, PrintsEveryStageByDefault) {
    const test_support::TempDirectory dir("tools");
    const ToolRun run = Execute(MapCode, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = Lines(run.out);
    // With no arguments the range is 0 to 499, so the index of a line is also its stage number.
    ASSERT_EQ(lines.size(), 500u);
    for (int level = 0; level < 500; ++level)
        ASSERT_EQ(lines[static_cast<size_t>(level)],
                  std::to_string(level) + "\t" + MapCodeFactory::GetCode(level));
}

TEST(MapCodeTool, JsonLinesCarryTheStagesTuning) {
    const test_support::TempDirectory dir("tools");
    // Passes one option as two words and the other with an equals sign, to cover both spellings.
    // Both ends are included, hence 16 lines for 1 to 16.
    const ToolRun run = Execute(MapCode + " --from 1 --to=16 --json", dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 16u);
    const auto first = nlohmann::json::parse(lines.front());
    EXPECT_EQ(first["level"], 1);
    EXPECT_EQ(first["code"], MapCodeFactory::GetCode(1));
    EXPECT_EQ(first["gimmick"], "Basic");  // outside the enumeration, played as Basic
    // The raw number is still reported although the name falls back to Basic.
    EXPECT_EQ(first["gimmick_value"], -4);
    EXPECT_EQ(first["camera"], "TapResponsiveRotation");
    EXPECT_EQ(first["narrow_width_level"], 1);
    EXPECT_NEAR(first["base_speed"].template get<double>(), 2.7, 1e-6);
    // The expected value is rounded to five decimals, so its tolerance is wider than the one for
    // the speed.
    EXPECT_NEAR(first["tile_scale"].template get<double>(), 1.11167, 1e-4);
    EXPECT_GE(first["default_fov"].template get<double>(), 55.0);
    EXPECT_LE(first["default_fov"].template get<double>(), 65.0);
    EXPECT_TRUE(first.contains("speed_multiplier"));

    // The range starts at stage 1, so index 12 holds stage 13 and the last line holds stage 16.
    const auto zoom = nlohmann::json::parse(lines[12]);
    EXPECT_EQ(zoom["level"], 13);
    EXPECT_EQ(zoom["gimmick"], "Zoom");
    EXPECT_EQ(zoom["camera"], "TapResponsiveZoom");
    const auto roll = nlohmann::json::parse(lines.back());
    EXPECT_EQ(roll["gimmick"], "Roll");
    EXPECT_EQ(roll["camera"], "TapResponsiveVCamRotation");
}

// Every stage names its gimmick, and reports the field of view its camera is built with.
TEST(MapCodeTool, EveryStageNamesItsGimmickAndTheCamerasFieldOfView) {
    const test_support::TempDirectory dir("tools");
    const ToolRun run = Execute(MapCode + " --json", dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> names{"Basic", "Zoom", "Fast", "Small", "Roll", "Rabbit", "Narrow"};
    int zooms = 0;
    for (const std::string& text : Lines(run.out)) {
        const auto line = nlohmann::json::parse(text);
        ASSERT_TRUE(line["gimmick"].is_string()) << text;
        EXPECT_NE(std::find(names.begin(), names.end(), line["gimmick"]), names.end()) << text;
        // A zoom stage's camera starts zoomed in, at 60, and zooms out to 67.
        if (line["gimmick"] == "Zoom") {
            ++zooms;
            EXPECT_EQ(line["default_fov"], 60.0) << text;
            EXPECT_EQ(line["zoom_out_fov"], 67.0) << text;
        }
    }
    // The count also proves that the field of view checks inside the loop really ran.
    EXPECT_EQ(zooms, 70);
}

TEST(MapCodeTool, RejectsBadArgumentsWithExitTwoAndNoOutput) {
    // The first case is one past the last stage, 499. The others cover a negative number, a
    // reversed range, text, trailing characters, missing and empty values, an unknown option and a
    // number too large for a 32-bit int.
    const std::vector<std::string> bad{"--from 500", "--to -1",   "--from 10 --to 5",
                                       "--from abc", "--from 3x", "--from",
                                       "--bogus",    "--to=",     "--from 99999999999"};
    const test_support::TempDirectory dir("tools");
    for (const std::string& args : bad) {
        SCOPED_TRACE(args);
        const ToolRun run = Execute(MapCode + " " + args, dir);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("brindle-mapcode:"), std::string::npos) << run.err;
    }
}

TEST(ChunksTool, WritesTheReportToTheDefaultPathOrTheGivenOne) {
    const test_support::TempDirectory dir("tools");
    // The report has one line per chunk, so the library's own chunk count gives the expected
    // length.
    const auto expected = GenerateAllC::GenerateChunks().size();

    const ToolRun byDefault = Execute(Chunks, dir);
    ASSERT_EQ(byDefault.exitCode, 0) << byDefault.err;
    EXPECT_EQ(Lines(ReadAll(dir / "Assets" / "Build" / "all.txt")).size(), expected);

    // The test does not create these folders, so the tool has to make both levels itself.
    const ToolRun given = Execute(Chunks + " --out nested/deeper/report.txt", dir);
    ASSERT_EQ(given.exitCode, 0) << given.err;
    const auto lines = Lines(ReadAll(dir / "nested" / "deeper" / "report.txt"));
    ASSERT_EQ(lines.size(), expected);
    EXPECT_EQ(lines.front(), "11111:: D : 0.00 T : 0.00 A : 0.00 CPLX : 0.00");

    EXPECT_EQ(Execute(Chunks + " --bogus", dir).exitCode, 2);
    // The temporary stream closes at the end of this statement, so the file exists before the tool
    // runs. A regular file in the place of the parent folder makes the output path impossible to
    // create.
    std::ofstream(dir / "blocker") << "a file, not a folder";
    EXPECT_NE(Execute(Chunks + " --out blocker/all.txt", dir).exitCode, 0);
}

}  // namespace
}  // namespace brindle
