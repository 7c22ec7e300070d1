/*
 * Sends screen taps to a TapController and watches both the recorded player actions and the static
 * OnTap stream. A tap takes the head off the shared TapQueue and performs it, unless the player is
 * dead or on a start tile. The last tests add a TapCleaner, which reacts to changes of the
 * player's tile by dropping taps that lie behind it. SetUp puts the runner on tile 1010, so the
 * queued taps all start out ahead.
 */
#include "track/tap_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/track/input/track_input_fixture.h"
#include "track/tap_cleaner.h"
#include "track/tap_queue.h"
#include "track/tile_manager.h"

namespace brindle {
namespace {

using testing::RecordingPlayer;
using testing::TapEvents;
using Action = RecordingPlayer::Action;
using Ids = std::vector<int>;

class TapControllerTest : public testing::TrackInputTest {
protected:
    void SetUp() override {
        TrackInputTest::SetUp();
        Level::SetCurrentLevel(1);
        _onTap = TapController::OnTap().Subscribe([this](Tap* const& tap) { _performed.push_back(tap); });
        _player.tile.SetValue(&TileManager::Get(1010, TileType::Normal, {0.0f, 0.0f}, {0.0f, 1.0f}));
    }

    RecordingPlayer _player;
    TapController _controller{_player};
    std::vector<Tap*> _performed;
    // Declared last and so destroyed first, while the _performed vector its callback writes to
    // still exists.
    rx::Subscription _onTap;
};

TEST_F(TapControllerTest, AScreenTapWithAnEmptyQueueDoesNothing) {
    _controller.Tap();
    EXPECT_TRUE(_player.actions.empty());
    EXPECT_TRUE(_performed.empty());
}

TEST_F(TapControllerTest, PerformsTheHeadAtOnceWhereverTheRunnerIs) {
    Tap& left = TapQueue::LeftTap(1012);
    Tap& jump = TapQueue::JumpTap(1015);
    Tap& right = TapQueue::RightTap(1020);
    for (Tap* tap : {&left, &jump, &right}) TapQueue::Enqueue(*tap);
    TapEvents leftEvents(left);

    // The runner is still on 1010: the queue does not wait for tile 1012.
    _controller.Tap();
    EXPECT_EQ(_player.actions, (std::vector<Action>{Action::Left}));
    EXPECT_EQ(leftEvents.clearedCount, 1);
    EXPECT_EQ(TapQueue::Head().Value(), &jump);

    // These three taps take the jump, then the right turn, then meet an empty queue, which adds no
    // action.
    _controller.Tap();
    _controller.Tap();
    _controller.Tap();  // queue empty by now
    EXPECT_EQ(_player.actions, (std::vector<Action>{Action::Left, Action::Jump, Action::Right}));
    // Only the jump records a tile id, that of its own tap and not the 1010 the runner stands on.
    EXPECT_EQ(_player.jumpedFor, (Ids{1015}));
    EXPECT_EQ(_performed, (std::vector<Tap*>{&left, &jump, &right}));
}

TEST_F(TapControllerTest, IgnoresScreenTapsWhileDeadOrOnAStartTile) {
    struct Case {
        const char* name;
        bool dead;
        bool onStart;
    };
    const std::vector<Case> cases = {
        {"dead", true, false}, {"start tile", false, true}, {"both", true, true}};
    Tap& head = TapQueue::JumpTap(1012);
    // Queued once for all three cases, so a case that wrongly consumed it would also fail the ones
    // after.
    TapQueue::Enqueue(head);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _player.dead.SetValue(c.dead);
        _player.onStart = c.onStart;

        _controller.Tap();

        EXPECT_EQ(TapQueue::Head().Value(), &head);
        EXPECT_TRUE(_player.actions.empty());
        EXPECT_TRUE(_performed.empty());
    }
}

TEST_F(TapControllerTest, CleanerDropsTheTapsTheRunnerHasRunPast) {
    TapCleaner cleaner(_player);
    const std::vector<Tap*> taps = EnqueueJumps({1012, 1014, 1020});
    TapEvents first(*taps[0]);
    TapEvents second(*taps[1]);

    _player.tile.SetValue(&TileManager::Get(1012, TileType::Normal, {0.0f, 2.0f}, {0.0f, 1.0f}));
    // Standing on a tap's own tile does not count as past it, so 1012 stays.
    EXPECT_EQ(MainQueueIds(), (Ids{1012, 1014, 1020}));

    // Two taps passed in one step: both leave the head, once each.
    _player.tile.SetValue(&TileManager::Get(1015, TileType::Normal, {0.0f, 5.0f}, {0.0f, 1.0f}));
    // 1012 and 1014 are below 1015 and go; 1020 is still ahead.
    EXPECT_EQ(MainQueueIds(), (Ids{1020}));
    EXPECT_EQ(first.clearedCount, 1);
    EXPECT_EQ(second.clearedCount, 1);

    // No tile under the runner cleans nothing.
    _player.tile.SetValue(nullptr);
    EXPECT_EQ(MainQueueIds(), (Ids{1020}));
}

TEST_F(TapControllerTest, CleanerStopsWithItsOwner) {
    EnqueueJumps({1012});
    { TapCleaner cleaner(_player); }
    // Tile 1013 is past the tap on 1012, so a cleaner still listening would have emptied the
    // queue.
    _player.tile.SetValue(&TileManager::Get(1013, TileType::Normal, {0.0f, 3.0f}, {0.0f, 1.0f}));
    EXPECT_EQ(MainQueueIds(), (Ids{1012}));
}

}  // namespace
}  // namespace brindle
