/*
 * Checks how a UIElementGroup moves its progress between 0 and 1 and tells its subscribers. TurnOn
 * and TurnOff make the first step inside the call and leave the rest to a routine that steps once
 * a frame, on real time. The tests step frames and compare the progress with the expected share of
 * the transition, or use Record to collect the values sent. A new subscriber is sent the current
 * progress at once, so a recorded list begins with that greeting.
 */
#include <gmock/gmock.h>

#include <limits>
#include <utility>

#include "tests/support/allocation_counter.h"
#include "tests/ui/ui_fixture.h"

namespace pelago::ui {
namespace {

using brindle::ui_testing::UiFixture;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::FloatEq;

TEST_F(UiFixture, GroupStartsAtItsSceneStateButIsNotOnBeforeACall) {
    UIElementGroup& off = MakeGroup(false);
    UIElementGroup& on = MakeGroup(true);
    EXPECT_EQ(off.Progress(), 0.0f);
    EXPECT_EQ(on.Progress(), 1.0f);
    // IsOn tells which way the group was last turned, not where its progress stands, so it is
    // false even at progress 1.
    EXPECT_FALSE(on.IsOn());
}

TEST_F(UiFixture, WritingTheProgressAlwaysNotifies) {
    UIElementGroup& group = MakeGroup();
    Record(group);
    group.SetProgress(0.0f);
    group.SetProgress(0.0f);
    // The first value is the greeting. The other two come from the writes, though neither changed
    // the progress.
    EXPECT_THAT(recorded, ElementsAre(0.0f, 0.0f, 0.0f));
}

struct SweepCase {
    const char* name;
    float timeScale;
};

class FullSweep : public UiFixture, public ::testing::WithParamInterface<SweepCase> {};

// 0.3 s is 18 frames; the call itself makes the first step with the last frame's delta.
TEST_P(FullSweep, TurnOnTakesTheTransitionTimeOfRealTime) {
    UIElementGroup& group = MakeGroup();
    Frames(1);
    loop.GetClock().SetTimeScale(GetParam().timeScale);
    // The call below steps with the last frame's delta, so one frame has to pass at the new time
    // scale first.
    Frames(1);
    group.TurnOn(0.3f);
    EXPECT_TRUE(group.IsOn());
    EXPECT_NEAR(group.Progress(), 1.0f / 18.0f, 1e-4f);
    // With the step from the call this makes 9 of 18, or 0.5. Eight more make 17, still short of
    // 1, and the next one arrives.
    Frames(8);
    EXPECT_NEAR(group.Progress(), 0.5f, 1e-4f);
    Frames(8);
    EXPECT_LT(group.Progress(), 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(group.Progress(), 1.0f);
    // The routine may outlast the arrival by a moment, so the end of the transition is checked a
    // little later than the progress.
    Frames(2);
    EXPECT_FALSE(group.IsTransitioning());
    EXPECT_FLOAT_EQ(group.Progress(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FullSweep,
                         ::testing::Values(SweepCase{"normal time", 1.0f}, SweepCase{"paused", 0.0f}),
                         [](const ::testing::TestParamInfo<SweepCase>& param) {
                             // Test name suffixes may hold only letters, digits and underscores,
                             // so a case name with a space in it would not do.
                             return param.param.timeScale == 0.0f ? "Paused" : "Running";
                         });

// Turns a group on from its first Update, before the frame's routines run.
class TurnOnInUpdate : public brindle::scene::Component {
public:
    explicit TurnOnInUpdate(UIElementGroup& group) : _group(group) {}

protected:
    void Update() override {
        // exchange sets the flag and returns its old value, so only the first Update turns the
        // group on.
        if (!std::exchange(_done, true)) _group.TurnOn(0.3f);
    }

private:
    UIElementGroup& _group;
    bool _done = false;
};

// The call steps during Update, and the routine must not step again later in the same frame: the
// progress is 1/18 after it, not 2/18.
TEST_F(UiFixture, TurnOnDuringUpdateStepsOnceInThatFrame) {
    UIElementGroup& group = MakeGroup();
    Frames(1);
    root.AddComponent<TurnOnInUpdate>(group);
    Frames(1);
    EXPECT_NEAR(group.Progress(), 1.0f / 18.0f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(group.Progress(), 2.0f / 18.0f, 1e-4f);
}

TEST_F(UiFixture, ReversingHalfwayTakesHalfTheTime) {
    UIElementGroup& group = MakeGroup();
    Frames(1);
    group.TurnOn(0.3f);
    // One step in the call and 8 frames make 9 of 18.
    Frames(8);
    ASSERT_NEAR(group.Progress(), 0.5f, 1e-4f);
    group.TurnOff(0.3f);
    EXPECT_FALSE(group.IsOn());
    // 0.15 s is 9 frames, the first of them inside the call: no jump, straight back down.
    EXPECT_NEAR(group.Progress(), 0.5f - 0.5f / 9.0f, 1e-4f);
    // 8 of the 9 steps down are now done, which leaves about 0.056. The ninth reaches 0.
    Frames(7);
    EXPECT_GT(group.Progress(), 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(group.Progress(), 0.0f);
}

TEST_F(UiFixture, TurnOnWhenOnRepeatsTheTargetNowAndNextFrameOnly) {
    UIElementGroup& group = MakeGroup(true);
    Frames(1);
    Record(group);
    group.TurnOn(0.3f);
    // The greeting, then the write made inside the call. There is no distance to cover, so the 0.3
    // s are not waited out and only one more write follows.
    EXPECT_THAT(recorded, ElementsAre(1.0f, 1.0f));
    Frames(1);
    EXPECT_THAT(recorded, ElementsAre(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(group.IsTransitioning());
    Frames(3);
    EXPECT_EQ(recorded.size(), 3u);
}

TEST_F(UiFixture, FinishedTransitionWritesTheTargetAtLeastTwice) {
    UIElementGroup& group = MakeGroup();
    Frames(1);
    group.TurnOn(0.1f);
    // Recording starts after the call, so its first entry is the greeting with the progress of the
    // first step, 1/6.
    Record(group);
    Frames(10);
    // An ASSERT, because the slice below reads the last two entries and needs them to exist.
    ASSERT_GE(recorded.size(), 3u);
    EXPECT_THAT(std::vector<float>(recorded.end() - 2, recorded.end()), Each(FloatEq(1.0f)));
}

TEST_F(UiFixture, TurningTheGroupFromInsideItsOwnNotificationKeepsTheLastCall) {
    UIElementGroup& group = MakeGroup();
    Frames(1);
    bool turned = false;
    subscriptions.Add(group.Subscribe([&](float p) {
        // The greeting arrives with 0 and is passed over, so the turn happens inside TurnOn's
        // first step. The flag stops TurnOff's own notifications from coming back in here.
        if (p > 0.0f && !turned) {
            turned = true;
            group.TurnOff(0.3f);
        }
    }));
    group.TurnOn(0.3f);
    // The outer TurnOn is still finishing when TurnOff returns and must not overwrite the newer
    // direction.
    EXPECT_FALSE(group.IsOn());
    Frames(30);
    EXPECT_FLOAT_EQ(group.Progress(), 0.0f);
}

TEST_F(UiFixture, ZeroOrBrokenTimesSwitchAtOnce) {
    // NaN has its own case because every ordered comparison with it is false, so a test such as
    // time <= 0 would let it through.
    for (float time : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        UIElementGroup& group = MakeGroup();
        Frames(1);
        group.TurnOn(time);
        Frames(2);
        EXPECT_FLOAT_EQ(group.Progress(), 1.0f) << time;
        EXPECT_FALSE(group.IsTransitioning()) << time;
    }
}

TEST_F(UiFixture, NothingRunsOrAllocatesAtRestAndWhileMoving) {
    UIElementGroup& group = MakeGroup();
    Record(group);
    // Room for all the values up front, so that the recording itself does not allocate while the
    // counter runs.
    recorded.reserve(256);
    Frames(2);
    {
        brindle::test_support::CountAllocations counter;
        Frames(30);
        EXPECT_EQ(counter.Count(), 0u) << counter.FirstAllocation();
    }
    EXPECT_EQ(recorded.size(), 1u);  // the greeting only
    EXPECT_EQ(loop.GetRoutines().RunningCount(), 0u);

    group.TurnOn(0.5f);
    // Created after TurnOn, so only the frames in motion are counted and not the start. The
    // transition takes 30 frames, so it is still moving through all 20.
    brindle::test_support::CountAllocations counter;
    Frames(20);
    EXPECT_EQ(counter.Count(), 0u) << counter.FirstAllocation();
}

}  // namespace
}  // namespace pelago::ui
