/*
 * Steps a clock in frames of a sixtieth of a second and checks when scheduled callbacks fire, in
 * which order, and how their handles behave. A test schedules on the game or real clock, then
 * advances the clock and ticks the timers; time scale affects the game clock alone. Log entries
 * carry the frame number at which a callback ran, so one comparison covers both order and timing.
 * Handles are kept in locals while a timer is pending, unless they are detached or given to a
 * lifetime group.
 */
#include "engine/core/timers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/subject.h"

namespace brindle::core {
namespace {

constexpr float Step = 1.0f / 60.0f;

struct TimersFixture {
    // Declared before timers because timers is initialised from it.
    Clock clock;
    Timers timers{clock};
    std::vector<std::string> log;

    Timers::Callback Logger(std::string name) {
        // The name is copied into the closure, while the frame count is read when the timer fires,
        // not when Logger is called. The captured this ties the callback to the fixture, which
        // must still exist when it runs.
        return [this, name] { log.push_back(name + "@" + std::to_string(clock.FrameCount())); };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(Step);
            timers.Tick();
        }
    }
};

TEST(TimersTest, BothClocksUnderTimeScales) {
    struct Case {
        std::string name;
        float timeScale;
        TimeDomain domain;
        double seconds;
        int frames;
        bool fired;
    };
    const std::vector<Case> cases = {
        {"game timer at normal speed", 1.0f, TimeDomain::Game, 0.5, 30, true},
        {"game timer one frame short", 1.0f, TimeDomain::Game, 0.5, 29, false},
        {"game timer paused", 0.0f, TimeDomain::Game, 0.5, 600, false},
        {"game timer at half speed", 0.5f, TimeDomain::Game, 0.5, 60, true},
        {"game timer at half speed, early", 0.5f, TimeDomain::Game, 0.5, 59, false},
        {"real timer paused game", 0.0f, TimeDomain::Real, 0.5, 30, true},
        {"real timer ignores slow motion", 0.5f, TimeDomain::Real, 0.5, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimersFixture f;
        f.clock.SetTimeScale(c.timeScale);
        bool fired = false;
        rx::Subscription handle = f.timers.After(c.domain, c.seconds, [&] { fired = true; });
        f.Frames(c.frames);
        EXPECT_EQ(fired, c.fired);
        // A one-shot handle is active exactly while its timer is pending, so it turns inactive by
        // firing, with no Dispose.
        EXPECT_EQ(handle.IsActive(), !c.fired);
    }
}

// The timers are scheduled out of due order, with two sharing 0.05 s, so neither pure insertion
// order nor an unstable sort by time would reliably give the expected log.
TEST(TimersTest, FiresInDueOrderWithTiesInSchedulingOrder) {
    TimersFixture f;
    std::vector<rx::Subscription> handles;
    handles.push_back(f.timers.After(TimeDomain::Game, 0.1, f.Logger("late")));
    handles.push_back(f.timers.After(TimeDomain::Game, 0.05, f.Logger("tie1")));
    handles.push_back(f.timers.After(TimeDomain::Game, 0.01, f.Logger("early")));
    handles.push_back(f.timers.After(TimeDomain::Game, 0.05, f.Logger("tie2")));
    f.clock.Advance(1.0f);  // one long frame: everything is due in the same tick
    f.timers.Tick();
    EXPECT_EQ(f.log, (std::vector<std::string>{"early@1", "tie1@1", "tie2@1", "late@1"}));
}

TEST(TimersTest, ZeroSecondTimersFireOnTheNextFrame) {
    TimersFixture f;
    rx::Subscription outer, inner;
    // The timer is scheduled after Advance but before Tick of the same frame. That Tick must leave
    // it alone, or a zero delay would mean "this frame" or "next frame" depending on who scheduled
    // it.
    f.clock.Advance(Step);  // frame 1: schedule as a component's Update would
    outer = f.timers.After(TimeDomain::Game, 0, [&] {
        f.log.push_back("outer@" + std::to_string(f.clock.FrameCount()));
        // Scheduled from inside a running tick, so it waits for frame 3. Firing it in the same
        // tick would let a callback that reschedules itself with zero delay loop forever.
        inner = f.timers.After(TimeDomain::Game, 0, f.Logger("inner"));
    });
    f.timers.Tick();
    EXPECT_TRUE(f.log.empty());
    f.Frames(2);
    EXPECT_EQ(f.log, (std::vector<std::string>{"outer@2", "inner@3"}));
}

TEST(TimersTest, ZeroSecondTimerFiresNextFrameEvenWhilePaused) {
    TimersFixture f;
    // Game time stays at 0 throughout, so a zero delay has to be satisfied by the frame change
    // rather than by elapsed game time.
    f.clock.SetTimeScale(0);
    rx::Subscription h = f.timers.After(TimeDomain::Game, 0, f.Logger("now"));
    f.Frames(1);
    EXPECT_EQ(f.log, std::vector<std::string>{"now@1"});
}

// The three delays, 0.001 to 0.003 s, are all shorter than one frame, so A, B and C fall due in
// frame 1 in that order, and A's callback acts while B and C are still waiting in the same tick.
TEST(TimersTest, CancellingDuringATick) {
    struct Case {
        std::string name;
        // Runs inside the first timer's callback; `handles` are A (running), B, C (all due now).
        std::function<void(TimersFixture&, std::vector<rx::Subscription>&)> action;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"cancel a later due timer", [](auto&, auto& h) { h[1].Dispose(); }, {"A@1", "C@1"}},
        {"cancel itself after firing", [](auto&, auto& h) { h[0].Dispose(); }, {"A@1", "B@1", "C@1"}},
        {"cancel everything", [](TimersFixture& f, auto&) { f.timers.CancelAll(); }, {"A@1"}},
        {"reuse the slot of a cancelled timer",
         [](TimersFixture& f, auto& h) {
             // B is cancelled first so that its slot is free for D. D must not inherit B's place
             // in the running tick: it has zero delay and therefore fires in frame 2.
             h[1].Dispose();
             h.push_back(f.timers.After(TimeDomain::Game, 0, f.Logger("D")));
         },
         {"A@1", "C@1", "D@2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimersFixture f;
        std::vector<rx::Subscription> handles;
        // Room for the fourth handle that one case adds from inside A's callback, so that push
        // does not reallocate the vector and move the handles in the middle of a tick.
        handles.reserve(8);
        handles.push_back(f.timers.After(TimeDomain::Game, 0.001, [&] {
            f.log.push_back("A@" + std::to_string(f.clock.FrameCount()));
            c.action(f, handles);
        }));
        handles.push_back(f.timers.After(TimeDomain::Game, 0.002, f.Logger("B")));
        handles.push_back(f.timers.After(TimeDomain::Game, 0.003, f.Logger("C")));
        f.Frames(3);
        EXPECT_EQ(f.log, c.expected);
        EXPECT_EQ(f.timers.PendingCount(), 0u);
    }
}

TEST(TimersTest, RepeatingTimerKeepsItsCadenceUntilCancelled) {
    TimersFixture f;
    int ticks = 0;
    rx::Subscription every = f.timers.Every(TimeDomain::Game, 0.25, [&] { ++ticks; });
    f.Frames(60);
    // 60 frames make one second, which holds four intervals of 0.25 s.
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(every.IsActive());
    every.Dispose();
    f.Frames(60);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(f.timers.PendingCount(), 0u);
}

TEST(TimersTest, RepeatingTimerCancelledFromItsOwnCallback) {
    TimersFixture f;
    int ticks = 0;
    // Declared ahead of the assignment; the callback reads it by reference, which works because it
    // first runs in a later Tick, after the handle has been stored.
    rx::Subscription every;
    every = f.timers.Every(TimeDomain::Real, 0, [&] {
        // Disposing inside the third run must also stop the timer from being scheduled again, so
        // the remaining frames leave ticks at 3.
        if (++ticks == 3) every.Dispose();
    });
    f.Frames(10);
    EXPECT_EQ(ticks, 3);
}

TEST(TimersTest, LaggingRepeatingTimerDoesNotHoldBackOthers) {
    TimersFixture f;
    int repeats = 0;
    bool oneShot = false;
    rx::Subscription every = f.timers.Every(TimeDomain::Game, 0.01, [&] { ++repeats; });
    rx::Subscription once = f.timers.After(TimeDomain::Game, 0.5, [&] { oneShot = true; });
    // One second passes in a single frame, leaving the repeating timer a hundred intervals behind.
    // It fires once per tick, and the one-shot due at 0.5 s still fires in that same tick.
    f.clock.Advance(1.0f);
    f.timers.Tick();
    EXPECT_EQ(repeats, 1);  // no burst of a hundred
    EXPECT_TRUE(oneShot);
}

TEST(TimersTest, HandlesOutlivingTheTimersAreInert) {
    rx::Subscription handle;
    bool fired = false;
    {
        TimersFixture f;
        handle = f.timers.After(TimeDomain::Game, 1, [&] { fired = true; });
    }
    // Destroying the timers drops the pending callback without running it and leaves the handle
    // inactive; Dispose on it afterwards does nothing.
    EXPECT_FALSE(handle.IsActive());
    handle.Dispose();
    EXPECT_FALSE(fired);
}

TEST(TimersTest, DetachedTimerStillFiresAndFiredTimersLeaveALifetime) {
    TimersFixture f;
    int fired = 0;
    // Detach gives up the handle without cancelling, so the timer fires though nothing holds on to
    // it.
    f.timers.After(TimeDomain::Game, 0.1, [&] { ++fired; }).Detach();
    rx::Lifetime group;
    for (int i = 0; i < 50; ++i) {
        f.timers.After(TimeDomain::Game, 0.05, [&] { ++fired; }).AddTo(group);
        // A 0.05 s timer needs three frames, so four let each one fire before the next is added to
        // the group. The 50 timers here and the detached one make 51.
        f.Frames(4);
    }
    EXPECT_EQ(fired, 51);
    EXPECT_LT(group.Size(), 10u);  // fired timers are pruned as the group grows
}

TEST(TimersTest, SchedulersFollowTheirClocks) {
    TimersFixture f;
    rx::Subject<int> subject;
    std::vector<std::string> seen;
    rx::Subscription game = subject.AsObservable().Delay(0.5, f.timers.GameScheduler()).Subscribe([&](int v) {
        seen.push_back("game" + std::to_string(v));
    });
    rx::Subscription real = subject.AsObservable().Delay(0.5, f.timers.RealScheduler()).Subscribe([&](int v) {
        seen.push_back("real" + std::to_string(v));
    });
    // The scale is set to zero before the value is sent, so the game-clock delay makes no progress
    // while the real one runs out. Back at scale 1, the waiting value needs its full 30 frames.
    f.clock.SetTimeScale(0);
    subject.OnNext(1);
    f.Frames(60);
    EXPECT_EQ(seen, std::vector<std::string>{"real1"});
    f.clock.SetTimeScale(1);
    f.Frames(30);
    EXPECT_EQ(seen, (std::vector<std::string>{"real1", "game1"}));
}

}  // namespace
}  // namespace brindle::core
