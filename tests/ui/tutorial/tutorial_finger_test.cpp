/*
 * Checks the two tutorial fingers: one that taps, or shows a cross or a ready text while input is
 * held, and one that repeats a swipe. The tapping finger is driven by the static hold flag and by
 * how close the target is, and it must keep moving when game time stands still. The swipe finger
 * is driven by its start and stop calls, and its path is checked at chosen times.
 */
#include "ui/tutorial/tutorial_finger.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "runner/player_object.h"
#include "tests/ui/ui_fixture.h"

namespace brindle {
namespace {

class TutorialFingerTest : public ui_testing::UiFixture {
protected:
    // The hold flag is static and outlives the fixture, so it is cleared on both sides of a test;
    // left set, it would carry over into the next.
    TutorialFingerTest() { PlayerObject::SetHoldInput(false); }
    ~TutorialFingerTest() override { PlayerObject::SetHoldInput(false); }

    template <typename T>
    T& Add(scene::GameObject& parent, const char* name) {
        scene::GameObject& object = parent.AddChild(name);
        object.AddComponent<canvas::RectTransform>();
        return object.AddComponent<T>();
    }
};

TEST_F(TutorialFingerTest, TheFingerTapsWhileTapsAreTakenAndShowsWhyNotOtherwise) {
    scene::GameObject& overlay = root.AddChild("Overlay");
    overlay.SetActive(false);
    overlay.AddComponent<canvas::RectTransform>();
    auto& finger = overlay.AddComponent<TutorialFinger>(tweens);
    finger._fingerImage = &Add<canvas::Image>(overlay, "Finger");
    finger._xImage = &Add<canvas::Image>(overlay, "Cross");
    finger._readyImage = &Add<canvas::Text>(overlay, "Ready");
    overlay.SetActive(true);

    struct Case {
        bool hold;
        bool close;
        bool cross;
        bool ready;
        bool tapping;
    };
    const Case cases[] = {
        {true, false, true, false, false},   // far: do not tap yet
        {true, true, false, true, false},    // close: get ready
        {false, true, false, false, true},   // within reach: tap
        {false, false, false, false, true},  // the tutorial lets go: tap
    };
    // One finger goes through all the rows, so each also tests the change from the row before.
    // With hold off, closeness no longer matters: the last two rows both tap.
    for (const Case& c : cases) {
        PlayerObject::SetHoldInput(c.hold);
        finger.SetCloseToTarget(c.close);
        Frames(1);
        EXPECT_EQ(finger._xImage->Object().ActiveSelf(), c.cross) << c.hold << c.close;
        EXPECT_EQ(finger._readyImage->Object().ActiveSelf(), c.ready) << c.hold << c.close;
        EXPECT_EQ(finger.IsTapping(), c.tapping) << c.hold << c.close;
    }
    // The tap goes on and on, also with the game's time stopped, and the finger moves while it does.
    loop.GetClock().SetTimeScale(0.0f);
    auto* rect = finger._fingerImage->Object().GetComponent<canvas::RectTransform>();
    float highest = 0.0f;
    // Two seconds of frames, with the peak kept because the last frame may catch the finger
    // anywhere in its loop.
    for (int f = 0; f < 120; ++f) {
        Frames(1);
        highest = std::max(highest, rect->AnchoredPosition().y);
    }
    loop.GetClock().SetTimeScale(1.0f);
    EXPECT_TRUE(finger.IsTapping());
    EXPECT_GT(highest, 50.0f);

    // Held again: back at rest.
    PlayerObject::SetHoldInput(true);
    Frames(1);
    EXPECT_FALSE(finger.IsTapping());
    // Exactly zero: the finger is put back, not left where the tap broke off.
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0.0f));
}

TEST_F(TutorialFingerTest, TheSwipeFingerShowsOnlyWhilePlayingAndRepeats) {
    scene::GameObject& object = root.AddChild("Swipe");
    object.SetActive(false);
    auto& rect = object.AddComponent<canvas::RectTransform>();
    auto& image = object.AddComponent<canvas::Image>();
    auto& swipe = object.AddComponent<TutorialSwipeFinger>(tweens);
    object.SetActive(true);
    EXPECT_FALSE(image.Enabled());

    swipe.StartPlaying();
    EXPECT_TRUE(image.Enabled());
    // StartPlaying itself places the finger here, before any frame runs.
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(-150.0f, -40.0f));
    Frames(60);  // 1 s: down, wait, across
    EXPECT_NEAR(rect.AnchoredPosition().x, 150.0f, 1e-3f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 0.0f, 1e-3f);
    // 60 + 27 frames are 1.45 s, so the second pass is 0.05 s old. x is still at its start because
    // the sideways move comes last.
    Frames(27);  // just past the 1.4 s of one pass: again from the start
    EXPECT_TRUE(swipe.IsPlaying());
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, -150.0f);

    swipe.StopPlaying();
    EXPECT_FALSE(swipe.IsPlaying());
    EXPECT_FALSE(image.Enabled());
}

}  // namespace
}  // namespace brindle
