/*
 * Runs a clock through short tables of frames and checks its totals and the last frame's deltas.
 * Each case starts from a fresh clock, and each frame sets the time scale and the rate before
 * advancing, so both apply to that same frame. Game time is expected to grow by delta times scale
 * times rate, real time by the delta alone.
 */
#include "engine/core/clock.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace brindle::core {
namespace {

TEST(ClockTest, ScaledAndRealTimeOverFrames) {
    struct Frame {
        float timeScale;  // set before the frame
        float delta;
        float rate = 1.0f;  // set before the frame
    };
    struct Case {
        std::string name;
        std::vector<Frame> frames;
        double time;
        double realTime;
        float lastDelta;
        float lastUnscaledDelta;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In "slowed, stopped and going on slowed" game time gains 0.5 * 0.75 = 0.375, then 0, then
    // 0.375, which makes 0.75.
    const std::vector<Case> cases = {
        {"unscaled", {{1, 0.5f}, {1, 0.25f}}, 0.75, 0.75, 0.25f, 0.25f},
        {"half speed", {{0.5f, 0.5f}, {0.5f, 0.5f}}, 0.5, 1.0, 0.25f, 0.5f},
        {"paused game time", {{1, 0.5f}, {0, 0.5f}}, 0.5, 1.0, 0.0f, 0.5f},
        {"negative scale is a pause", {{-2, 0.5f}}, 0.0, 0.5, 0.0f, 0.5f},
        {"bad deltas count as nothing", {{1, -1.0f}, {1, nan}, {1, 0.5f}}, 0.5, 0.5, 0.5f, 0.5f},
        // A stop and its restart leave the rate as it was.
        {"slowed, stopped and going on slowed",
         {{1, 0.5f, 0.75f}, {0, 0.5f, 0.75f}, {1, 0.5f, 0.75f}},
         0.75,
         1.5,
         0.375f,
         0.5f},
        {"slowed at half speed", {{0.5f, 1.0f, 0.5f}}, 0.25, 1.0, 0.25f, 1.0f},
        {"a rate outside (0, 1] is full speed",
         {{1, 0.5f, 2.0f}, {1, 0.5f, 0.0f}, {1, 0.5f, nan}},
         1.5,
         1.5,
         0.5f,
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clock clock;
        for (const Frame& f : c.frames) {
            clock.SetTimeScale(f.timeScale);
            clock.SetRate(f.rate);
            clock.Advance(f.delta);
        }
        EXPECT_DOUBLE_EQ(clock.Time(), c.time);
        EXPECT_DOUBLE_EQ(clock.RealTime(), c.realTime);
        EXPECT_FLOAT_EQ(clock.DeltaTime(), c.lastDelta);
        EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), c.lastUnscaledDelta);
        // Paused frames and frames with a bad delta count too: "bad deltas count as nothing"
        // expects 3.
        EXPECT_EQ(clock.FrameCount(), static_cast<std::int64_t>(c.frames.size()));
    }
}

}  // namespace
}  // namespace brindle::core
