#include "engine/core/frame_pacer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace brindle::core {
namespace {

// Plays a loop of frames against a simulated clock: each frame works for `work` seconds, and every
// sleep wakes `oversleep` seconds late, or is cut to whole milliseconds as a millisecond sleep is.
double SecondsFor(int frames, double work, double oversleep, bool wholeMilliseconds) {
    FramePacer pacer(60.0);
    double now = 100.0;
    const double start = now;
    for (int i = 0; i < frames; ++i) {
        now += work;
        double wait = pacer.WaitBefore(now);
        if (wholeMilliseconds) wait = static_cast<double>(static_cast<int>(wait * 1000.0)) / 1000.0;
        if (wait > 0.0) now += wait + oversleep;
    }
    return now - start;
}

TEST(FramePacerTest, HoldsTheRateWhateverTheSleepsDo) {
    struct Case {
        std::string name;
        double work;
        double oversleep;
        bool wholeMilliseconds;
    };
    const std::vector<Case> cases = {
        {"exact sleeps", 0.004, 0.0, false},
        {"sleeps cut to whole milliseconds", 0.004, 0.0, true},
        {"sleeps that wake late", 0.004, 0.0007, false},
        {"heavy frames", 0.015, 0.0003, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 600 frames at 60 a second: 10 s, give or take the last frame's rounding.
        EXPECT_NEAR(SecondsFor(600, c.work, c.oversleep, c.wholeMilliseconds), 10.0, 1.0 / 60.0);
    }
}

TEST(FramePacerTest, AFallBehindStartsANewGridInsteadOfRacing) {
    FramePacer pacer(60.0);
    EXPECT_NEAR(pacer.WaitBefore(0.0), 1.0 / 60.0, 1e-9);
    // A half-second stall: the next frame goes at once, and the one after waits a whole period
    // again rather than thirty frames being run back to back.
    EXPECT_EQ(pacer.WaitBefore(0.5), 0.0);
    EXPECT_NEAR(pacer.WaitBefore(0.5), 1.0 / 60.0, 1e-9);
}

TEST(FramePacerTest, ABadRateFallsBackTo60) {
    for (double fps : {0.0, -30.0, std::numeric_limits<double>::infinity()})
        EXPECT_DOUBLE_EQ(FramePacer(fps).Period(), 1.0 / 60.0);
}

}  // namespace
}  // namespace brindle::core
