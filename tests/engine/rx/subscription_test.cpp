/*
 * Checks what a Subscription handle guarantees: destroying, disposing or overwriting it ends the
 * callback, while Detach gives up the handle and leaves the callback running. A table applies the
 * first two to a subject, a property, a static event and an operator chain. The last tests cover
 * Lifetime, a group that takes over handles through Add or AddTo and ends them together.
 */
#include "engine/rx/subscription.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/reactive_property.h"
#include "engine/rx/static_event.h"
#include "engine/rx/subject.h"

namespace brindle::rx {
namespace {

// One way of subscribing to some source and pushing a value through it.
struct SourceCase {
    std::string name;
    // Subscribes onEvent into handle and sets emit to a function that pushes one value through the
    // source. Both are filled in for the caller, so the test decides how long the handle lives.
    std::function<void(std::function<void()> onEvent, Subscription& handle, std::function<void()>& emit)>
        make;
};

// Keeps every source of the table alive for the test's duration.
struct Sources {
    Subject<int> subject;
    ReactiveProperty<int> property{0};
    StaticEvent<int> event;
};

std::vector<SourceCase> SourceCases(Sources& s) {
    return {
        {"Subject",
         [&s](auto onEvent, Subscription& handle, std::function<void()>& emit) {
             handle = s.subject.Subscribe([onEvent](int) { onEvent(); });
             emit = [&s] { s.subject.OnNext(1); };
         }},
        {"PropertyAfterGreeting",
         [&s](auto onEvent, Subscription& handle, std::function<void()>& emit) {
             handle = s.property.Subscribe([onEvent](int) { onEvent(); });
             // Adds 1 because setting an equal value would notify nobody.
             emit = [&s] { s.property.SetValue(s.property.Value() + 1); };
         }},
        {"StaticEvent",
         [&s](auto onEvent, Subscription& handle, std::function<void()>& emit) {
             handle = s.event.Subscribe([onEvent](int) { onEvent(); });
             emit = [&s] { s.event.Invoke(1); };
         }},
        {"OperatorChain",
         [&s](auto onEvent, Subscription& handle, std::function<void()>& emit) {
             // Where accepts every value and Skip(0) drops none, so the chain calls back as often
             // as the plain subject, but the handle has two operators to tear down.
             handle =
                 s.subject.AsObservable().Where([](int) { return true; }).Skip(0).Subscribe([onEvent](int) {
                     onEvent();
                 });
             emit = [&s] { s.subject.OnNext(1); };
         }},
    };
}

TEST(SubscriptionTest, NothingIsCalledBackAfterTheHandleIsGone) {
    Sources sources;
    for (const SourceCase& c : SourceCases(sources)) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        std::function<void()> emit;
        {
            Subscription handle;
            c.make([&calls] { ++calls; }, handle, emit);
            // The property has called back once already with its greeting, the other sources not
            // at all. Counting from here lets one check fit both: 1 becomes 2 for the property, 0
            // becomes 1 for the rest.
            const int greeted = calls;
            emit();
            EXPECT_EQ(calls, greeted + 1);
            calls = 0;
        }  // handle destroyed
        emit();
        EXPECT_EQ(calls, 0);

        Subscription disposed;
        c.make([&calls] { ++calls; }, disposed, emit);
        // Forgets the greeting that the property sent to this second subscription.
        calls = 0;
        disposed.Dispose();
        disposed.Dispose();  // a second Dispose is harmless
        emit();
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(disposed.IsActive());
    }
    // Ending a handle must remove its entry from the source, also through the operator chain, and
    // not merely silence the callback.
    EXPECT_EQ(sources.subject.SubscriberCount(), 0u);
    EXPECT_EQ(sources.property.SubscriberCount(), 0u);
    EXPECT_EQ(sources.event.SubscriberCount(), 0u);
}

TEST(SubscriptionTest, MoveAssignmentEndsTheOverwrittenSubscription) {
    Subject<int> subject;
    std::vector<std::string> log;
    Subscription a = subject.Subscribe([&](int) { log.push_back("a"); });
    Subscription b = subject.Subscribe([&](int) { log.push_back("b"); });
    // The subscription that a held ends here, so the next value logs b alone. Afterwards a
    // controls that callback and b is empty.
    a = std::move(b);
    subject.OnNext(1);
    EXPECT_EQ(log, std::vector<std::string>{"b"});
    EXPECT_FALSE(b.IsActive());  // NOLINT(bugprone-use-after-move): moved-from handles are empty
    EXPECT_TRUE(a.IsActive());
}

TEST(SubscriptionTest, HandleOutlivingItsSourceIsInert) {
    // Declared outside the block so that the handles outlive the subject and the property they
    // come from.
    Subscription fromSubject;
    Subscription fromProperty;
    Subscription fromChain;
    {
        Subject<int> subject;
        ReactiveProperty<int> property(1);
        fromSubject = subject.Subscribe([](int) {});
        fromProperty = property.Subscribe([](int) {});
        fromChain = subject.AsObservable().Take(3).Subscribe([](int) {});
        EXPECT_TRUE(fromSubject.IsActive());
    }
    EXPECT_FALSE(fromSubject.IsActive());
    EXPECT_FALSE(fromProperty.IsActive());
    fromSubject.Dispose();
    fromProperty.Dispose();
    fromChain.Dispose();
}

TEST(SubscriptionTest, DetachedSubscriptionKeepsRunning) {
    Subject<int> subject;
    int calls = 0;
    {
        Subscription handle = subject.AsObservable().Take(2).Subscribe([&](int) { ++calls; });
        // The handle is empty from here on, so leaving the block ends nothing. The chain ends
        // itself instead: Take(2) passes 0 and 1 and then lets go of the subject, so the value 2
        // is not counted.
        handle.Detach();
        EXPECT_FALSE(handle.IsActive());
    }
    for (int i = 0; i < 3; ++i) subject.OnNext(i);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(subject.SubscriberCount(), 0u);  // Take still released its upstream
}

TEST(LifetimeTest, DisposesEverySubscriptionAndStaysUsable) {
    Subject<int> subject;
    int calls = 0;
    Lifetime lifetime;
    // Without AddTo the temporary handle would be destroyed at the end of this statement and take
    // its subscription with it.
    subject.Subscribe([&](int) { ++calls; }).AddTo(lifetime);
    lifetime.Add(subject.AsObservable().Select([](int v) { return v; }).Subscribe([&](int) { ++calls; }));
    subject.OnNext(1);
    EXPECT_EQ(calls, 2);

    lifetime.Dispose();
    subject.OnNext(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(subject.SubscriberCount(), 0u);

    subject.Subscribe([&](int) { ++calls; }).AddTo(lifetime);
    {
        // The subscription moves along with the group, so 3 is still counted inside the block. It
        // ends with moved, although lifetime itself still exists.
        Lifetime moved = std::move(lifetime);
        subject.OnNext(3);
        EXPECT_EQ(calls, 3);
    }  // the group that received the subscriptions ends them
    subject.OnNext(4);
    EXPECT_EQ(calls, 3);
}

TEST(LifetimeTest, DropsSubscriptionsTheirSourcesEndedAsItGrows) {
    Lifetime lifetime;
    for (int i = 0; i < 100; ++i) {
        // The subject dies at the end of each pass, leaving a dead handle in the group. Adding has
        // to clear such handles out from time to time: 100 are added and fewer than 10 may remain.
        Subject<int> shortLived;
        shortLived.Subscribe([](int) {}).AddTo(lifetime);
    }
    EXPECT_LT(lifetime.Size(), 10u);
}

TEST(LifetimeTest, SubscriptionAddedWhileDisposingIsDisposedToo) {
    Subject<int> subject;
    int calls = 0;
    Lifetime lifetime;
    // The disposal of the first subscription adds another one to the same group.
    lifetime.Add(Subscription([&] { subject.Subscribe([&](int) { ++calls; }).AddTo(lifetime); }));
    lifetime.Dispose();
    subject.OnNext(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(lifetime.Size(), 0u);
}

}  // namespace
}  // namespace brindle::rx
