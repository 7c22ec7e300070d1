#include "track/tap_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "state/level.h"
#include "tests/support/allocation_counter.h"
#include "tests/track/input/track_input_fixture.h"

namespace brindle {
namespace {

using testing::TapEvents;
using TapQueueTest = testing::TrackInputTest;
using Ids = std::vector<int>;

TEST_F(TapQueueTest, TapsOfTheCurrentLevelQueueInOrderBehindTheHead) {
    std::vector<Tap*> heads;
    rx::Subscription watch = TapQueue::Head().Subscribe([&](Tap* const& tap) { heads.push_back(tap); });

    const std::vector<Tap*> taps = EnqueueJumps({6, 10, 13});

    EXPECT_TRUE(TapQueue::Any());
    EXPECT_EQ(MainQueueIds(), (Ids{6, 10, 13}));
    // Greeted with none; only the first tap changes the head.
    EXPECT_EQ(heads, (std::vector<Tap*>{nullptr, taps[0]}));
}

TEST_F(TapQueueTest, DequeueClearsTheHeadOnceAndMovesTheNextUp) {
    const std::vector<Tap*> taps = EnqueueJumps({6, 10});
    TapEvents first(*taps[0]);

    EXPECT_EQ(TapQueue::Dequeue(), taps[0]);
    EXPECT_EQ(first.clearedCount, 1);
    EXPECT_EQ(first.removedCount, 0);
    EXPECT_EQ(TapQueue::Head().Value(), taps[1]);
    // Not pooled by the queue: its scene object gives it back later.
    EXPECT_FALSE(TapQueue::GetPool().IsWaiting(*taps[0]));

    EXPECT_EQ(TapQueue::Dequeue(), taps[1]);
    EXPECT_FALSE(TapQueue::Any());
    EXPECT_EQ(TapQueue::Dequeue(), nullptr);
}

TEST_F(TapQueueTest, TapsOfALaterLevelWaitUntilItBecomesCurrent) {
    Level::SetCurrentLevel(4);
    EnqueueJumps({4010, 5003, 5020, 6001});
    EXPECT_EQ(MainQueueIds(), (Ids{4010}));
    EXPECT_EQ(BufferIds(), (Ids{5003, 5020, 6001}));

    // The level-4 tap was performed meanwhile: level 5's first tap becomes the head.
    TapQueue::Dequeue();
    Level::SetCurrentLevel(5);
    EXPECT_EQ(MainQueueIds(), (Ids{5003, 5020}));
    EXPECT_EQ(BufferIds(), (Ids{6001}));

    // A level that is already current takes a new tap straight into the main queue.
    EnqueueJumps({5030});
    EXPECT_EQ(MainQueueIds(), (Ids{5003, 5020, 5030}));

    // Skipping ahead releases everything up to the new level.
    Level::SetCurrentLevel(7);
    EXPECT_EQ(MainQueueIds(), (Ids{5003, 5020, 5030, 6001}));
    EXPECT_TRUE(BufferIds().empty());
}

TEST_F(TapQueueTest, TheBufferStillFollowsTheLevelAfterItsRegistersWereMadeAnew) {
    Level::Reset();
    Level::SetCurrentLevel(4);
    EnqueueJumps({5003});
    EXPECT_EQ(BufferIds(), (Ids{5003}));

    Level::SetCurrentLevel(5);
    EXPECT_EQ(MainQueueIds(), (Ids{5003}));
}

TEST_F(TapQueueTest, CleanPreviousTapDropsOnlyTapsOfEarlierTiles) {
    struct Case {
        int steppedOn;
        Ids left;
        int clearedOfFirst;
    };
    const std::vector<Case> cases = {
        {1010, {1012, 1015}, 0},
        {1012, {1012, 1015}, 0},  // the tap of the very tile stepped on stays
        {1013, {1015}, 1},
        {1016, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steppedOn);
        Level::SetCurrentLevel(1);
        const std::vector<Tap*> taps = EnqueueJumps({1012, 1015});
        TapEvents first(*taps[0]);

        TapQueue::CleanPreviousTap(c.steppedOn);

        EXPECT_EQ(MainQueueIds(), c.left);
        EXPECT_EQ(first.clearedCount, c.clearedOfFirst);
        TapQueue::Clear();
    }
}

TEST_F(TapQueueTest, ClearRemovesEveryTapOnceAndPoolsIt) {
    Level::SetCurrentLevel(2);
    const std::vector<Tap*> taps = EnqueueJumps({2005, 2009, 3004});
    std::vector<std::unique_ptr<TapEvents>> events;
    for (Tap* tap : taps) events.push_back(std::make_unique<TapEvents>(*tap));

    TapQueue::Clear();

    EXPECT_EQ(TapQueue::Head().Value(), nullptr);
    EXPECT_TRUE(TapQueue::Continuation().Empty());
    EXPECT_TRUE(TapQueue::GetBuffer().Queue().Empty());
    // Head and continuation leave the head first; the buffered tap never got there.
    const std::vector<int> cleared = {1, 1, 0};
    for (std::size_t i = 0; i < taps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i]->clearedCount, cleared[i]);
        EXPECT_EQ(events[i]->removedCount, 1);
        EXPECT_TRUE(TapQueue::GetPool().IsWaiting(*taps[i]));
    }
}

TEST_F(TapQueueTest, RemoveTapPoolsATapOnceAndTheNextPullReusesIt) {
    Tap* tap = EnqueueJumps({7})[0];
    TapEvents events(*tap);
    TapQueue::Dequeue();
    const std::size_t created = TapQueue::GetPool().Created();

    TapQueue::RemoveTap(tap);
    TapQueue::RemoveTap(tap);
    TapQueue::RemoveTap(nullptr);

    EXPECT_EQ(events.removedCount, 1);
    EXPECT_TRUE(TapQueue::GetPool().IsWaiting(*tap));

    // Drain the jump pool: the removed tap comes back, oldest first, with its new tile.
    bool reused = false;
    for (std::size_t i = 0; i <= created && !reused; ++i) {
        Tap& pulled = TapQueue::JumpTap(42);
        reused = &pulled == tap;
    }
    EXPECT_EQ(tap->TileId, 42);
    EXPECT_TRUE(reused);
    EXPECT_EQ(TapQueue::GetPool().Created(), created);
}

TEST_F(TapQueueTest, PoolTakesEachClassIntoItsOwnPoolAndRefusesOthers) {
    class ForeignTap final : public Tap {
    public:
        void HandleTap(IPlayer&) const override {}
    };
    ForeignTap foreign;
    brindle::LeftTap unpooled;

    Tap& left = TapQueue::LeftTap(3);
    Tap& right = TapQueue::RightTap(4);
    Tap& jump = TapQueue::JumpTap(5);
    EXPECT_NE(dynamic_cast<brindle::LeftTap*>(&left), nullptr);
    EXPECT_NE(dynamic_cast<brindle::RightTap*>(&right), nullptr);
    EXPECT_NE(dynamic_cast<brindle::JumpTap*>(&jump), nullptr);
    EXPECT_EQ(left.LinkedLevel(), 0);

    for (Tap* tap : {&left, &right, &jump}) TapQueue::RemoveTap(tap);
    EXPECT_TRUE(TapQueue::GetPool().IsWaiting(left));
    EXPECT_TRUE(TapQueue::GetPool().IsWaiting(right));
    EXPECT_TRUE(TapQueue::GetPool().IsWaiting(jump));

    const std::size_t waiting = TapQueue::GetPool().Count();
    TapQueue::RemoveTap(&foreign);
    TapQueue::RemoveTap(&unpooled);
    EXPECT_EQ(TapQueue::GetPool().Count(), waiting);
}

// Play draws its taps from the pool made at start-up: two stages of taps, all of one class, make
// nothing new.
TEST(TapQueuePool, TwoStagesOfTapsOfOneClassComeFromTheWarmPool) {
    using Pull = Tap& (*)(TapQueue::Pool&);
    const Pull pulls[] = {
        [](TapQueue::Pool& pool) -> Tap& { return pool.PullJump(); },
        [](TapQueue::Pool& pool) -> Tap& { return pool.PullLeft(); },
        [](TapQueue::Pool& pool) -> Tap& { return pool.PullRight(); },
    };
    for (std::size_t kind = 0; kind < std::size(pulls); ++kind) {
        SCOPED_TRACE(kind);
        TapQueue::Pool pool;
        const std::size_t created = pool.Created();
        std::vector<Tap*> taps;
        taps.reserve(TapQueue::Pool::WarmTaps);
        {
            test_support::CountAllocations scope;
            for (std::size_t i = 0; i < TapQueue::Pool::WarmTaps; ++i) taps.push_back(&pulls[kind](pool));
            EXPECT_EQ(scope.Count(), 0u) << scope.FirstAllocation();
        }
        EXPECT_EQ(pool.Created(), created);
        // Handed back, every one is waiting again for the next stage.
        for (Tap* tap : taps) EXPECT_TRUE(pool.Push(tap));
        EXPECT_EQ(pool.Count(), created);
    }
}

}  // namespace
}  // namespace brindle
