/*
 * Checks the stream operators by pushing values through a Subject or ReactiveProperty and
 * recording what a subscriber receives. One table covers the simple operators over the values 1 to
 * 5; separate tests cover state per subscription, the release of upstream subscriptions and
 * combining two streams. SubscriberCount on the source shows whether a chain is still attached to
 * it. Delayed values run on a hand-driven scheduler, so time moves when a test calls Advance and
 * no real waiting takes place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/callback_list.h"
#include "engine/rx/observable.h"
#include "engine/rx/reactive_property.h"
#include "engine/rx/subject.h"

namespace brindle::rx {
namespace {

// Chains end in text so that operators with different result types, such as the pairs from
// Pairwise, fit into one table.
struct OperatorCase {
    std::string name;
    // Builds the chain under test and renders what it emits as text.
    std::function<Observable<std::string>(Observable<int>)> chain;
    std::vector<std::string> expected;
};

std::string Text(int v) {
    return std::to_string(v);
}
Observable<std::string> AsText(Observable<int> o) {
    return o.Select(Text);
}

TEST(OperatorTest, OperatorsOverOneSequence) {
    // In the combined case, Where lets 2, 3, 4, 5 through, Skip drops the 2 and Take ends after 3
    // and 4. Swapping operators would change the result, so the order in the chain counts.
    const std::vector<OperatorCase> cases = {
        {"Where", [](auto o) { return AsText(o.Where([](int v) { return v % 2 == 0; })); }, {"2", "4"}},
        {"Select",
         [](auto o) { return o.Select([](int v) { return Text(v * 10); }); },
         {"10", "20", "30", "40", "50"}},
        {"Skip", [](auto o) { return AsText(o.Skip(3)); }, {"4", "5"}},
        {"Skip none", [](auto o) { return AsText(o.Skip(0)); }, {"1", "2", "3", "4", "5"}},
        {"Skip all", [](auto o) { return AsText(o.Skip(9)); }, {}},
        {"Take", [](auto o) { return AsText(o.Take(2)); }, {"1", "2"}},
        {"Take none", [](auto o) { return AsText(o.Take(0)); }, {}},
        {"Take more than there is", [](auto o) { return AsText(o.Take(9)); }, {"1", "2", "3", "4", "5"}},
        {"First", [](auto o) { return AsText(o.First()); }, {"1"}},
        {"Pairwise",
         [](auto o) {
             // The first value has no predecessor and emits nothing, so five inputs give four
             // pairs.
             return o.Pairwise().Select(
                 [](const std::pair<int, int>& p) { return Text(p.first) + "-" + Text(p.second); });
         },
         {"1-2", "2-3", "3-4", "4-5"}},
        {"Where, Skip, Take",
         [](auto o) { return AsText(o.Where([](int v) { return v > 1; }).Skip(1).Take(2)); },
         {"3", "4"}},
        {"first value over a bound",
         [](auto o) { return AsText(o.Where([](int v) { return v > 3; }).First()); },
         {"4"}},
    };
    for (const OperatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new subject per case keeps subscribers of earlier cases out. Subscribing has to come
        // before the pushes, because a Subject does not replay past values.
        Subject<int> subject;
        std::vector<std::string> seen;
        Subscription s =
            c.chain(subject.AsObservable()).Subscribe([&](const std::string& v) { seen.push_back(v); });
        for (int v = 1; v <= 5; ++v) subject.OnNext(v);
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(OperatorTest, EachSubscriptionOfAChainHasItsOwnState) {
    Subject<int> subject;
    Observable<int> skipped = subject.AsObservable().Skip(1);
    std::vector<int> early, late;
    Subscription e = skipped.Subscribe([&](int v) { early.push_back(v); });
    subject.OnNext(1);
    // This subscription starts its own Skip count, so it drops 2 and sees 3. A counter shared
    // through the Observable would already be used up and let 2 through.
    Subscription l = skipped.Subscribe([&](int v) { late.push_back(v); });
    subject.OnNext(2);
    subject.OnNext(3);
    EXPECT_EQ(early, (std::vector<int>{2, 3}));
    EXPECT_EQ(late, std::vector<int>{3});
}

TEST(OperatorTest, ChainsSubscribeUpstreamOnlyWhileSubscribed) {
    Subject<int> subject;
    Observable<int> chain =
        subject.AsObservable().Where([](int) { return true; }).Select([](int v) { return v; });
    // Building a chain just describes it; the source gains a subscriber when Subscribe is called
    // on the end of the chain.
    EXPECT_EQ(subject.SubscriberCount(), 0u);
    Subscription s = chain.Subscribe([](int) {});
    EXPECT_EQ(subject.SubscriberCount(), 1u);
    s.Dispose();
    EXPECT_EQ(subject.SubscriberCount(), 0u);
}

TEST(OperatorTest, TakeReleasesItsUpstreamOnceDone) {
    Subject<int> subject;
    Subscription s = subject.AsObservable().Take(2).Subscribe([](int) {});
    subject.OnNext(1);
    EXPECT_EQ(subject.SubscriberCount(), 1u);
    subject.OnNext(2);
    // Take lets go while the subject is still delivering the second value, without s being
    // disposed, so the subject has to cope with a subscriber leaving during OnNext.
    EXPECT_EQ(subject.SubscriberCount(), 0u);
}

TEST(OperatorTest, FirstOnAPropertyTakesTheCurrentValueAndLetsGo) {
    ReactiveProperty<int> property(7);
    std::vector<int> seen;
    // The property emits its current value during Subscribe, so First is already done before the
    // upstream subscription has been returned to it. It must still release that subscription, and
    // the later 8 must not arrive.
    Subscription s = property.AsObservable().First().Subscribe([&](int v) { seen.push_back(v); });
    property.SetValue(8);
    EXPECT_EQ(seen, std::vector<int>{7});
    EXPECT_EQ(property.SubscriberCount(), 0u);
}

TEST(OperatorTest, CombineLatestWaitsForBothThenFollowsEither) {
    Subject<int> numbers;
    ReactiveProperty<std::string> label("x");
    Subject<int> late;
    std::vector<std::string> seen;
    Subscription s =
        CombineLatest(numbers.AsObservable(), label.AsObservable(), [](int n, const std::string& l) {
            return l + std::to_string(n);
        }).Subscribe([&](const std::string& v) { seen.push_back(v); });
    // The label has a value from the start but numbers has none, so nothing can be combined yet.
    // After that, a change on either side emits with the other side's latest value: x1, y1, y2.
    EXPECT_TRUE(seen.empty());
    numbers.OnNext(1);
    label.SetValue("y");
    numbers.OnNext(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"x1", "y1", "y2"}));

    s.Dispose();
    EXPECT_EQ(numbers.SubscriberCount(), 0u);
    EXPECT_EQ(label.SubscriberCount(), 0u);
}

// A scheduler driven by hand: Advance(t) runs what is due by then, in due order.
class ManualScheduler : public IScheduler {
public:
    Subscription Schedule(double seconds, std::function<void()> action) override {
        // The id is raised before it is stored, so 0 is not given out, and the subscription below
        // uses the same id to find its item.
        _queue->items.push_back({_queue->now + seconds, ++_queue->lastId, std::move(action)});
        // The subscription holds the queue weakly, so it does not keep the queue alive once the
        // scheduler is gone.
        return Subscription(std::weak_ptr<detail::SlotOwner>(_queue), _queue->lastId);
    }
    void Advance(double seconds) {
        // The clock jumps to its end time before anything runs. An action that schedules more work
        // therefore counts from that end time, not from the moment it was itself due.
        _queue->now += seconds;
        for (;;) {
            auto& items = _queue->items;
            auto due = std::min_element(items.begin(), items.end(), [](const Item& a, const Item& b) {
                // Equal due times fall back to the id, so actions run in the order they were
                // scheduled.
                return a.due < b.due || (a.due == b.due && a.id < b.id);
            });
            if (due == items.end() || due->due > _queue->now) return;
            // The action is moved out and its item erased before the call, because the action may
            // schedule or cancel work, which changes the vector and invalidates due.
            std::function<void()> action = std::move(due->action);
            items.erase(due);
            action();
        }
    }
    std::size_t Pending() const { return _queue->items.size(); }

private:
    struct Item {
        double due;
        std::uint64_t id;
        std::function<void()> action;
    };
    struct Queue final : detail::SlotOwner {
        void Remove(std::uint64_t id) override {
            // An id that has already run or been cancelled matches nothing, so removing it again
            // has no effect.
            std::erase_if(items, [id](const Item& i) { return i.id == id; });
        }
        bool Contains(std::uint64_t id) const override {
            return std::any_of(items.begin(), items.end(), [id](const Item& i) { return i.id == id; });
        }
        std::vector<Item> items;
        double now = 0;
        std::uint64_t lastId = 0;
    };
    std::shared_ptr<Queue> _queue = std::make_shared<Queue>();
};

TEST(OperatorTest, DelayShiftsEveryValueAndDisposingCancelsTheWaitingOnes) {
    ManualScheduler scheduler;
    Subject<int> subject;
    std::vector<int> seen;
    Subscription s =
        subject.AsObservable().Delay(1.0, scheduler).Subscribe([&](int v) { seen.push_back(v); });
    subject.OnNext(1);
    scheduler.Advance(0.5);
    subject.OnNext(2);
    // The clock is at 0.9 now. The first value is due at 1.0 and the second, pushed at 0.5, at
    // 1.5, so the next 0.1 releases just the first.
    scheduler.Advance(0.4);
    EXPECT_TRUE(seen.empty());
    scheduler.Advance(0.1);
    EXPECT_EQ(seen, std::vector<int>{1});

    subject.OnNext(3);
    s.Dispose();
    // Values 2 and 3 were both still waiting; Dispose must take them out of the queue as well as
    // detach from the subject.
    EXPECT_EQ(scheduler.Pending(), 0u);
    scheduler.Advance(5.0);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(subject.SubscriberCount(), 0u);
}

TEST(OperatorTest, DelayedFirstValueOverABound) {
    // "the 12th start collects one second later": Where, First and Delay together.
    ManualScheduler scheduler;
    ReactiveProperty<int> count(0);
    int collected = 0;
    Subscription s = count.AsObservable()
                         .Where([](int v) { return v > 11; })
                         .First()
                         .Delay(1.0, scheduler)
                         .Subscribe([&](int) { ++collected; });
    // The values are set at time 0. Where holds back 0 to 11, 12 passes, and First then ignores 13
    // and 14, so one action waits for 1.0. First letting go of the property at 12 must not cancel
    // that waiting action.
    for (int i = 1; i <= 14; ++i) count.SetValue(i);
    scheduler.Advance(0.99);
    EXPECT_EQ(collected, 0);
    // The clock moves from 0.99 to 1.01, just past the due time.
    scheduler.Advance(0.02);
    EXPECT_EQ(collected, 1);
    scheduler.Advance(10);
    EXPECT_EQ(collected, 1);
}

}  // namespace
}  // namespace brindle::rx
