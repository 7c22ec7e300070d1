/*
 * Runs the frame loop in fixed steps and checks the order of work inside a frame, the clock that
 * callbacks see, and that a scripted session repeats exactly. The scripted run mixes game-time and
 * real-time timers with a routine that changes the time scale, and writes a trace stamped with
 * frame and game time. Comparing traces from two loops, and from one loop after a reset, exposes
 * state that leaks between runs or an order that is not fixed.
 */
#include "engine/core/frame_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brindle::core {
namespace {

TEST(FrameLoopTest, PhasesRunInFrameOrder) {
    FrameLoop loop;
    std::vector<std::string> log;
    rx::Lifetime hooks;
    // Registered out of order on purpose: the phase decides, not the registration.
    const std::vector<std::pair<FramePhase, std::string>> phases = {
        {FramePhase::Render, "render"}, {FramePhase::LateUpdate, "late"}, {FramePhase::Timers, "tweens"},
        {FramePhase::Update, "update"}, {FramePhase::Start, "start"},     {FramePhase::Physics, "physics"},
        {FramePhase::Input, "input"},
    };
    for (const auto& [phase, name] : phases) {
        // name is a structured binding, so it is copied into the capture by an initialiser; the
        // hook also outlives the loop variable.
        loop.AddHook(phase, [&log, name = name](const Clock&) { log.push_back(name); }).AddTo(hooks);
    }
    loop.GetRoutines().EveryUpdate().Subscribe([&](float) { log.push_back("every update"); }).AddTo(hooks);
    loop.GetRoutines()
        .EveryLateUpdate()
        .Subscribe([&](float) { log.push_back("every late update"); })
        .AddTo(hooks);
    // The delay is shorter than one step, so the timer is due in the first frame.
    rx::Subscription timer = loop.GetTimers().After(TimeDomain::Game, 0.001, [&] { log.push_back("timer"); });
    rx::Subscription routine = loop.GetRoutines().Start(TimeDomain::Game, [&](float) {
        log.push_back("routine");
        return false;
    });

    loop.RunFrame(FixedStepDriver::Step);
    // Within the Timers phase, due timers come first, then routines, then hooks. The subscribers
    // to EveryUpdate and EveryLateUpdate follow the hooks of their phases.
    EXPECT_EQ(log, (std::vector<std::string>{"input", "physics", "start", "update", "every update", "timer",
                                             "routine", "tweens", "late", "every late update", "render"}));
    log.clear();
    hooks.Dispose();
    loop.RunFrame(FixedStepDriver::Step);
    // The hooks were disposed, the one-shot timer has fired and the routine ended itself by
    // returning false, so nothing is left to log.
    EXPECT_TRUE(log.empty());
}

TEST(FrameLoopTest, HooksSeeTheAdvancedClock) {
    FrameLoop loop;
    std::vector<std::int64_t> frames;
    rx::Subscription hook =
        loop.AddHook(FramePhase::Update, [&](const Clock& clock) { frames.push_back(clock.FrameCount()); });
    // The first frame reports 1, not 0: the clock moves on before the hooks run.
    FixedStepDriver(loop).Run(3);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST(FixedStepDriverTest, AdvancesBothClocksByTheStep) {
    FrameLoop loop;
    loop.GetClock().SetTimeScale(0.5f);
    FixedStepDriver driver(loop);
    driver.Run(120);
    // 120 steps of 1/60 s make 2 s of real time, and half of that in game time at scale 0.5.
    EXPECT_NEAR(loop.GetClock().RealTime(), 2.0, 1e-5);
    EXPECT_NEAR(loop.GetClock().Time(), 1.0, 1e-5);
    EXPECT_EQ(loop.GetClock().FrameCount(), 120);

    int frames = 0;
    EXPECT_TRUE(driver.RunUntil([&] { return ++frames == 5; }, 10));
    EXPECT_FALSE(driver.RunUntil([] { return false; }, 3));
    // RunUntil stops on the frame that makes the condition true, here the fifth, or gives up at
    // its limit: 120 + 5 + 3 = 128.
    EXPECT_EQ(loop.GetClock().FrameCount(), 128);
}

// A small scripted session: timers that schedule timers, a routine that changes the time scale and
// a repeating real-time timer. Two runs must produce the same trace, frame for frame.
std::vector<std::string> ScriptedRun(FrameLoop& loop) {
    std::vector<std::string> trace;
    rx::Lifetime lifetime;
    // The stamp uses game time even for real-time beats, so a pause shows up as a rising frame
    // number beside an unchanged time.
    auto stamp = [&loop](const std::string& what) {
        return what + "@" + std::to_string(loop.GetClock().FrameCount()) + ":" +
               std::to_string(loop.GetClock().Time());
    };
    // The function schedules itself by reference, with delays growing by 0.1 s of game time per
    // level. The loop runs only while this function is active, so the references are valid when
    // the timers fire.
    std::function<void(int)> chain = [&](int depth) {
        trace.push_back(stamp("chain" + std::to_string(depth)));
        if (depth < 5)
            loop.GetTimers()
                .After(TimeDomain::Game, 0.1 * depth, [&chain, depth] { chain(depth + 1); })
                .AddTo(lifetime);
    };
    loop.GetTimers().After(TimeDomain::Game, 0.35, [&] { chain(1); }).AddTo(lifetime);
    loop.GetTimers().Every(TimeDomain::Real, 0.2, [&] { trace.push_back(stamp("beat")); }).AddTo(lifetime);
    loop.GetRoutines()
        .Start(TimeDomain::Real,
               [&, elapsed = 0.0f](float dt) mutable {
                   elapsed += dt;
                   // The chain stands still during the pause. This routine counts real time; on
                   // game time, elapsed would stop growing and the pause would never end.
                   if (elapsed > 0.5f && elapsed < 1.0f) loop.GetClock().SetTimeScale(0.0f);
                   if (elapsed >= 1.0f) {
                       loop.GetClock().SetTimeScale(0.25f);
                       return false;
                   }
                   return true;
               })
        .AddTo(lifetime);
    FixedStepDriver(loop).Run(240);
    trace.push_back(stamp("end"));
    return trace;
}

TEST(FixedStepDriverTest, RunsAreDeterministic) {
    FrameLoop first;
    FrameLoop second;
    const std::vector<std::string> a = ScriptedRun(first);
    const std::vector<std::string> b = ScriptedRun(second);
    EXPECT_EQ(a, b);
    // Pinned start: real-time beats every 0.2 s, the chain from 0.35 s of game time on.
    ASSERT_GT(a.size(), 4u);
    // At 60 steps per second, 0.2 s is frame 12 and 0.35 s is frame 21; the next chain step, 0.1 s
    // later, is frame 27.
    EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 4),
              (std::vector<std::string>{"beat@12:0.200000", "chain1@21:0.350000", "beat@24:0.400000",
                                        "chain2@27:0.450000"}));

    // The same loop after Reset replays the session too.
    first.Reset();
    // The first run left the loop at frame 240 with a time scale of 0.25, so Reset has to restore
    // the clock and its scale for the stamps to match.
    EXPECT_EQ(ScriptedRun(first), a);
}

}  // namespace
}  // namespace brindle::core
