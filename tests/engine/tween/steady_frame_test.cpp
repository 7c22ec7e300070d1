// Steady play must not touch the heap: its frames are counted for allocations.
#include <gtest/gtest.h>

#include "tests/engine/tween/tween_test_support.h"
#include "tests/support/allocation_counter.h"

namespace brindle::tween {
namespace {

using namespace testing_support;

// Gives every frame some component work: Update moves the transform and counts, then LateUpdate
// turns it by that count.
class Spinner : public scene::Component {
public:
    int updates = 0;

protected:
    void Update() override {
        ++updates;
        GetTransform().Translate({0.01f, 0, 0});
    }
    void LateUpdate() override { GetTransform().SetLocalEulerAngles({0, 0, static_cast<float>(updates)}); }
};

class SteadyFrame : public TweenFixture {};

TEST_F(SteadyFrame, ComponentsTasksAndTweensTickWithoutAllocating) {
    std::vector<Spinner*> spinners;
    // Sized up front because the tweens below keep pointers to its elements; growing it would
    // leave them dangling.
    std::vector<float> values(50, 0.0f);
    for (int i = 0; i < 50; ++i) {
        scene::GameObject& o = object.AddChild("Spinner");
        spinners.push_back(&o.AddComponent<Spinner>());
        tweens.LocalMoveY(o.GetTransform(), 10.0f, 100.0f).SetLoops(-1, LoopType::Yoyo);
        float* v = &values[static_cast<std::size_t>(i)];
        tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 3.0f).SetLoops(-1);
    }
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.Scale(transform, 2.0f, 0.5f))
        .AppendCallback([] {})
        .Append(tweens.Scale(transform, 1.0f, 0.5f));
    // A loop takes 60 frames, so the counted frames include the callback and the jump back to the
    // start as well as plain playing.
    seq.SetLoops(-1);
    ShakeSettings shake;
    tweens.ShakePosition(transform, 1000.0f, shake);
    int wakes = 0;
    // The coroutine reaches wakes through this closure each time it resumes, so the lambda must be
    // a named local that outlives the task, not a temporary.
    auto waiter = [&]() -> scene::Task {
        for (;;) {
            co_await scene::WaitSeconds(core::TimeDomain::Game, 0.1);
            ++wakes;
        }
    };
    spinners.front()->StartTask(waiter());
    Frames(5);  // first frames start components and fill pools

    // Counting starts only after the setup and the warm-up frames, whose allocations are allowed.
    test_support::CountAllocations counter;
    Frames(120);
    EXPECT_EQ(counter.Count(), 0u) << counter.FirstAllocation();
    // 5 warm-up frames and 120 counted ones.
    EXPECT_EQ(spinners.back()->updates, 125);
    // 125 frames are about 2.08 s, room for roughly 20 waits of 0.1 s; asking for more than 10
    // leaves slack for rounding to frames while proving the task kept running.
    EXPECT_GT(wakes, 10);
    EXPECT_TRUE(seq.IsActive());
}

}  // namespace
}  // namespace brindle::tween
