/*
 * Checks two chunk generators and the ratings they give. FixedChunkBuilder lists seven-tile
 * chunks, rates each by the rhythm of its action tiles and picks a random one of a wanted class;
 * GenerateAllC lists five-tile chunks and writes a report line for each. A chunk is an integer
 * with one digit per tile and the first tile as the last digit, so the tests go through Stored to
 * write chunks in reading order. The digits differ between the two: FixedChunkBuilder has jump 3
 * and gap 4, GenerateAllC has narrow 3, jump 4 and gap 5.
 */
#include "generation/chunk_complexity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "tests/support/log_expectation.h"
#include "tests/support/temp_directory.h"

namespace brindle {
namespace {

// Chunks are written here first tile first, the way a track reads; the stored integer has the
// digits reversed.
int Stored(const std::string& firstTileFirst) {
    // "3411111" becomes 1111143. Tile digits start at 1, so no zero gets lost when the number is
    // reversed.
    return FixedChunkBuilder::ReverseNumber(std::stoi(firstTileFirst));
}

TEST(FixedChunkBuilder, EnumeratesEverySevenTileChunk) {
    const std::vector<int> chunks = FixedChunkBuilder::GenerateChunks();
    EXPECT_EQ(chunks.size(), 408u);
    EXPECT_EQ(chunks.front(), 1111111);
    // A set drops duplicates, so equal sizes mean that no chunk is listed twice.
    EXPECT_EQ(std::set<int>(chunks.begin(), chunks.end()).size(), chunks.size());
    EXPECT_EQ(FixedChunkBuilder::ReverseNumber(1234), 4321);
    EXPECT_EQ(FixedChunkBuilder::ReverseNumber(0), 0);
    // A jump's gap always follows it along the track.
    EXPECT_NE(std::find(chunks.begin(), chunks.end(), Stored("3411111")), chunks.end());
    // Here the gap 4 comes first with no jump 3 before it, so the chunk must not be in the list.
    EXPECT_EQ(std::find(chunks.begin(), chunks.end(), Stored("4311111")), chunks.end());
}

// Density is the number of action tiles squared, divided by their mean distance and by the 7
// tiles. Timing is ten times the variance of the distances: 1 and 2 have mean 1.5 and variance
// 0.25, which gives 2.5. A single action tile has no distance, so both are 0. A gap is not an
// action tile.
TEST(FixedChunkBuilder, RatesChunksFromTheirActionTileRhythm) {
    struct Case {
        const char* chunk;  // first tile first
        float density, timing;
        int complexityClass;
    };
    const std::vector<Case> cases{
        {"1111111", 0.0f, 0.0f, -1},           {"1112111", 0.0f, 0.0f, -1},  // one action tile
        {"2121212", 16.0f / 2 / 7, 0.0f, 4},    // distances 2, 2, 2: complexity 5.714
        {"2212111", 9.0f / 1.5f / 7, 2.5f, 6},  // distances 1, 2: variance 0.25
        {"2111211", 4.0f / 4 / 7, 0.0f, 0},     // distance 4 is no short one: complexity 0.714
        {"3421111", 4.0f / 2 / 7, 0.0f, 1},     // jump, gap, shift: distance 2, complexity 1.43
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        const int chunk = Stored(c.chunk);
        EXPECT_NEAR(FixedChunkBuilder::GetDensity(chunk), c.density, 1e-5f);
        EXPECT_NEAR(FixedChunkBuilder::GetTiming(chunk), c.timing, 1e-5f);
        EXPECT_EQ(FixedChunkBuilder::Complexity(chunk), c.complexityClass);
    }
    // The action tiles are at positions 0, 2, 4 and 6, and four tiles have three distances between
    // them.
    const auto [count, distances] = FixedChunkBuilder::GetActionTileCountAndDistanceList(Stored("2121212"));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(distances, (std::vector<int>{2, 2, 2}));
    // With timing 0 the complexity is five times the density: 16 / 14 = 1.142857, and times 5 that
    // is 5.714286.
    EXPECT_NEAR(FixedChunkBuilder::GetComplexity(16.0f / 2 / 7, 0.0f, 9.0f), 5.714286f, 1e-5f);
}

// The class -1 means that no band fits. That happens below 0.5, and also between class 2 and class
// 3: 2.59 is still 2 and 2.9 is 3, but 2.6 and 2.89 get -1. There is no upper limit; from 30 on
// everything listed is class 12.
TEST(FixedChunkBuilder, ComplexityClassBands) {
    struct Case {
        float complexity;
        int complexityClass;
    };
    const std::vector<Case> cases{{0.0f, -1},  {0.49f, -1}, {0.5f, 0},   {0.9f, 1},   {1.5f, 2},
                                  {2.59f, 2},  {2.6f, -1},  {2.89f, -1}, {2.9f, 3},   {4.0f, 4},
                                  {6.5f, 5},   {8.5f, 6},   {12.0f, 7},  {14.0f, 8},  {16.0f, 9},
                                  {19.5f, 10}, {20.0f, 11}, {29.9f, 11}, {30.0f, 12}, {500.0f, 12}};
    for (const Case c : cases)
        EXPECT_EQ(FixedChunkBuilder::MapComplexity(c.complexity), c.complexityClass) << c.complexity;
}

TEST(FixedChunkBuilder, GetChunkPicksFromTheClassOrTheNearestLowerOne) {
    FixedChunkBuilder builder;
    const auto& table = FixedChunkBuilder::BuildTable();
    // The table is ordered by class, so its last key is the highest class that has chunks. Asking
    // for class 100 has to fall back to it.
    const int highest = table.rbegin()->first;
    random::Random::InitState(1);
    // The pick is random, so one draw would prove little; twenty draws from a fixed seed all have
    // to be of the right class.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(FixedChunkBuilder::Complexity(std::stoi(builder.GetChunk(0, 4, 0))), 4);
        EXPECT_EQ(FixedChunkBuilder::Complexity(std::stoi(builder.GetChunk(0, 100, 0))), highest);
    }
    // Below every class there is nothing to fall back to; this must end, not recurse forever.
    EXPECT_EQ(builder.GetChunk(0, -5, 0), "");
}

TEST(GenerateAllC, EnumeratesEveryFiveTileChunkOnce) {
    // Brute force over all digit strings: gaps only after jumps, every jump with its gap, no narrow
    // tile after a narrow tile or a gap.
    std::set<int> expected;
    for (int n = 0; n < 5 * 5 * 5 * 5 * 5; ++n) {
        std::string tiles;
        // Reads n as five base 5 digits, lowest first, and adds 1 to each. For example, 17 gives
        // "34111", which is dropped below because its jump 4 has no gap after it.
        for (int rest = n, i = 0; i < 5; ++i, rest /= 5) tiles.push_back(static_cast<char>('1' + rest % 5));
        bool valid = true;
        for (size_t i = 0; i < tiles.size() && valid; ++i) {
            // The '0' before the first tile matches no tile, so a gap in first place is refused
            // and a narrow tile there is allowed.
            const char before = i > 0 ? tiles[i - 1] : '0';
            if (tiles[i] == '5') valid = before == '4';
            if (tiles[i] == '4') valid = i + 1 < tiles.size() && tiles[i + 1] == '5';
            if (tiles[i] == '3') valid = before != '3' && before != '5';
        }
        if (valid) expected.insert(Stored(tiles));
    }
    const std::vector<int> chunks = GenerateAllC::GenerateChunks();
    // The set comparison below would hide duplicates, so the sizes are compared first.
    EXPECT_EQ(chunks.size(), expected.size());
    EXPECT_EQ(std::set<int>(chunks.begin(), chunks.end()), expected);
    EXPECT_EQ(chunks.front(), 11111);
}

TEST(GenerateAllC, ReportLines) {
    struct Case {
        const char* chunk;  // first tile first
        const char* line;
    };
    // Chunks are written in reading order but the report prints the stored number, so 23111
    // appears as 11132. CPLX is the sum of the other three figures: 2.25 + 0.00 + 1.00 = 3.25.
    const std::vector<Case> cases{
        {"11111", "11111:: D : 0.00 T : 0.00 A : 0.00 CPLX : 0.00"},
        {"21212", "21212:: D : 2.25 T : 0.00 A : 0.00 CPLX : 2.25"},
        {"23111", "11132:: D : 0.00 T : 0.00 A : 1.00 CPLX : 1.00"},  // narrow after a turn
        {"45232", "23254:: D : 2.25 T : 0.00 A : 1.00 CPLX : 3.25"},
        {"22121", "12122:: D : 3.00 T : 2.50 A : 0.00 CPLX : 5.50"},
        {"32111", "11123:: D : 0.00 T : 0.00 A : 0.00 CPLX : 0.00"},  // narrow before any action tile
    };
    for (const Case& c : cases) EXPECT_EQ(GenerateAllC::AnalyzeChunk(Stored(c.chunk)), c.line);
}

TEST(FormatTwoDecimals, RoundsHalvesAwayFromZero) {
    struct Case {
        float value;
        const char* text;
    };
    // The values 1.875, 1.125 and -0.125 are exact in binary and so are true halves. Rounding
    // halves to even would give 1.12 and -0.12 for the last two.
    for (const Case c :
         {Case{0.0f, "0.00"}, Case{1.875f, "1.88"}, Case{1.125f, "1.13"}, Case{4.0f / 3, "1.33"},
          Case{2.5f, "2.50"}, Case{-0.125f, "-0.13"}, Case{25.0f, "25.00"}}) {
        EXPECT_EQ(FormatTwoDecimals(c.value), c.text) << c.value;
    }
}

class GenerateAllCFile : public testing::Test {
protected:
    test_support::TempDirectory _temp{"chunks"};
    // Initialised from _temp, so it has to be declared after it.
    std::filesystem::path _dir = _temp.Path();
};

TEST_F(GenerateAllCFile, WritesOneLinePerChunkCreatingFoldersAndReplacingTheFile) {
    const auto path = _dir / "Assets" / "Build" / "all.txt";
    std::filesystem::create_directories(path.parent_path());
    // Long old content that must disappear: any of it left over would upset the line count or the
    // first or last line. The unnamed stream closes at the end of the statement, before Generate
    // opens the file.
    std::ofstream(path) << std::string(100000, 'x');
    ASSERT_TRUE(GenerateAllC::Generate(path));
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const auto chunks = GenerateAllC::GenerateChunks();
    ASSERT_EQ(lines.size(), chunks.size());
    EXPECT_EQ(lines.front(), GenerateAllC::AnalyzeChunk(chunks.front()));
    EXPECT_EQ(lines.back(), GenerateAllC::AnalyzeChunk(chunks.back()));
}

TEST_F(GenerateAllCFile, ReportsAPathItCannotWrite) {
    std::filesystem::create_directories(_dir);
    // A regular file stands where a folder is needed, so creating the folder fails.
    std::ofstream(_dir / "file") << "not a folder";
    test_support::ExpectLog refused(core::LogLevel::Error, "cannot create the folder of");
    EXPECT_FALSE(GenerateAllC::Generate(_dir / "file" / "all.txt"));
}

}  // namespace
}  // namespace brindle
