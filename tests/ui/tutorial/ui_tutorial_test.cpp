/*
 * Follows a spotlight from opening to closing: the target moves under the overlay, the dim blocks
 * what lies below, and after the close the target returns to its parent and the task ends. A
 * spotlight closes either through Close or, in the button form, by a press on the spotlit button.
 * Tests hand the task to Start, step frames past the opening, then close it and step again before
 * checking what was restored.
 */
#include "ui/tutorial/ui_tutorial.h"

#include <gtest/gtest.h>

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/canvas_press.h"
#include "tests/ui/ui_fixture.h"

namespace brindle {
namespace {

// An overlay over an 800 x 600 canvas, and a button in a corner slot to spotlight.
class UITutorialTest : public ui_testing::UiFixture {
protected:
    UITutorialTest() {
        scene::GameObject& slot = root.AddChild("Slot");
        auto& slotRect = slot.AddComponent<canvas::RectTransform>();
        slotRect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        slotRect.SetAnchoredPosition({100.0f, 80.0f});
        slotRect.SetSizeDelta({120.0f, 120.0f});
        target = &slot.AddChild("TurtleRestartButton");
        // Stretched, the button takes its size from its parent: moved unchanged under the
        // full-screen overlay, it would grow from 120 x 120 to 800 x 600. This is what the rect
        // comparisons guard against.
        target->AddComponent<canvas::RectTransform>().Stretch();
        target->AddComponent<canvas::Image>();
        button = &target->AddComponent<canvas::Button>();
        lonely = &root.AddChild("Lonely");

        scene::GameObject& overlay = root.AddChild("TutorialOverlay");
        overlay.SetActive(false);
        overlay.AddComponent<canvas::RectTransform>().Stretch();
        auto& dim = overlay.AddComponent<canvas::Image>();
        // Starts clear, so the alpha checked later has to come from the spotlight.
        dim.color = glm::vec4(0.0f);
        tutorial = &overlay.AddComponent<UITutorial>(tweens);
        tutorial->screen = &dim;
        scene::GameObject& close = overlay.AddChild("TutorialCloseButton");
        close.AddComponent<canvas::RectTransform>();
        close.AddComponent<canvas::Image>();
        tutorial->closeButton = &close.AddComponent<canvas::Button>();
        description = &overlay.AddChild("Explanation");
        description->AddComponent<canvas::RectTransform>();
        // Lonely is left out, which makes it the target without an entry.
        tutorial->tutorialData = {{target, description}};
        overlay.SetActive(true);
        Frames(1);
    }

    // Runs the task on the scene's scheduler, as the game-over screen does.
    scene::Task& Start(scene::Task task) {
        // Moved into the fixture first, since the scheduler runs it over later frames and the
        // caller's temporary is gone by then.
        running = std::move(task);
        manager.Tasks().Run(running);
        return running;
    }

    scene::GameObject* target = nullptr;
    scene::GameObject* lonely = nullptr;
    scene::GameObject* description = nullptr;
    canvas::Button* button = nullptr;
    UITutorial* tutorial = nullptr;
    scene::Task running;
};

TEST_F(UITutorialTest, TheSpotlightLiftsTheControlInPlaceAndItsCloseButtonWaitsForTheExplanation) {
    const canvas::Rect before = target->GetComponent<canvas::RectTransform>()->GetRect();
    scene::GameObject* parent = target->Parent();
    scene::Task& task = Start(tutorial->ShowTutorial(*target));
    EXPECT_EQ(tutorial->Spotlit(), target);
    EXPECT_EQ(target->Parent(), &tutorial->screen->Object());
    EXPECT_EQ(target->GetComponent<canvas::RectTransform>()->GetRect(), before) << "it stays where it was";
    EXPECT_TRUE(tutorial->screen->raycastTarget) << "everything under the dim is blocked";

    // The dim, then the explanation: 0.6 s before the close button takes a press.
    Frames(33);
    // 33 frames are 0.55 s, just short of the 0.6 s; 5 more make about 0.63 s. The close button is
    // visible before it can be pressed.
    EXPECT_TRUE(tutorial->closeButton->Object().ActiveSelf());
    EXPECT_FALSE(tutorial->closeButton->interactable);
    Frames(5);
    EXPECT_TRUE(tutorial->closeButton->interactable);
    EXPECT_FLOAT_EQ(tutorial->screen->color.a, UITutorial::DimAlpha);
    EXPECT_FLOAT_EQ(description->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(task.IsDone());

    tutorial->Close(UITutorial::CloseSeconds);
    Frames(20);
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(tutorial->Spotlit(), nullptr);
    // Closing undoes the lift: the button is back in its slot with the same rect, and the dim no
    // longer blocks presses.
    EXPECT_EQ(target->Parent(), parent);
    EXPECT_EQ(target->GetComponent<canvas::RectTransform>()->GetRect(), before);
    EXPECT_FALSE(tutorial->screen->raycastTarget);
    EXPECT_FALSE(tutorial->closeButton->Object().ActiveSelf());
}

TEST_F(UITutorialTest, ATargetWithoutAnEntryFinishesAtOnce) {
    scene::Task& task = Start(tutorial->ShowTutorial(*lonely));
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(tutorial->Spotlit(), nullptr);
    // A dim that kept taking presses here would block the screen with no spotlight left to close.
    EXPECT_FALSE(tutorial->screen->raycastTarget);
}

TEST_F(UITutorialTest, AButtonSpotlightClosesWhenTheButtonIsPressedAndTheButtonStillActs) {
    int clicks = 0;
    rx::Subscription counting = button->OnClick().Subscribe([&](const rx::Unit&) { ++clicks; });
    scene::Task& task = Start(tutorial->ShowButtonTutorial(*button));
    EXPECT_FALSE(tutorial->closeButton->Object().ActiveSelf()) << "the button itself closes it";
    Frames(40);
    // Pressed where it shows, above the dim.
    test_support::PressCentre(*target, [&] { Frames(1); });
    // Exactly one: the press that closes the spotlight also reaches the button's own subscriber.
    EXPECT_EQ(clicks, 1);
    // About 0.13 s is enough for this closing, against the 20 frames allowed after Close with
    // CloseSeconds.
    Frames(8);
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(tutorial->Spotlit(), nullptr);
}

}  // namespace
}  // namespace brindle
