/*
 * Checks coroutine tasks that wait on time, frames, predicates, streams, scene operations and
 * other tasks. Creating a task runs nothing; handing it to the scheduler runs it synchronously to
 * its first wait, and later a frame or an event resumes it. Task bodies push numbers into a shared
 * vector, and tests count the frames until those appear. Run leaves the handle with the test,
 * Start hands the task over, and StartOwned returns a subscription that ends it. The parked and
 * running counts show that nothing is left behind.
 */
#include "engine/scene/task.h"

#include <gmock/gmock.h>

#include "engine/rx/subject.h"
#include "tests/engine/scene/scene_test_support.h"

namespace brindle::scene {
namespace {

using testing::ElementsAre;
using namespace testing_support;

class Tasks : public SceneFixture {
protected:
    Scene& scene = manager.CreateScene("Test");
    std::vector<int> marks;

    // Frames run until the task has left `marks` at `count` entries, at most `limit`.
    int FramesUntil(std::size_t count, int limit = 600) {
        // Runs at least one frame even if the marks are already there, so the smallest result is
        // 1.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            // One frame may add several marks, so the count can jump past the one asked for.
            if (marks.size() >= count) return i;
        }
        return -1;
    }
};

// The domain and the seconds are copied into the coroutine, but the vector is only referred to and
// has to outlive the task.
Task WaitThenMark(core::TimeDomain domain, double seconds, std::vector<int>& marks) {
    marks.push_back(0);
    co_await WaitSeconds(domain, seconds);
    marks.push_back(1);
}

TEST_F(Tasks, SecondsOnBothClocksWithTimeScaleZero) {
    struct Case {
        core::TimeDomain domain;
        float timeScale;
        int expectedFrames;  // -1: never within the limit
    };
    // At 1/60 s a frame, 0.5 s takes 30 frames. At scale 0.5 the game clock gains 1/120 s a frame
    // and needs 60; at scale 0 it stands still, while the real clock still takes 30.
    const Case cases[] = {
        {core::TimeDomain::Game, 1.0f, 30}, {core::TimeDomain::Real, 1.0f, 30},
        {core::TimeDomain::Game, 0.5f, 60}, {core::TimeDomain::Game, 0.0f, -1},
        {core::TimeDomain::Real, 0.0f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "domain " << static_cast<int>(c.domain) << " scale " << c.timeScale);
        loop.Reset();
        loop.GetClock().SetTimeScale(c.timeScale);
        Frames(1);
        marks.clear();
        Task task = WaitThenMark(c.domain, 0.5, marks);
        manager.Tasks().Run(task);
        EXPECT_THAT(marks, ElementsAre(0));  // ran synchronously to its first wait
        EXPECT_EQ(FramesUntil(2, 120), c.expectedFrames);
    }
}

TEST_F(Tasks, FramesAndPredicatesAndNestedTasks) {
    bool flag = false;
    // A coroutine lambda keeps its captures in the closure, not in the coroutine, so the closure
    // is a named local that outlives the suspended task.
    auto child = [&]() -> Task {
        co_await WaitFrames(2);
        marks.push_back(2);
    };
    auto parent = [&]() -> Task {
        co_await WaitFrames(1);
        marks.push_back(1);
        co_await child();
        co_await WaitUntil([&] { return flag; });
        marks.push_back(3);
        co_await WaitUntil([] { return true; });  // already true: no frame passes
        marks.push_back(4);
    };
    Task task = parent();
    manager.Tasks().Run(task);
    EXPECT_EQ(FramesUntil(1), 1);
    // The child starts in the same frame that left mark 1, and its own two-frame wait counts from
    // there.
    EXPECT_EQ(FramesUntil(2), 2);
    Frames(5);
    EXPECT_EQ(marks.size(), 2u);
    flag = true;
    // A single frame brings both 3 and 4, because the second predicate is already true and does
    // not suspend.
    EXPECT_EQ(FramesUntil(4), 1);
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(manager.Tasks().ParkedCount(), 0u);
}

// The awaiting task goes on at once after a child that never waits, and from the child's end after
// one that does, through every level of a nest; many children in a row grow no stack.
TEST_F(Tasks, ChildTasksEndingAtOnceOrAfterAWaitResumeTheirAwaiter) {
    struct Nest {
        static Task Child(int depth, bool waits, std::vector<int>& marks) {
            if (depth > 0) {
                co_await Child(depth - 1, waits, marks);
            } else if (waits) {
                co_await WaitFrames(1);
            }
            // Pushed after the inner child has finished, so the deepest level marks first: 0, 1,
            // 2, 3.
            marks.push_back(depth);
        }
    };
    for (const bool waits : {false, true}) {
        SCOPED_TRACE(waits ? "the innermost child waits a frame" : "no child waits");
        marks.clear();
        auto parent = [&]() -> Task {
            co_await Nest::Child(3, waits, marks);
            for (int i = 0; i < 100000; ++i) co_await Nest::Child(0, false, marks);
            marks.push_back(-1);
        };
        Task task = parent();
        manager.Tasks().Run(task);
        // With no wait anywhere, Run alone has already carried the parent to its end; with one,
        // everything hangs on the innermost child until the next frame.
        if (waits) {
            EXPECT_TRUE(marks.empty());
            Frames(1);
        }
        // Four marks from the nest, 100000 from the loop and the final -1. An assertion, because
        // the lines below index into the vector.
        ASSERT_EQ(marks.size(), 100005u);
        EXPECT_THAT(std::vector<int>(marks.begin(), marks.begin() + 4), ElementsAre(0, 1, 2, 3));
        EXPECT_EQ(marks.back(), -1);
        EXPECT_TRUE(task.IsDone());
        EXPECT_EQ(manager.Tasks().ParkedCount(), 0u);
    }
}

TEST_F(Tasks, NextValueOfAStreamAndSceneOperations) {
    rx::Subject<int> numbers;
    manager.Register("Level", [](Scene& s) { s.CreateObject("Thing"); });
    int received = 0;
    bool loaded = false;
    auto body = [&]() -> Task {
        received = co_await NextValue(numbers.AsObservable());
        // Awaiting a scene operation yields whether it succeeded.
        loaded = co_await manager.LoadAdditive("Level");
        marks.push_back(1);
        co_await manager.Unload("Level");
        marks.push_back(2);
    };
    manager.Tasks().Start(body());
    // Start has already run the body to its first wait, so the subscription exists and 7 is
    // received inside this call. The wait takes one value and unsubscribes, so 8 reaches nobody.
    numbers.OnNext(7);
    numbers.OnNext(8);
    EXPECT_EQ(received, 7);
    EXPECT_EQ(numbers.SubscriberCount(), 0u);
    // The load was requested as soon as 7 arrived, and the next frame builds the scene and resumes
    // the task.
    EXPECT_EQ(FramesUntil(1), 1);
    EXPECT_TRUE(loaded);
    EXPECT_NE(manager.Find("Thing"), nullptr);
    EXPECT_EQ(FramesUntil(2), 1);
    EXPECT_EQ(manager.Find("Thing"), nullptr);
    EXPECT_EQ(manager.Tasks().RunningCount(), 0u);
}

TEST_F(Tasks, OwnerGoingAwayCancelsAtTheCurrentWait) {
    rx::Subject<int> numbers;
    GameObject& owner = scene.CreateObject("Owner");
    Recorder& r = owner.AddComponent<Recorder>(log);
    auto timed = [&]() -> Task {
        co_await WaitSeconds(core::TimeDomain::Real, 0.1);
        marks.push_back(1);
    };
    auto streamed = [&]() -> Task {
        co_await NextValue(numbers.AsObservable());
        marks.push_back(2);
    };
    auto operation = [&]() -> Task {
        co_await manager.Unload("Test");
        marks.push_back(3);
    };
    r.StartTask(timed());
    r.StartTask(streamed());
    // Runs up to its wait at once, so the unload of the owner's own scene is requested here.
    r.StartTask(operation());
    // Only the timed wait is parked with the scheduler; the stream and the scene operation are not
    // part of this count.
    EXPECT_EQ(manager.Tasks().ParkedCount(), 1u);
    owner.Destroy();
    Frames(1);  // the unload frees the owner, and so its tasks, before it completes
    numbers.OnNext(1);
    // Well past the 0.1 s, which is 6 frames, so a timed task that was still alive would have left
    // its mark.
    Frames(20);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(manager.Tasks().ParkedCount(), 0u);
    EXPECT_EQ(numbers.SubscriberCount(), 0u);
}

TEST_F(Tasks, OwnedTaskEndsWithItsHandleAndOutlivedHandlesAreInert) {
    auto body = [&]() -> Task {
        for (;;) {
            co_await WaitFrames(1);
            marks.push_back(1);
        }
    };
    rx::Lifetime owner;
    manager.Tasks().StartOwned(body()).AddTo(owner);
    Frames(3);
    owner.Dispose();
    Frames(3);
    EXPECT_EQ(marks.size(), 3u);
    EXPECT_EQ(manager.Tasks().RunningCount(), 0u);

    rx::Subscription outlived;
    {
        // A second scheduler sharing the loop's clock, destroyed at the end of the block while its
        // task is still waiting.
        TaskScheduler scheduler(&loop.GetClock());
        outlived = scheduler.StartOwned(body());
        EXPECT_TRUE(outlived.IsActive());
    }
    EXPECT_FALSE(outlived.IsActive());
    // Disposing a handle whose scheduler has gone is expected to do nothing.
    outlived.Dispose();
}

TEST_F(Tasks, CancelledTaskCanBeDestroyedBeforeItStarts) {
    auto body = [&]() -> Task {
        marks.push_back(1);
        // Makes the lambda a coroutine; without it the body would be an ordinary function that
        // returns no Task.
        co_return;
    };
    { Task never = body(); }
    Task done = body();
    manager.Tasks().Run(done);
    // The one mark comes from the second task. The first was destroyed without being run, so its
    // body never began.
    EXPECT_THAT(marks, ElementsAre(1));
    EXPECT_TRUE(done.IsDone());
}

}  // namespace
}  // namespace brindle::scene
