/*
 * Runs one table of reentrancy cases against both Subject and StaticEvent, through adapters with
 * the same Subscribe, Emit and Destroy. In each case B changes the source in the middle of the
 * first notification, and the combined log of A, B and C is compared after a second one. Two
 * further tests cover callback lifetime: destroying a subject frees the callbacks it holds, and
 * freeing one callback may itself dispose another subscription.
 */
#include "engine/rx/subject.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/static_event.h"

namespace brindle::rx {
namespace {

// Adapters so the same reentrancy table runs over both kinds of callback list owners.
struct SubjectSource {
    std::unique_ptr<Subject<int>> source = std::make_unique<Subject<int>>();
    Subscription Subscribe(std::function<void(int)> f) { return source->Subscribe(std::move(f)); }
    void Emit(int v) {
        // The null test lets the second Emit of the table run after a case has destroyed the
        // source.
        if (source) source->OnNext(v);
    }
    void Destroy() { source.reset(); }
};

struct StaticEventSource {
    std::unique_ptr<StaticEvent<int>> source = std::make_unique<StaticEvent<int>>();
    Subscription Subscribe(std::function<void(int)> f) { return source->Subscribe(std::move(f)); }
    void Emit(int v) {
        if (source) source->Invoke(v);
    }
    void Destroy() { source.reset(); }
};

// Three subscribers A, B, C log "<name><value>". B runs the case's action on its first call, in the
// middle of the first notification; then a second notification follows.
template <typename Source>
struct Reentrancy {
    Source source;
    std::vector<std::string> log;
    std::array<Subscription, 3> handles;
    Subscription extra;
    bool acted = false;

    // The callback writes to the log through this, so the Reentrancy object must stay in place
    // while its callbacks exist.
    std::function<void(int)> Logger(std::string name) {
        return [this, name](int v) { log.push_back(name + std::to_string(v)); };
    }
};

template <typename Source>
struct ReentrancyCase {
    std::string name;
    std::function<void(Reentrancy<Source>&)> action;
    std::vector<std::string> expected;
};

template <typename Source>
std::vector<ReentrancyCase<Source>> ReentrancyCases() {
    using R = Reentrancy<Source>;
    // In "emits again", B1 is followed by a complete inner pass with 9, and then the outer pass
    // resumes with C1, so C hears 9 before 1. In "disposes a later subscriber", C is dropped
    // before its turn, so even C1 is missing.
    return {
        {"disposes itself", [](R& r) { r.handles[1].Dispose(); }, {"A1", "B1", "C1", "A2", "C2"}},
        {"disposes a later subscriber", [](R& r) { r.handles[2].Dispose(); }, {"A1", "B1", "A2", "B2"}},
        {"disposes an earlier subscriber",
         [](R& r) { r.handles[0].Dispose(); },
         {"A1", "B1", "C1", "B2", "C2"}},
        {"subscribes a new one",
         [](R& r) { r.extra = r.source.Subscribe(r.Logger("D")); },
         {"A1", "B1", "C1", "A2", "B2", "C2", "D2"}},
        {"subscribes and disposes the new one",
         [](R& r) {
             r.extra = r.source.Subscribe(r.Logger("D"));
             r.extra.Dispose();
         },
         {"A1", "B1", "C1", "A2", "B2", "C2"}},
        {"emits again",
         [](R& r) { r.source.Emit(9); },
         {"A1", "B1", "A9", "B9", "C9", "C1", "A2", "B2", "C2"}},
        {"disposes everything",
         [](R& r) {
             for (Subscription& h : r.handles) h.Dispose();
         },
         {"A1", "B1"}},
        {"destroys the source", [](R& r) { r.source.Destroy(); }, {"A1", "B1"}},
    };
}

template <typename Source>
void RunReentrancyTable() {
    for (const ReentrancyCase<Source>& c : ReentrancyCases<Source>()) {
        SCOPED_TRACE(c.name);
        Reentrancy<Source> r;
        r.handles[0] = r.source.Subscribe(r.Logger("A"));
        r.handles[1] = r.source.Subscribe([&r, &c, b = r.Logger("B")](int v) {
            // Logging comes before the action, so B1 precedes everything the action causes.
            b(v);
            if (!r.acted) {
                // Set before the action runs, because "emits again" re-enters this callback before
                // the action returns and would otherwise recurse without end.
                r.acted = true;
                c.action(r);
            }
        });
        r.handles[2] = r.source.Subscribe(r.Logger("C"));
        r.source.Emit(1);
        r.source.Emit(2);
        EXPECT_EQ(r.log, c.expected);
    }
}

TEST(SubjectTest, ReentrantSubscribersLeaveTheNotificationInProgressAlone) {
    RunReentrancyTable<SubjectSource>();
}

TEST(StaticEventTest, ReentrantSubscribersLeaveTheNotificationInProgressAlone) {
    RunReentrancyTable<StaticEventSource>();
}

TEST(SubjectTest, DestroyingTheSubjectEndsItsViewsAndReleasesCallbacks) {
    auto subject = std::make_unique<Subject<int>>();
    Observable<int> view = subject->AsObservable();
    auto captured = std::make_shared<int>(0);
    Subscription handle = view.Subscribe([captured](int) {});
    // One reference is the local variable, the other the copy inside the stored callback.
    EXPECT_EQ(captured.use_count(), 2);
    subject.reset();
    EXPECT_EQ(captured.use_count(), 1);  // the callback is gone even though the view survives
    EXPECT_FALSE(view.Subscribe([](int) {}).IsActive());
    handle.Dispose();
}

TEST(SubjectTest, DisposingDuringCompactionFromADestroyedCallbackIsSafe) {
    // B's callback owns the handle of C; dropping B's callback after the notification disposes C
    // while the list is tidying up.
    Subject<int> subject;
    std::vector<std::string> log;
    auto handleC = std::make_shared<Subscription>();
    // The shared handle is still empty here and receives C in the next statement, which makes the
    // notification order B, C, A.
    Subscription handleB = subject.Subscribe([&log, owned = handleC](int) { log.push_back("B"); });
    *handleC = subject.Subscribe([&log](int) { log.push_back("C"); });
    Subscription handleA = subject.Subscribe([&](int) {
        log.push_back("A");
        // In the first pass B and C have already run when A disposes B. Freeing B's callback drops
        // the last reference to C's handle, which ends C as well. The second pass reaches A alone,
        // so the log is B, C, A, A and one subscriber is left.
        handleB.Dispose();
    });
    handleC.reset();  // only B's callback holds C now
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"B", "C", "A", "A"}));
    EXPECT_EQ(subject.SubscriberCount(), 1u);
}

}  // namespace
}  // namespace brindle::rx
