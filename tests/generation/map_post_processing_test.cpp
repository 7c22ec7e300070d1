/*
 * Tests the passes that rework a generated track, each on short hand-made codes where the right
 * result can be worked out. The straight remover seeds the generator from the ends of the run it
 * breaks, so its result depends on the code alone. The gimmick pass draws from whatever state it
 * finds, which is why these tests seed the generator right before calling it. The star pass seeds
 * it from its own number and the stage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/random/random.h"
#include "generation/level_gimmick.h"
#include "generation/map_code_factory.h"
#include "tests/support/log_expectation.h"

namespace brindle {
namespace {

using random::Random;
using Remover = MapCodeFactory::StraightSectionRemover;
using Adder = MapCodeFactory::GimmickAdder;
using Stars = MapCodeFactory::StarPositioner;
using Runs = std::vector<std::pair<int, int>>;

// Searches from index 5 to the last tile. Each pair holds the first and the last index of a run,
// both included.
Runs FindRuns(const std::string& code) {
    Runs runs;
    Remover::FindStraightSection(5, static_cast<int>(code.size()) - 1, code, runs);
    return runs;
}

// Plain tiles before index 5 are not counted, in line with where the remover starts to look.
bool HasLongStraightFromFive(const std::string& code) {
    int run = 0;
    for (size_t i = 5; i < code.size(); ++i) {
        run = code[i] == '-' ? run + 1 : 0;
        if (run >= 6) return true;
    }
    return false;
}

TEST(LevelGimmick, GetCyclesFromTwelveAndLeavesEarlyLevelsOutsideTheEnumeration) {
    using G = LevelGimmick::Gimmick;
    struct Case {
        int level;
        int value;
    };
    // From stage 1 on the value is the remainder of (level - 12) / 7 with the sign C++ gives it:
    // stage 6 has -6, stage 1 has -11 % 7 = -4 and stage 499 has 487 % 7 = 4. Stage 0 is an
    // exception with 0 instead of -5.
    const std::vector<Case> cases{{0, 0},  {1, -4}, {2, -3}, {3, -2},  {4, -1},  {5, 0},  {6, -6},
                                  {7, -5}, {8, -4}, {9, -3}, {10, -2}, {11, -1}, {12, 0}, {13, 1},
                                  {14, 2}, {15, 3}, {16, 4}, {17, 5},  {18, 6},  {19, 0}, {499, 4}};
    for (const Case c : cases) EXPECT_EQ(static_cast<int>(LevelGimmick::Get(c.level)), c.value) << c.level;
    EXPECT_EQ(LevelGimmick::Get(13), G::Zoom);
    EXPECT_EQ(LevelGimmick::Get(499), G::Roll);
    EXPECT_EQ(LevelGimmick::Name(LevelGimmick::Get(17)), "Rabbit");
    // The -6 of stage 6 fits in the type but is none of the named gimmicks, so its name is empty.
    EXPECT_FALSE(LevelGimmick::IsMember(LevelGimmick::Get(6)));
    EXPECT_EQ(LevelGimmick::Name(LevelGimmick::Get(6)), "");
}

TEST(StraightSectionRemover, FindsRunsInPreOrder) {
    // 5 plain, left, 8 plain, right, 2 plain, jump and gap, 10 plain.
    const std::string code = "-----<-------->--^ ----------";
    ASSERT_EQ(code.size(), 29u);
    // The two plain tiles at 15 and 16 are too short a run to be listed.
    EXPECT_EQ(FindRuns(code), (Runs{{6, 13}, {19, 28}}));
}

// With the draws of the example's runs, the second jump lands one further right (the first gap),
// and every run left long enough is broken in a later step.
TEST(StraightSectionRemover, BreaksRunsShiftedByEarlierGapsUntilNoneRemain) {
    std::string code = "-----<-------->--^ ----------";
    // A run's seed is the sum of its ends and the draw leaves out the upper end, so here the jump
    // lands on 6 to 12 and its gap still falls inside the run.
    Random::InitState(6 + 13);
    const int first = Random::RangeInt(6, 13);
    Random::InitState(19 + 28);
    const int second = Random::RangeInt(19, 28);

    std::string firstStep = code;
    firstStep[static_cast<size_t>(first)] = '^';
    firstStep.insert(static_cast<size_t>(first) + 1, " ");
    // The gap inserted for the first run has moved everything behind it by one, hence + 1 for the
    // jump and + 2 for its gap.
    firstStep[static_cast<size_t>(second) + 1] = '^';
    firstStep.insert(static_cast<size_t>(second) + 2, " ");

    // Later steps only see what the first left, so both must end in the same code.
    std::string fromFirstStep = firstStep;
    Remover::Process(fromFirstStep);
    Remover::Process(code);
    EXPECT_EQ(code, fromFirstStep);
    // 31 is the 29 tiles of the start plus the two gaps of the first step. Each run still left
    // after that step needs at least one more.
    EXPECT_GE(code.size(), 31u + FindRuns(firstStep).size());
    EXPECT_FALSE(HasLongStraightFromFive(code)) << code;
}

TEST(StraightSectionRemover, BreaksOnlyRunsOfSixOrMoreFromIndexFive) {
    struct Case {
        std::string code;
        int breaks;  // at least this many jumps added
        bool unchanged;
    };
    // With fourteen plain tiles the first jump takes one and splits the other 13, so one side
    // keeps at least 7 and has to be broken again.
    const std::vector<Case> cases{
        {"-----<>", 0, true},                 // the start alone is never looked at
        {"----------<>", 0, true},            // ten at the start: only five of them lie from 5 on
        {"-----<----->", 0, true},            // five
        {"-----<------>", 1, false},          // six
        {"-----<-------------->", 2, false},  // fourteen: needs a second step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::string code = c.code;
        Remover::Process(code);
        if (c.unchanged) {
            EXPECT_EQ(code, c.code);
            continue;
        }
        const auto jumps = std::count(code.begin(), code.end(), '^');
        EXPECT_GE(jumps, c.breaks);
        EXPECT_EQ(code.size(), c.code.size() + static_cast<size_t>(jumps));
        EXPECT_FALSE(HasLongStraightFromFive(code)) << code;
        // A jump followed by a plain tile would have lost its gap.
        EXPECT_EQ(code.find("^-"), std::string::npos);
        EXPECT_NE(code.back(), '^');
    }
}

TEST(StarPositioner, SectionEndsAndJumpGaps) {
    struct Case {
        std::string code;
        std::vector<size_t> stars;
    };
    std::string withGap(45, '-');
    withGap[13] = '^';
    withGap[14] = ' ';
    // In the second code a star at 14 would come between the jump at 13 and its gap, so it moves
    // in front of the jump, to 13. The positions are those in the finished code of 45 + 3 tiles.
    const std::vector<Case> cases{{std::string(45, '-'), {14, 27, 39}}, {withGap, {13, 27, 39}}};
    const Stars positioner(69462901);
    for (const Case& c : cases) {
        std::string code = c.code;
        positioner.PositionStars(19, code);
        ASSERT_EQ(code.size(), 48u);
        std::vector<size_t> stars;
        for (size_t i = 0; i < code.size(); ++i)
            if (code[i] == '*') stars.push_back(i);
        EXPECT_EQ(stars, c.stars) << code;
        EXPECT_EQ(code.find("^*"), std::string::npos);
    }
    EXPECT_TRUE(Stars::IsActionTile('<') && Stars::IsActionTile('>') && Stars::IsActionTile('^'));
    EXPECT_FALSE(Stars::IsActionTile('-') || Stars::IsActionTile('*') || Stars::IsActionTile(' '));
}

TEST(StarPositioner, LeavesTheGeneratorSeededForTheNextDraw) {
    Random::InitState(69462901 + 300);
    const int expected = Random::RangeInt(0, 1000000);
    std::string code(60, '-');
    Stars(69462901).PositionStars(300, code);
    // The draw matches the first one after seeding with 69462901 + 300, so the pass draws nothing
    // after it has seeded the generator.
    EXPECT_EQ(Random::RangeInt(0, 1000000), expected);
}

TEST(GimmickAdder, RabbitGoesOnAPlainTileOfTheSecondFifth) {
    std::string code = "--------<>--<>-<>-<>--------";  // 28: second fifth is [5, 10)
    Random::InitState(1);
    Adder::AddRabbitTile(code);
    // Of the indices 5 to 9, the last two are turns here, so only 5, 6 and 7 can take the rabbit.
    ASSERT_EQ(std::count(code.begin(), code.end(), 'w'), 1);
    const auto at = code.find('w');
    EXPECT_GE(at, 5u);
    EXPECT_LT(at, 10u);
}

// With no fitting tile the draw loop stops after MaxDraws draws and the scan changes nothing.
TEST(GimmickAdder, DrawLoopsAreBounded) {
    // Gives the number that comes next once the given count of draws has been taken from seed 8.
    // Comparing it with the real next draw tells how many draws a pass took; this relies on a draw
    // advancing the generator equally whatever its range.
    auto drawsAfter = [](int drawsTaken) {
        Random::InitState(8);
        for (int i = 0; i < drawsTaken; ++i) Random::RangeInt(0, 2);
        return Random::RangeInt(0, 1000000);
    };
    test_support::ExpectLog noRabbit(core::LogLevel::Warning, "the stage gets no rabbit");
    test_support::ExpectLog noNarrow(core::LogLevel::Warning, "only 0 of 3 narrow tiles fit");
    // Only turns, so there is no plain tile for either pass to replace.
    const std::string noPlainTiles = "<><><><><><><><><><><><><><><><><><><><>";

    std::string rabbit = noPlainTiles;
    Random::InitState(8);
    Adder::AddRabbitTile(rabbit);
    const int afterRabbit = Random::RangeInt(0, 1000000);
    EXPECT_EQ(rabbit, noPlainTiles);
    EXPECT_EQ(afterRabbit, drawsAfter(Adder::MaxDraws));

    std::string narrow = noPlainTiles;
    Random::InitState(8);
    Adder::AddNarrowTiles(narrow, 25);
    const int afterNarrow = Random::RangeInt(0, 1000000);
    EXPECT_EQ(narrow, noPlainTiles);
    // The extra draw is the one that decides how many narrow tiles are wanted, 3 with this seed.
    EXPECT_EQ(afterNarrow, drawsAfter(1 + Adder::MaxDraws));
}

// Only indices 21 and 34 fit (plain, not after a gap, inside [10, length - 3)); the stage asks for
// 2 to 4, so the pass places exactly those two and then stops instead of drawing forever.
TEST(GimmickAdder, NarrowTilesSkipTilesAfterGapsAndStopWhenNoneFit) {
    test_support::ExpectLog twoFit(core::LogLevel::Warning, "narrow tiles fit in");
    // The code has 38 tiles, so the allowed indices are 10 to 34. The other plain tiles in that
    // range come right after a gap, as 33 does.
    const std::string before = "----------^ -^ -^ -<>-^ -^ -^ -^ -----";
    // The seeds vary the number wanted and the tiles tried, yet the result must be the same for
    // all of them.
    for (int seed = 0; seed < 20; ++seed) {
        std::string code = before;
        Random::InitState(seed);
        Adder::AddNarrowTiles(code, 25);
        std::string expected = before;
        expected[21] = '|';
        expected[34] = '|';
        EXPECT_EQ(code, expected) << seed;
    }
}

TEST(GimmickAdder, ActsOnlyOnRabbitAndNarrowStages) {
    const std::string plain(60, '-');
    // These stages have the gimmick values 0, 0, 0, 1, 2, 3, 4 and -6, while rabbit and narrow are
    // 5 and 6. Stage 6 checks that -6 is not taken for 6.
    for (int level : {0, 5, 19, 20, 21, 22, 23, 6}) {
        std::string code = plain;
        Random::InitState(1);
        Adder::Process(code, level);
        EXPECT_EQ(code, plain) << level;
    }
}

}  // namespace
}  // namespace brindle
