/*
 * Checks how a stage number becomes a track code, a string with one character per tile. The first
 * stages come from a fixed list; later ones are built from chunks, and then passes break long
 * straights, add the stage's gimmick and insert three stars. The passes share one global random
 * generator, so a code can be reproduced only with the same seeds and the same order of passes.
 * Finished codes are cached, and tests here compare the generator's next draw to tell whether it
 * was touched.
 */
#include "generation/map_code_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "generation/level_gimmick.h"
#include "tests/support/log_expectation.h"

namespace brindle {
namespace {

using random::Random;
using Gimmick = LevelGimmick::Gimmick;

// Indexed by stage, 0 to 18. In a code '-' is a plain tile, '<' and '>' are turns, '^' is a jump
// and the space after it its gap, '*' is a star, 'w' the rabbit and '|' a narrow tile.
const std::vector<std::string> FixedCodes{
    "----*>-*-<--*--",
    "----->-*--<-*-<-*>--",
    "-----^ -*>---^ *-<*-",
    "-----<*--^ ---^ *->--^ *-",
    "----*--*-<>-*--",
    "----*--><-*---<>*---",
    "------<>*-^ -->--<>-*<-*-",
    "----*-^ ^ -*--^ ^ *-",
    "-----^ ^ -*->--^ ^ *-<-*-",
    "-----^ <*--^ -->*-^ ---^ ^ *--",
    "------->^ --*<^ -*-<--->^ *---",
    "------><>*--^ --<<-->*--<*>---",
    "------^ ><<--*>-^ -->--^ *-<*-",
    "------>--<*-<-->*--<^ ->^ -*><---",
    "-------^ <-*->--->*-<^ --<--^ *>---",
    "----^ -<--^ -*>----><*--^ -->--^ *-<----",
    "------<*>----^ >--<--->-*-<<--^ --->*---",
    "------<>>-*<----w----->----*-<---^ --<>-*^ --",
    "------>-|-*--<----<--^ --->*|----^ >--^ <-*--",
};

long Count(const std::string& code, char tile) {
    return std::count(code.begin(), code.end(), tile);
}

// A jump on the last tile fails too, as there is no room for its gap.
bool EveryJumpHasItsGap(const std::string& code) {
    for (size_t i = 0; i < code.size(); ++i)
        if (code[i] == '^' && (i + 1 >= code.size() || code[i + 1] != ' ')) return false;
    return true;
}

// True if six or more plain tiles follow each other, counted from index 5. Plain tiles before that
// do not count: a code that starts with ten has a run of only five.
bool HasLongStraightFromFive(const std::string& code) {
    int run = 0;
    for (size_t i = 5; i < code.size(); ++i) {
        run = code[i] == '-' ? run + 1 : 0;
        if (run >= 6) return true;
    }
    return false;
}

TEST(MapCodeFactory, LengthTable) {
    struct Case {
        int first, last, length;
    };
    // Both ends of each band are checked, so a limit moved by one stage shows up: 18 has length 25
    // and 19 has 50.
    const std::vector<Case> bands{{0, 18, 25},    {19, 20, 50},   {21, 30, 55},    {31, 40, 60},
                                  {41, 50, 65},   {51, 60, 70},   {61, 110, 75},   {111, 210, 80},
                                  {211, 360, 85}, {361, 460, 90}, {461, 510, 110}, {511, 600, 120}};
    for (const Case& band : bands) {
        EXPECT_EQ(MapCodeFactory::Values::Length(band.first), band.length) << band.first;
        EXPECT_EQ(MapCodeFactory::Values::Length(band.last), band.length) << band.last;
    }
}

TEST(MapCodeFactory, DifficultyCurveIsOneOfTheFiveAndSameEveryTime) {
    const MapCodeFactory::DifficultyCurve curves(35912350);
    const std::vector<MapCodeFactory::DifficultyCurve::Curve> all{
        {4, 2, 1, 3, 5}, {1, 3, 2, 5, 4}, {1, 2, 4, 5, 3}, {2, 2, 3, 4, 4}, {3, 3, 3, 3, 3}};
    std::vector<int> used(5, 0);
    for (int level = 19; level < 500; ++level) {
        // The curve is the first draw after seeding with the stage number plus the constructor's
        // number, which is why a stage has the same curve every time.
        Random::InitState(level + 35912350);
        const int index = Random::RangeInt(0, 5);
        ASSERT_EQ(curves.GetCurve(level), all[static_cast<size_t>(index)]) << level;
        ++used[static_cast<size_t>(index)];
    }
    // 481 stages over five curves average about 96 each, so more than 50 shows that none is
    // neglected.
    for (int n : used) EXPECT_GT(n, 50);
}

// The whole pipeline, stage by stage, for all 500 stages (and 500, which the map generator asks
// for while stage 499 is played).
TEST(MapCodeFactory, EveryStageKeepsTheTrackRules) {
    // These two numbers must be the ones GetCode works with, because the track rebuilt below is
    // compared with its result.
    const MapCodeFactory::DifficultyCurve curves(35912350);
    const MapCodeFactory::StarPositioner stars(69462901);
    for (int level = 0; level <= 500; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const std::string& code = MapCodeFactory::GetCode(level);
        EXPECT_EQ(Count(code, '*'), 3);
        EXPECT_EQ(Count(code, '<'), Count(code, '>'));
        EXPECT_TRUE(EveryJumpHasItsGap(code));
        EXPECT_NE(code.front(), ' ');
        EXPECT_NE(code.back(), ' ');
        // Fixed stages skip the generator, so there are no passes to follow for them.
        if (level < MapCodeFactory::FixedCodeCount) {
            EXPECT_EQ(code, FixedCodes[static_cast<size_t>(level)]);
            continue;
        }

        const int length = MapCodeFactory::Values::Length(level);
        // The division rounds down. Length 50 gives 42 / 5 = 8 chunks and a track of 4 + 40 + 1 =
        // 45 tiles before the passes.
        const int chunkLength = (length - 8) / 5;
        std::string builder;
        MapCodeFactory::AppendStartTiles(builder);
        MapCodeFactory::AppendChunks(level, curves.GetCurve(level), chunkLength, builder);
        MapCodeFactory::AppendEndTiles(builder);
        ASSERT_EQ(static_cast<int>(builder.size()), 4 + 5 * chunkLength + 1);
        EXPECT_EQ(builder.substr(0, 4), "----");

        const std::string chunks = builder;
        MapCodeFactory::StraightSectionRemover::Process(builder);
        // Breaking a straight turns a plain tile into a jump and inserts a gap, so the code grows
        // by one tile for each new jump.
        const long breaks = Count(builder, '^') - Count(chunks, '^');
        EXPECT_EQ(builder.size(), chunks.size() + static_cast<size_t>(breaks));
        EXPECT_FALSE(HasLongStraightFromFive(builder)) << builder;

        const std::string straightened = builder;
        MapCodeFactory::GimmickAdder::Process(builder, level);
        // Gimmicks replace tiles and insert none, so the length must stay the same.
        ASSERT_EQ(builder.size(), straightened.size());
        const int n = static_cast<int>(builder.size());
        const Gimmick gimmick = LevelGimmick::Get(level);
        if (gimmick == Gimmick::Rabbit) {
            ASSERT_EQ(Count(builder, 'w'), 1);
            const int at = static_cast<int>(builder.find('w'));
            // The rabbit belongs in the second fifth: with 45 tiles that is index 9 to 17.
            EXPECT_GE(at, n / 5);
            EXPECT_LT(at, 2 * (n / 5));
        } else {
            EXPECT_EQ(Count(builder, 'w'), 0);
        }
        if (gimmick == Gimmick::Narrow) {
            const long narrow = Count(builder, '|');
            // Stages up to 50 get 2 to 4 narrow tiles, later ones 3 to 5.
            EXPECT_GE(narrow, level <= 50 ? 2 : 3);
            EXPECT_LE(narrow, level <= 50 ? 4 : 5);
            for (int i = 0; i < n; ++i) {
                if (builder[static_cast<size_t>(i)] != '|') continue;
                EXPECT_GE(i, 10);
                EXPECT_LT(i, n - 3);
                EXPECT_NE(builder[static_cast<size_t>(i - 1)], ' ');
            }
        } else {
            EXPECT_EQ(Count(builder, '|'), 0);
        }

        // The stars go in last and are inserted, so they add three tiles and shift what lies
        // behind them. The limits checked above hold for the code without stars.
        stars.PositionStars(level, builder);
        EXPECT_EQ(builder, code);
        EXPECT_EQ(code.size(), straightened.size() + 3);
    }
}

// Pinned outputs: a change of the generator, a seed or a pass order shows up here.
TEST(MapCodeFactory, GeneratedCodesArePinned) {
    struct Case {
        int level;
        const char* code;
    };
    // Stage 19 is the first generated one. Stage 24 has a rabbit and 25 has narrow tiles, so both
    // gimmicks that change the code are pinned.
    const std::vector<Case> cases{
        {19, "----<^ -->---*^ --^ <><->^ -*----<-^ >--*<^ >----"},
        {24, "----<---^ --->w--*--><---->-^ <-*^ ----<->^ -^ *----<->-"},
        {25, "------<-----><-|>*----^ -^ --|>|<*^ -<>|--^ -->*<----^ -"},
        {100, "--------<->><---->^ <--*><^ ----->---<>----<-*<>-^ >-<-<^ >---<>-*<-><>^ -"},
        {250, "--------<^ ^ >^ ---<--->--*^ ^ --^ >^ --^ -<<-^ ->*^ -><->^ ^ <-^ ^ -><-^ *^ --^ --"},
        {499,
         "----<^ >^ ^ ^ <^ ^ >^ ^ ^ ^ ^ ^ <>*>--^ ^ ^ <<----^ >^ ^ ----^ ----*-^ ^ -^ --^ -<->><>^ ^ ^ ^ "
         "<^ <*^ -^ >--"},
    };
    for (const Case& c : cases) EXPECT_EQ(MapCodeFactory::GetCode(c.level), c.code) << c.level;
}

// 777 is never asked for elsewhere, so its first request really generates.
TEST(MapCodeFactory, GenerationLeavesTheGeneratorWhereTheStarsReseededIt) {
    Random::InitState(777 + 69462901);
    const int expected = Random::RangeInt(0, 1000000);
    // Starts from another seed, so the draw below can match only if the generation itself seeded
    // the generator with the stars' number plus 777 and then drew nothing more.
    Random::InitState(5);
    const std::string first = MapCodeFactory::GetCode(777);
    EXPECT_EQ(Random::RangeInt(0, 1000000), expected);
    EXPECT_EQ(first, MapCodeFactory::Generate(777));
}

TEST(MapCodeFactory, CachedAndFixedStagesNeverTouchTheGenerator) {
    // Puts 778 into the cache, so its request in the loop is a repeated one; 0, 18 and 5 are fixed
    // stages.
    const std::string first = MapCodeFactory::GetCode(778);
    MapCodeFactory::GetCode(300);
    Random::InitState(4321);
    const int expected = Random::RangeInt(0, 1000000);
    for (int level : {778, 0, 18, 5}) {
        Random::InitState(4321);
        MapCodeFactory::GetCode(level);
        EXPECT_EQ(Random::RangeInt(0, 1000000), expected) << level;
    }
    // The same address twice means that the cached string itself is handed out and not a new one.
    EXPECT_EQ(&MapCodeFactory::GetCode(778), &MapCodeFactory::GetCode(778));
    EXPECT_EQ(MapCodeFactory::GetCode(778), first);
}

TEST(MapCodeFactory, NegativeLevelHasNoTrack) {
    Random::InitState(4321);
    const int expected = Random::RangeInt(0, 1000000);
    Random::InitState(4321);
    test_support::ExpectLog noTrack(core::LogLevel::Warning, "level -1 is below 0 and has no track");
    EXPECT_EQ(MapCodeFactory::GetCode(-1), "");
    // The next draw is still the first one after seeding, so a refused stage takes nothing from
    // the generator.
    EXPECT_EQ(Random::RangeInt(0, 1000000), expected);
}

}  // namespace
}  // namespace brindle
