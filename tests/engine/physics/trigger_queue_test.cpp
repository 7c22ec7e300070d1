/*
 * Checks the trigger queue by itself, with made-up collider ids and no physics world. Events are
 * recorded together with an epoch and delivered through two callbacks: the first sees a collider
 * id and the epoch and decides whether the event still goes out, the second receives it. The tests
 * fix the delivery order, the dropping of refused events, and what becomes of a record or a
 * delivery made from inside a callback.
 */
#include "engine/physics/trigger_queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace brindle::physics {
namespace {

using ::testing::ElementsAre;

ColliderId Id(std::uint32_t index) {
    return {index, 1};
}

TriggerEvent Event(TriggerPhase phase, std::uint32_t self, std::uint32_t other) {
    TriggerEvent e;
    e.Phase = phase;
    e.Self = Id(self);
    e.Other = Id(other);
    e.SelfUserData = self;
    e.OtherUserData = other;
    return e;
}

struct Delivered {
    TriggerPhase Phase;
    std::uint32_t Self;
    std::uint32_t Other;
    friend bool operator==(const Delivered&, const Delivered&) = default;
};

constexpr auto In = TriggerPhase::Enter;
constexpr auto Out = TriggerPhase::Exit;

std::vector<Delivered> DeliverAll(TriggerQueue& queue) {
    std::vector<Delivered> out;
    queue.DeliverAll([](ColliderId, std::uint32_t) { return true; },
                     [&](const TriggerEvent& e) {
                         out.push_back({e.Phase, e.Self.Index, e.Other.Index});
                     });
    return out;
}

TEST(TriggerQueue, SortsByPairAndKeepsRecordingOrderWithinAPair) {
    TriggerQueue queue(8);
    // Recorded in the order Box2D might report them: pairs shuffled, an exit of (2,5) before a
    // re-enter of the same pair.
    queue.Record(Event(In, 5, 2), 0);
    queue.Record(Event(In, 9, 1), 0);
    queue.Record(Event(Out, 2, 5), 0);
    queue.Record(Event(In, 1, 9), 0);
    queue.Record(Event(In, 2, 5), 0);
    queue.Record(Event(In, 1, 3), 0);

    // The sort key ignores direction: 9 <- 1 and 1 <- 9 both count as pair (1, 9), after (1, 3)
    // and before (2, 5), and stay in the order they were recorded.
    EXPECT_THAT(DeliverAll(queue),
                ElementsAre(Delivered{In, 1, 3}, Delivered{In, 9, 1}, Delivered{In, 1, 9},
                            Delivered{In, 5, 2}, Delivered{Out, 2, 5}, Delivered{In, 2, 5}));
    EXPECT_TRUE(DeliverAll(queue).empty());
}

TEST(TriggerQueue, SkipsReceiversThatAreNoLongerLive) {
    TriggerQueue queue(4);
    queue.Record(Event(In, 1, 2), 7);
    queue.Record(Event(In, 2, 1), 3);
    std::vector<std::uint32_t> receivers;
    // The epoch alone decides here: 7 passes for receiver 1, 3 fails for receiver 2.
    queue.DeliverAll([](ColliderId, std::uint32_t epoch) { return epoch == 7; },
                     [&](const TriggerEvent& e) { receivers.push_back(e.Self.Index); });
    EXPECT_THAT(receivers, ElementsAre(1u));
}

TEST(TriggerQueue, EventsRecordedDuringDeliveryWaitForTheNextDelivery) {
    TriggerQueue queue(4);
    queue.Record(Event(In, 1, 2), 0);
    std::vector<Delivered> first;
    // Starts as true so that only a refused nested delivery can satisfy the check below.
    bool nestedAccepted = true;
    queue.DeliverAll([](ColliderId, std::uint32_t) { return true; },
                     [&](const TriggerEvent& e) {
                         first.push_back({e.Phase, e.Self.Index, e.Other.Index});
                         queue.Record(Event(Out, 2, 1), 0);
                         nestedAccepted = queue.DeliverAll([](ColliderId, std::uint32_t) { return true; },
                                                           [](const TriggerEvent&) {});
                     });
    EXPECT_THAT(first, ElementsAre(Delivered{In, 1, 2}));
    EXPECT_FALSE(nestedAccepted);
    // The one event left is the exit recorded in the callback; the refused nested delivery did not
    // use it up.
    EXPECT_EQ(queue.PendingCount(), 1u);
    EXPECT_THAT(DeliverAll(queue), ElementsAre(Delivered{Out, 2, 1}));
}

}  // namespace
}  // namespace brindle::physics
