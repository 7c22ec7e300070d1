// The timing word of every action tap against the death rules, through the real scenes: a tap is
// placed at chosen points around each kind of action tile (the runner moved to the exact point and
// the tap made there, as if it came at that moment), and what the judge said must match whether and
// why the runner fell.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "app/script_feedback_keys.h"
#include "engine/physics/scene_bridge.h"
#include "play/autopilot.h"
#include "play/autoplay_run.h"
#include "player/game_over_checker.h"
#include "player/tap_judgement.h"
#include "runner/player_object.h"
#include "runner/tap_feedback.h"
#include "tests/harness/game_harness.h"
#include "tests/support/temp_directory.h"
#include "track/tap_controller.h"
#include "track/tap_queue.h"
#include "track/tile_id_decoder.h"
#include "track/tile_manager.h"

namespace brindle {
namespace {

constexpr float Frame = GameHarness::Frame;
constexpr float MaxBodySpeed = 7.2f;

// Where along the track, around the tile's centre, the tap comes.
enum class Where {
    BeyondEarlyEdge,  // the first point further off than the death rules allow, before the centre
    OnEarlyEdge,      // the furthest point before the centre they still allow
    OutsidePerfectEarly,
    OnPerfectEarlyEdge,
    Centre,
    OnPerfectLateEdge,
    OutsidePerfectLate,
    OnLateEdge,
    BeyondLateEdge,
};

struct TimingCase {
    const char* name;
    int stage;
    int order;  // the action tile
    Where where;
    TapTiming timing;
    bool falls;
    FallReason reason;  // when it falls
};

void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

// The float along-offset at `where`, found by stepping one float at a time across each edge so that
// "on" and "beyond" are neighbours: the death rules' own comparison decides which side a point is on.
float OffsetAt(Where where, float tolerance, float centre, float sign) {
    const float perfect = TapJudge::PerfectShare * tolerance;
    // The along coordinate is what the runner's position holds; its distance from the centre is
    // computed as the death rules compute it.
    auto distance = [&](float coordinate) { return std::fabs(coordinate - centre); };
    auto edge = [&](float limit, float side, bool beyond) {
        float coordinate = centre + side * sign * limit;
        const float outward = side * sign > 0.0f ? std::numeric_limits<float>::infinity()
                                                 : -std::numeric_limits<float>::infinity();
        while (distance(coordinate) > limit) coordinate = std::nextafter(coordinate, -outward);
        while (distance(std::nextafter(coordinate, outward)) <= limit)
            coordinate = std::nextafter(coordinate, outward);
        if (beyond) coordinate = std::nextafter(coordinate, outward);
        return (coordinate - centre) * sign;
    };
    switch (where) {
        case Where::BeyondEarlyEdge:
            return edge(tolerance, -1.0f, true);
        case Where::OnEarlyEdge:
            return edge(tolerance, -1.0f, false);
        case Where::OutsidePerfectEarly:
            return edge(perfect, -1.0f, true);
        case Where::OnPerfectEarlyEdge:
            return edge(perfect, -1.0f, false);
        case Where::Centre:
            return 0.0f;
        case Where::OnPerfectLateEdge:
            return edge(perfect, 1.0f, false);
        case Where::OutsidePerfectLate:
            return edge(perfect, 1.0f, true);
        case Where::OnLateEdge:
            return edge(tolerance, 1.0f, false);
        case Where::BeyondLateEdge:
            return edge(tolerance, 1.0f, true);
    }
    return 0.0f;
}

class TapTimingTest : public ::testing::Test {
protected:
    void SetUp() override { harness.SetUp(dataDirectory.Path()); }
    void TearDown() override { harness.TearDown(); }

    const Tile& ActionTile(int stage, int order) {
        const Tile* tile = TileManager::GetTile(TileIDDecoder::LevelToId(stage) + order);
        EXPECT_NE(tile, nullptr);
        return *tile;
    }

    // Plays with the autopilot up to the frame before the runner would pass `along` (measured from the
    // tile's centre in the direction of travel) with the tile's tap next, then puts the runner exactly
    // there and makes the tap. False when the runner fell first.
    bool TapAt(const Tile& tile, float along) {
        Autopilot pilot;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            if (harness.GetPlayer().IsDead().Value()) return false;
            const Tap* head = TapQueue::Head().Value();
            if (head == nullptr || head->TileId != tile.Id) {
                StepWithAutopilot(harness, pilot);
                continue;
            }
            const glm::vec2 travel = glm::vec2(harness.GetPlayer().Direction().Value());
            const glm::vec2 position(harness.RunnerPosition());
            const float now = glm::dot(position - tile.Position, travel);
            const float step = std::min(harness.GetPlayer().GetSpeed(), MaxBodySpeed) * Frame;
            if (harness.GetPlayer().OnStartTile() || now + step <= along) {
                harness.Step();
                continue;
            }
            // Only the along-track coordinate moves; the other one keeps whatever the run gave it.
            glm::vec2 target = position;
            const int axis = travel.x != 0.0f ? 0 : 1;
            target[axis] = tile.Position[axis] + travel[axis] * along;
            harness.NudgeRunner(target - position);
            EXPECT_EQ(glm::vec2(harness.RunnerPosition()), target) << "the runner is not on the point";
            // What the frame does with a tap: the tap, then the driver's movement in the new direction.
            harness.GetPlayer().Position = target;
            harness.Runner().TapController().Tap();
            const glm::vec2 heading = glm::vec2(harness.GetPlayer().Direction().Value());
            harness.Runner().myRigidbody->SetVelocity(heading *
                                                      std::min(harness.GetPlayer().GetSpeed(), MaxBodySpeed));
            return true;
        }
        ADD_FAILURE() << "the tile's tap never came";
        return false;
    }

    // Plays on until the runner falls or stands on `until`.
    void PlayOnUntil(const Tile* until) {
        Autopilot pilot;
        for (int frame = 0; frame < 60 * 20 && !harness.GetPlayer().IsDead().Value(); ++frame) {
            const Tile* on = harness.GetPlayer().TileSteppingOn().Value();
            if (on != nullptr && until != nullptr && on->Id >= until->Id) return;
            StepWithAutopilot(harness, pilot);
        }
    }

    test_support::TempDirectory dataDirectory{"tap-timing"};
    GameHarness harness;
};

class TurnTimingTableTest : public TapTimingTest, public ::testing::WithParamInterface<TimingCase> {};

// Stage 13 ("------>--<*-<...") turns right on tile 7 and left on tile 10; stage 18
// ("------>-|-*--<...") turns right on tile 7 into a leg with a narrow tile (9), so a turn that the
// turn tile forgives falls two tiles on. The allowances are read from the death rules.
TEST_P(TurnTimingTableTest, TheWordMatchesWhetherAndWhyTheRunnerFalls) {
    const TimingCase& c = GetParam();
    harness.LoadRun(c.stage);
    const Tile& turn = ActionTile(c.stage, c.order);
    const float tolerance = TapJudge::TurnTolerance(turn);
    // The first tile laid another way ends the leg the turn's offset is judged on.
    const Tile* legEnd = turn.Next;
    while (legEnd != nullptr && legEnd->Direction == turn.Direction) legEnd = legEnd->Next;

    // The direction before the turn, and which coordinate carries the along-track distance.
    const glm::vec2 before = turn.Prev->Direction;
    const int axis = before.x != 0.0f ? 0 : 1;
    const float along = OffsetAt(c.where, tolerance, turn.Position[axis], before[axis]);
    ASSERT_TRUE(TapAt(turn, along));

    const TapJudgement& judged = TapFeedback::LastJudgement();
    EXPECT_EQ(judged.tileId, turn.Id);
    EXPECT_EQ(judged.timing, c.timing) << "offset " << judged.offset << " of " << tolerance;
    EXPECT_EQ(judged.fatal, c.falls);
    EXPECT_EQ(FeedbackScriptValue("last_tap"), std::string(TapTimingName(c.timing)));
    // A perfect tap adds to a run of them (the autopilot's earlier taps may have started it).
    if (c.timing == TapTiming::Perfect)
        EXPECT_NE(FeedbackScriptValue("tap_streak"), std::string("0"));
    else
        EXPECT_EQ(FeedbackScriptValue("tap_streak"), std::string("0"));

    PlayOnUntil(legEnd);
    EXPECT_EQ(harness.GetPlayer().IsDead().Value(), c.falls);
    const FallReport fall = TapFeedback::LastFall().Value();
    if (c.falls) {
        EXPECT_EQ(fall.reason, c.reason);
        EXPECT_EQ(fall.tileId, turn.Id);
    } else {
        EXPECT_EQ(fall.reason, FallReason::None);
    }
}

constexpr TapTiming P = TapTiming::Perfect;
constexpr TapTiming E = TapTiming::Early;
constexpr TapTiming L = TapTiming::Late;
constexpr FallReason Early = FallReason::TooEarly;
constexpr FallReason Late = FallReason::TooLate;
constexpr FallReason None = FallReason::None;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Places, TurnTimingTableTest,
    ::testing::Values(
        TimingCase{"RightBeyondEarlyEdge", 13, 7, Where::BeyondEarlyEdge, E, true, Early},
        TimingCase{"RightOnEarlyEdge", 13, 7, Where::OnEarlyEdge, E, false, None},
        TimingCase{"RightOutsidePerfectEarly", 13, 7, Where::OutsidePerfectEarly, E, false, None},
        TimingCase{"RightOnPerfectEarlyEdge", 13, 7, Where::OnPerfectEarlyEdge, P, false, None},
        TimingCase{"RightCentre", 13, 7, Where::Centre, P, false, None},
        TimingCase{"RightOnPerfectLateEdge", 13, 7, Where::OnPerfectLateEdge, P, false, None},
        TimingCase{"RightOutsidePerfectLate", 13, 7, Where::OutsidePerfectLate, L, false, None},
        TimingCase{"RightOnLateEdge", 13, 7, Where::OnLateEdge, L, false, None},
        TimingCase{"RightBeyondLateEdge", 13, 7, Where::BeyondLateEdge, L, true, Late},
        TimingCase{"LeftBeyondEarlyEdge", 13, 10, Where::BeyondEarlyEdge, E, true, Early},
        TimingCase{"LeftOnEarlyEdge", 13, 10, Where::OnEarlyEdge, E, false, None},
        TimingCase{"LeftOnPerfectEarlyEdge", 13, 10, Where::OnPerfectEarlyEdge, P, false, None},
        TimingCase{"LeftOutsidePerfectLate", 13, 10, Where::OutsidePerfectLate, L, false, None},
        TimingCase{"LeftOnLateEdge", 13, 10, Where::OnLateEdge, L, false, None},
        TimingCase{"LeftBeyondLateEdge", 13, 10, Where::BeyondLateEdge, L, true, Late},
        TimingCase{"NarrowLegBeyondEarlyEdge", 18, 7, Where::BeyondEarlyEdge, E, true, Early},
        TimingCase{"NarrowLegOnEarlyEdge", 18, 7, Where::OnEarlyEdge, E, false, None},
        TimingCase{"NarrowLegCentre", 18, 7, Where::Centre, P, false, None},
        TimingCase{"NarrowLegOnLateEdge", 18, 7, Where::OnLateEdge, L, false, None},
        TimingCase{"NarrowLegBeyondLateEdge", 18, 7, Where::BeyondLateEdge, L, true, Late}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

// The narrow tile, not the turn tile, sets the allowance of stage 18's first turn.
TEST_F(TapTimingTest, ATurnIntoANarrowLegIsAllowedOnlyTheNarrowTilesWidth) {
    harness.LoadRun(18);
    const Tile& turn = ActionTile(18, 7);
    const Tile& narrow = ActionTile(18, 9);
    ASSERT_EQ(narrow.Type, TileType::Narrow);
    EXPECT_EQ(TapJudge::TurnTolerance(turn), GameOverChecker::Tolerance(narrow));
    EXPECT_LT(GameOverChecker::Tolerance(narrow), GameOverChecker::Tolerance(turn));
}

// Stage 7 ("----*-^ ^ ...") jumps on tile 7 over the gap 8. A jump's landing is judged on the frame it
// comes down, so the word cannot foresee every early fall; what holds is that a perfect or late jump
// never falls and that every fall after a jump is the early one it was called.
TEST_F(TapTimingTest, APerfectOrLateJumpNeverFallsAndEveryFallAfterAJumpWasCalledEarly) {
    constexpr int Stage = 7;
    harness.LoadRun(Stage);
    const float tolerance = GameOverChecker::Tolerance(ActionTile(Stage, 7));
    const float perfect = TapJudge::PerfectShare * tolerance;
    int falls = 0;
    int perfects = 0;
    // From a tile and a half before the centre to just short of the gap, every few hundredths.
    for (float along = -1.5f * tolerance * 2.0f; along < 0.95f * tolerance; along += 0.04f) {
        SCOPED_TRACE(along);
        harness.LoadRun(Stage);
        const Tile& jump = ActionTile(Stage, 7);
        ASSERT_TRUE(TapAt(jump, along));
        const TapJudgement judged = TapFeedback::LastJudgement();
        ASSERT_TRUE(judged.jump);
        EXPECT_EQ(judged.tileId, jump.Id);
        EXPECT_EQ(judged.timing, std::fabs(along) <= perfect ? P : (along < 0.0f ? E : L));
        PlayOnUntil(&ActionTile(Stage, 9));
        if (!harness.GetPlayer().IsDead().Value()) {
            perfects += judged.timing == P;
            continue;
        }
        ++falls;
        EXPECT_EQ(judged.timing, E);
        EXPECT_EQ(TapFeedback::LastFall().Value().reason, FallReason::TooEarly);
        EXPECT_EQ(TapFeedback::LastFall().Value().tileId, jump.Id);
    }
    EXPECT_GT(falls, 0) << "the table never reached a jump too early to clear the gap";
    EXPECT_GT(perfects, 0);
}

// No tap at all: a turn run past is too late, a jump never made is missed; each marks its tile.
TEST_F(TapTimingTest, AMissedTurnIsTooLateAndAMissedJumpIsMissed) {
    struct Missed {
        int stage;
        int order;
        FallReason reason;
    };
    for (const Missed& m : {Missed{13, 7, FallReason::TooLate}, Missed{7, 7, FallReason::MissedJump}}) {
        SCOPED_TRACE(m.stage);
        harness.LoadRun(m.stage);
        Autopilot pilot;
        pilot.FailAtTile(TileIDDecoder::LevelToId(m.stage) + m.order);
        for (int frame = 0; frame < 60 * 30 && !harness.GetPlayer().IsDead().Value(); ++frame)
            StepWithAutopilot(harness, pilot);
        ASSERT_TRUE(harness.GetPlayer().IsDead().Value());
        EXPECT_EQ(TapFeedback::LastFall().Value().reason, m.reason);
        EXPECT_EQ(TapFeedback::LastFall().Value().tileId, TileIDDecoder::LevelToId(m.stage) + m.order);
        EXPECT_EQ(FallReasonText(m.reason),
                  std::string(m.reason == FallReason::TooLate ? "Too late" : "Missed the jump"));
    }
}

// Perfect taps in a row count up; the first imperfect one ends the run of them.
TEST_F(TapTimingTest, TheStreakCountsPerfectTapsInARowAndAnImperfectOneEndsIt) {
    harness.LoadRun(13);
    ASSERT_TRUE(TapAt(ActionTile(13, 7), 0.0f));
    ASSERT_TRUE(TapAt(ActionTile(13, 10), 0.0f));
    EXPECT_EQ(TapFeedback::Streak().Value(), 2);
    const Tile& third = ActionTile(13, 13);
    ASSERT_TRUE(TapAt(third, -0.5f * TapJudge::TurnTolerance(third)));
    EXPECT_EQ(TapFeedback::LastTap().Value(), TapTiming::Early);
    EXPECT_EQ(TapFeedback::Streak().Value(), 0);
}

}  // namespace
}  // namespace brindle
