/*
 * Pins the numbers and the tile patterns behind random level chunks. The first tests check single
 * steps: seeds, clamping, action tile counts, rounding, noise, jump ratio and turn pairs. The last
 * one builds whole chunks over many levels and checks the rules that a finished string must keep.
 * ChunkLength and LevelLength are plain fields that must be set before the steps that depend on
 * them, and tests of random steps seed the shared generator themselves.
 */
#include "generation/chunk_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "generation/map_code_factory.h"

namespace brindle {
namespace {

using random::Random;

// The expected values in ChunkSeeds belong to this base seed and change with it.
constexpr int ChunkSeed = 35813569;

RandomChunkBuilder BuilderFor(int chunkLength, int levelLength) {
    RandomChunkBuilder builder(ChunkSeed);
    builder.ChunkLength = chunkLength;
    builder.LevelLength = levelLength;
    return builder;
}

TEST(RandomChunkBuilder, ChunkSeeds) {
    struct Case {
        int level, difficulty, order, seed;
    };
    const RandomChunkBuilder builder(ChunkSeed);
    for (const Case c :
         {Case{19, 3, 0, 64}, Case{19, 4, 0, 139}, Case{20, 2, 1, 117}, Case{100, 5, 4, 7979}}) {
        EXPECT_EQ(builder.GetRandSeed(c.level, c.difficulty, c.order), c.seed)
            << c.level << "/" << c.difficulty << "/" << c.order;
    }
}

TEST(RandomChunkBuilder, ClampKeepsAJumpsGapInsideTheChunkAndTurnsEven) {
    struct Case {
        int jumps, turns, clampedJumps, clampedTurns;
    };
    const RandomChunkBuilder builder = BuilderFor(8, 50);
    // A jump takes two tiles, itself and its gap. (4, 3) would need 4 * 2 + 3 = 11 of the 8 tiles;
    // (1, 6) keeps seven actions and fills exactly 8. (2, 3) fits, but its turns are odd, so one
    // jump becomes a turn. (0, 3) has no jump to give and gains a turn.
    for (const Case c : {Case{4, 3, 1, 6}, Case{2, 3, 1, 4}, Case{0, 3, 0, 4}, Case{3, 2, 3, 2}}) {
        const auto [jumps, turns] = builder.ClampJumpTileCount(c.jumps, c.turns);
        EXPECT_EQ(jumps, c.clampedJumps) << "(" << c.jumps << ", " << c.turns << ")";
        EXPECT_EQ(turns, c.clampedTurns) << "(" << c.jumps << ", " << c.turns << ")";
    }
}

TEST(RandomChunkBuilder, ActionTileCountsByLevelBand) {
    struct Band {
        int levelLength, chunkLength, levelCount;
        std::vector<int> byDifficulty;
    };
    // Each entry is the level's count times the difficulty's percentage, cut down to a whole
    // number: 12 * 0.23 = 2.76 gives 2. Products such as 15 * 0.2 = 3 lie right on the edge, where
    // a small float error downwards would lose a tile.
    const std::vector<Band> bands{
        {50, 8, 12, {1, 2, 2, 2, 3}},     {55, 9, 15, {2, 2, 3, 3, 3}},  {60, 10, 18, {2, 3, 3, 4, 4}},
        {65, 11, 21, {2, 3, 4, 4, 5}},    {70, 12, 24, {3, 4, 4, 5, 6}}, {75, 13, 27, {3, 4, 5, 6, 7}},
        {80, 14, 30, {4, 5, 6, 6, 7}},    {85, 15, 33, {4, 5, 6, 7, 8}}, {90, 16, 36, {5, 6, 7, 8, 9}},
        {110, 20, 48, {6, 8, 9, 11, 12}}, {25, 3, 6, {0, 1, 1, 1, 1}},
    };
    for (const Band& band : bands) {
        SCOPED_TRACE(band.levelLength);
        const RandomChunkBuilder builder = BuilderFor(band.chunkLength, band.levelLength);
        EXPECT_EQ(builder.GetLevelActionTileCount(), band.levelCount);
        for (int difficulty = 1; difficulty <= 5; ++difficulty)
            EXPECT_EQ(builder.GetActionTileCount(0, difficulty),
                      band.byDifficulty[static_cast<size_t>(difficulty - 1)])
                << "difficulty " << difficulty;
    }
    const std::vector<float> percents{0.14f, 0.17f, 0.2f, 0.23f, 0.26f};
    for (int difficulty = 1; difficulty <= 5; ++difficulty)
        EXPECT_FLOAT_EQ(RandomChunkBuilder::DifficultyPercent(difficulty),
                        percents[static_cast<size_t>(difficulty - 1)]);
}

TEST(RoundHalfToEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float value;
        int rounded;
    };
    // Rounding halves away from zero, as std::round does, would give 3 for 2.5 and -1 for -0.5.
    // The values close to 2.5 check that only true halves get the even rule.
    for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{0.5f, 0}, Case{-0.5f, 0}, Case{-1.5f, -2},
                         Case{2.49f, 2}, Case{2.51f, 3}, Case{-2.6f, -3}, Case{4.0f, 4}}) {
        EXPECT_EQ(RoundHalfToEven(c.value), c.rounded) << c.value;
    }
}

// Basic stages (0, 5, 12 + 7k) never lose action tiles to noise; the others can. With 2 asked and
// a chunk of 8 the noise band is [0, 1.5] or [-1.5, 1.5]; 4 needs the band's exact top (3.5 -> 4).
TEST(RandomChunkBuilder, NoiseBandsByGimmick) {
    const RandomChunkBuilder builder = BuilderFor(8, 50);
    struct Case {
        int level;
        int lowest;
    };
    for (const Case c : {Case{19, 2}, Case{5, 2}, Case{0, 2}, Case{20, 1}, Case{2, 1}}) {
        SCOPED_TRACE(c.level);
        std::set<int> seen;
        for (int seed = 0; seed < 3000; ++seed) {
            Random::InitState(seed);
            seen.insert(builder.AddNoise(2, c.level));
        }
        // The set is sorted, so its first and last elements are the least and greatest counts
        // seen. The top is only bounded, because a 4 needs one exact draw that these seeds may not
        // hit.
        EXPECT_EQ(*seen.begin(), c.lowest);
        EXPECT_LE(*seen.rbegin(), 4);
        EXPECT_TRUE(seen.count(3));
    }
}

TEST(RandomChunkBuilder, NoiseNeverGivesFewerThanOneActionTile) {
    const RandomChunkBuilder builder = BuilderFor(20, 110);
    // With 0 asked for on a stage whose noise can be negative, the lower limit of 1 has to hold
    // the result up.
    for (int seed = 0; seed < 2000; ++seed) {
        Random::InitState(seed);
        ASSERT_GE(builder.AddNoise(0, 20), 1) << seed;
    }
}

TEST(RandomChunkBuilder, JumpRatioIsClampedAndDoesNotTouchTheSharedGenerator) {
    Random::InitState(77);
    // The first draw after seed 77 is remembered. The same draw must still come next after all the
    // ratio calls, or asking for a ratio would shift the numbers used for building chunks.
    const int expected = Random::RangeInt(0, 1000000);
    Random::InitState(77);
    for (int level = 0; level < 500; ++level) {
        const float ratio = RandomChunkBuilder::GetJumpTileRatio(level);
        ASSERT_GE(ratio, 0.3f);
        ASSERT_LE(ratio, 0.7f);
        ASSERT_EQ(ratio, RandomChunkBuilder::GetJumpTileRatio(level));
    }
    EXPECT_EQ(Random::RangeInt(0, 1000000), expected);
}

TEST(RandomChunkBuilder, TurnsComeInReturningPairs) {
    RandomChunkBuilder builder = BuilderFor(16, 90);
    for (int seed = 0; seed < 50; ++seed) {
        // Without this the tiles of earlier seeds could remain and the size check would not
        // measure one insertion.
        builder.ClearBuffer();
        Random::InitState(seed);
        builder.InsertTurnTiles(8);
        const std::string& turns = builder.Buffer();
        ASSERT_EQ(turns.size(), 8u);
        // Steps by two, so pairs are taken from even positions; each turn is undone by the very
        // next one.
        for (size_t i = 0; i < turns.size(); i += 2) {
            const std::string pair = turns.substr(i, 2);
            ASSERT_TRUE(pair == "<>" || pair == "><") << turns;
        }
    }
}

// The chunk of every level and difficulty: exact length, paired turns, every jump with its gap.
TEST(RandomChunkBuilder, ChunksHaveExactLengthPairedTurnsAndGappedJumps) {
    RandomChunkBuilder builder(ChunkSeed);
    for (int level = 19; level < 520; level += 3) {
        builder.LevelLength = MapCodeFactory::Values::Length(level);
        // The same relation as in the band table: a level of length 50 gives (50 - 8) / 5 = 8.
        builder.ChunkLength = (builder.LevelLength - 8) / 5;
        for (int difficulty = 1; difficulty <= 5; ++difficulty) {
            const std::string chunk = builder.GetChunk(level, difficulty, level % 5);
            SCOPED_TRACE(chunk);
            ASSERT_EQ(static_cast<int>(chunk.size()), builder.ChunkLength);
            ASSERT_EQ(std::count(chunk.begin(), chunk.end(), '<'),
                      std::count(chunk.begin(), chunk.end(), '>'));
            for (size_t i = 0; i < chunk.size(); ++i) {
                // Checked both ways: a jump needs a gap after it, so it can't be the last tile,
                // and a gap needs a jump before it, so it can't be the first.
                if (chunk[i] == '^') {
                    ASSERT_TRUE(i + 1 < chunk.size() && chunk[i + 1] == ' ');
                }
                if (chunk[i] == ' ') {
                    ASSERT_TRUE(i > 0 && chunk[i - 1] == '^');
                }
            }
            ASSERT_EQ(chunk.find_first_not_of("-<>^ "), std::string::npos);
            // Building the chunk again with the same arguments must give the same string, so
            // nothing left in the builder or the shared generator may leak into it.
            ASSERT_EQ(builder.GetChunk(level, difficulty, level % 5), chunk);
        }
    }
}

}  // namespace
}  // namespace brindle
