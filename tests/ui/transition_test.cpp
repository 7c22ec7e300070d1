/*
 * Plays closing and opening wipes on a fixed-step loop and checks the mask's scale, the overlay's
 * visibility and the stream each wipe returns. Closing takes the mask from 1 to 0 and leaves the
 * overlay up; opening takes it back to 1 and then hides the overlay. The later tests start one
 * wipe while another runs or has just ended, where the order of hiding and showing decides the
 * result.
 */
#include "ui/transition.h"

#include <gmock/gmock.h>

#include "tests/ui/ui_fixture.h"

namespace brindle {
namespace {

class TransitionTest : public ui_testing::UiFixture {
protected:
    TransitionTest() {
        // The component sits on the root, so hiding the overlay does not switch it off too.
        transition.transitionObject = &overlay;
        transition.maskTransform = &mask.GetTransform();
        Frames(1);
    }

    scene::GameObject& overlay = root.AddChild("Overlay");
    scene::GameObject& mask = overlay.AddChild("Mask");
    Transition& transition = root.AddComponent<Transition>(tweens);

    float MaskScale() const { return mask.GetTransform().LocalScale().x; }

    // Subscribes a counter to the stream.
    rx::Subscription Count(const rx::Observable<rx::Unit>& stream, int& count) {
        // The counter is captured by reference, so it must outlive the subscription; the tests
        // declare it first.
        return stream.Subscribe([&count](const rx::Unit&) { ++count; });
    }
};

TEST_F(TransitionTest, OverlayStartsHidden) {
    EXPECT_FALSE(overlay.ActiveSelf());
}

TEST_F(TransitionTest, InClosesTheMaskOnceAndLeavesTheOverlayUp) {
    int done = 0;
    rx::Subscription s = Count(transition.PlayTransitionIn(), done);
    EXPECT_TRUE(overlay.ActiveSelf());
    EXPECT_EQ(MaskScale(), 1.0f);
    // The wipe lasts 21 frames. After 10, OutQuart gives 1 - (11/21)^4, about 0.92, so the scale
    // is near 0.08; the 12 frames below make 22, just past the end.
    Frames(10);  // about half of 0.35 s: OutQuart is well past half by then
    EXPECT_GT(MaskScale(), 0.0f);
    EXPECT_LT(MaskScale(), 0.2f);
    EXPECT_EQ(done, 0);
    Frames(12);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(MaskScale(), 0.0f);
    EXPECT_TRUE(overlay.ActiveSelf());
    Frames(30);
    EXPECT_EQ(done, 1);
}

TEST_F(TransitionTest, OutOpensTheMaskThenHidesTheOverlay) {
    rx::Subscription in = transition.PlayTransitionIn().Subscribe([](const rx::Unit&) {});
    Frames(30);
    int done = 0;
    rx::Subscription s = Count(transition.PlayTransitionOut(), done);
    EXPECT_EQ(MaskScale(), 0.0f);
    Frames(10);
    EXPECT_LT(MaskScale(), 0.2f);  // InQuart starts slowly
    EXPECT_TRUE(overlay.ActiveSelf());
    Frames(12);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(MaskScale(), 1.0f);
    EXPECT_FALSE(overlay.ActiveSelf());
}

TEST_F(TransitionTest, RunsOnGameTime) {
    int done = 0;
    rx::Subscription s = Count(transition.PlayTransitionIn(), done);
    loop.GetClock().SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(MaskScale(), 1.0f);
    loop.GetClock().SetTimeScale(1.0f);
    Frames(30);
    EXPECT_EQ(done, 1);
}

TEST_F(TransitionTest, LateSubscriberGetsNothing) {
    int early = 0;
    int late = 0;
    rx::Observable<rx::Unit> stream = transition.PlayTransitionIn();
    rx::Subscription a = Count(stream, early);
    Frames(30);
    // The wipe ended after 21 frames, so this subscription meets a finished stream and gets no
    // replay.
    rx::Subscription b = Count(stream, late);
    Frames(30);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
    EXPECT_FALSE(b.IsActive());
}

TEST_F(TransitionTest, NewWipeFinishesTheRunningOneFirst) {
    int closed = 0;
    int opened = 0;
    rx::Subscription a = Count(transition.PlayTransitionIn(), closed);
    Frames(5);
    // Five frames in, the mask is near 0.34. This call itself completes the closing, so the mask
    // jumps to 0 and the first stream fires before another frame runs.
    rx::Subscription b = Count(transition.PlayTransitionOut(), opened);
    EXPECT_EQ(closed, 1);  // its waiter is not left hanging
    EXPECT_EQ(MaskScale(), 0.0f);
    Frames(30);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(overlay.ActiveSelf());
}

// Back to the menu from game over and Play pressed at once: the closing wipe starts while the opening
// one runs, and must keep its overlay up (over the menu) until the next opening.
TEST_F(TransitionTest, ClosingWhileOpeningKeepsTheOverlayUp) {
    rx::Subscription in = transition.PlayTransitionIn().Subscribe([](const rx::Unit&) {});
    Frames(30);
    int opened = 0;
    int closed = 0;
    rx::Subscription out = Count(transition.PlayTransitionOut(), opened);
    Frames(5);
    // Finishing the opening hides the overlay, so the new wipe has to show it after that, not
    // before.
    rx::Subscription again = Count(transition.PlayTransitionIn(), closed);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(overlay.ActiveSelf());
    Frames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(MaskScale(), 0.0f);
    EXPECT_TRUE(overlay.ActiveSelf());
}

TEST_F(TransitionTest, StartingTheNextWipeFromTheDoneEventKeepsItsOverlay) {
    rx::Subscription next;
    rx::Subscription s = transition.PlayTransitionOut().Subscribe(
        [&](const rx::Unit&) { next = transition.PlayTransitionIn().Subscribe([](const rx::Unit&) {}); });
    // The opening takes 21 of these frames, so the closing started from its event is about 9
    // frames in. Hiding the overlay after the event would take it from the new wipe.
    Frames(30);
    EXPECT_TRUE(overlay.ActiveSelf());
    EXPECT_TRUE(transition.IsPlaying());
}

}  // namespace
}  // namespace brindle
