/*
 * Drives per-frame callbacks by hand, advancing a clock and then ticking the routine runner, and
 * checks which callbacks run and what delta they receive. Advance comes before Tick, so a callback
 * sees the delta of the frame that has just begun. A callback stays scheduled while it returns
 * true, and ends when it returns false, its handle is disposed or the whole runner is stopped. The
 * update streams are driven by Publish calls instead and need no Tick.
 */
#include "engine/core/frame_routines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindle::core {
namespace {

constexpr float Step = 1.0f / 60.0f;

struct RoutinesFixture {
    // Must stay declared before routines, which is initialised from it.
    Clock clock;
    FrameRoutines routines{clock};
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(Step);
            routines.Tick();
        }
    }
};

TEST(FrameRoutinesTest, RunsEveryFrameWithItsDomainsDeltaUntilItEnds) {
    RoutinesFixture f;
    f.clock.SetTimeScale(0.5f);
    std::vector<float> game, real;
    rx::Subscription g = f.routines.Start(TimeDomain::Game, [&](float dt) {
        game.push_back(dt);
        // Returns false on the third call, so this routine sees three of the five frames.
        return game.size() < 3;
    });
    rx::Subscription r = f.routines.Start(TimeDomain::Real, [&](float dt) {
        real.push_back(dt);
        return true;
    });
    f.Frames(5);
    // Scaling by 0.5 is exact in binary floating point, so the deltas can be compared with ==.
    EXPECT_EQ(game, (std::vector<float>(3, Step * 0.5f)));
    EXPECT_EQ(real, (std::vector<float>(5, Step)));
    EXPECT_FALSE(g.IsActive());
    EXPECT_EQ(f.routines.RunningCount(), 1u);
    r.Dispose();
    f.Frames(1);
    EXPECT_EQ(real.size(), 5u);
    EXPECT_EQ(f.routines.RunningCount(), 0u);
}

TEST(FrameRoutinesTest, ReentrantStartsAndStops) {
    struct Case {
        std::string name;
        // Runs inside routine A on its first frame; B runs after A in start order.
        std::function<void(FrameRoutines&, rx::Subscription& self, rx::Subscription& b, rx::Subscription& c)>
            action;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"stops itself", [](auto&, auto& self, auto&, auto&) { self.Dispose(); }, {"A1", "B1", "B2"}},
        {"stops a later routine", [](auto&, auto&, auto& b, auto&) { b.Dispose(); }, {"A1", "A2"}},
        {"starts one, which waits for the next frame",
         [](FrameRoutines& r, auto&, auto&, rx::Subscription& c) {
             c = r.Start(TimeDomain::Game, [](float) { return true; });
         },
         {"A1", "B1", "A2", "B2"}},
        {"stops all", [](FrameRoutines& r, auto&, auto&, auto&) { r.StopAll(); }, {"A1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutinesFixture f;
        std::vector<std::string> log;
        rx::Subscription a, b, extra;
        // Doubles as the loop variable and the log label: both routines capture it by reference,
        // so a run in the second frame appends A2 or B2.
        int frame = 0;
        bool acted = false;
        a = f.routines.Start(TimeDomain::Game, [&](float) {
            log.push_back("A" + std::to_string(frame));
            // Limits the action to A's first run; otherwise the case that starts a routine would
            // start another in frame 2.
            if (!acted) {
                acted = true;
                c.action(f.routines, a, b, extra);
            }
            return true;
        });
        b = f.routines.Start(TimeDomain::Game, [&](float) {
            log.push_back("B" + std::to_string(frame));
            return true;
        });
        for (frame = 1; frame <= 2; ++frame) {
            f.clock.Advance(Step);
            f.routines.Tick();
        }
        EXPECT_EQ(log, c.expected);
    }
}

TEST(FrameRoutinesTest, UpdateStreamsCarryTheScaledDelta) {
    RoutinesFixture f;
    f.clock.SetTimeScale(2.0f);
    f.clock.Advance(Step);
    std::vector<float> update, late;
    rx::Subscription u = f.routines.EveryUpdate().Subscribe([&](float dt) { update.push_back(dt); });
    // Take(1) ends the stream after one value, so the second PublishLateUpdate leaves late with a
    // single entry.
    rx::Subscription l =
        f.routines.EveryLateUpdate().Take(1).Subscribe([&](float dt) { late.push_back(dt); });
    f.routines.PublishUpdate();
    f.routines.PublishLateUpdate();
    f.routines.PublishLateUpdate();
    EXPECT_EQ(update, std::vector<float>{Step * 2.0f});
    EXPECT_EQ(late, std::vector<float>{Step * 2.0f});
}

}  // namespace
}  // namespace brindle::core
