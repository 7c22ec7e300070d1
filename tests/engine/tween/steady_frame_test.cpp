// Steady play must not touch the heap: this binary counts every allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/tween/tween_test_support.h"

// GCC pairs the inlined malloc/free of the replacements below with new/delete and warns wrongly.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace brindle::tween {
namespace {

using namespace testing_support;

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
    seq.SetLoops(-1);
    ShakeSettings shake;
    tweens.ShakePosition(transform, 1000.0f, shake);
    int wakes = 0;
    auto waiter = [&]() -> scene::Task {
        for (;;) {
            co_await scene::WaitSeconds(core::TimeDomain::Game, 0.1);
            ++wakes;
        }
    };
    spinners.front()->StartTask(waiter());
    Frames(5);  // first frames start components and fill pools

    const long before = g_allocations.load();
    Frames(120);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(spinners.back()->updates, 125);
    EXPECT_GT(wakes, 10);
    EXPECT_TRUE(seq.IsActive());
}

}  // namespace
}  // namespace brindle::tween
