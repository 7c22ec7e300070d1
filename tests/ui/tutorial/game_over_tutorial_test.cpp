/*
 * Runs the game-over manager's task against a UITutorial overlay and a temporary preference store,
 * and checks which control is spotlit, when each done flag is written and when the task ends. One
 * task goes through the available features in turn, waiting for a spotlight to close before it
 * sets that flag and moves on. Tests set the availability flags first, then call Start, and step
 * frames only while a spotlight is up.
 */
#include <gtest/gtest.h>

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/ui/ui_fixture.h"
#include "ui/tutorial/game_over_tutorial_manager.h"
#include "ui/tutorial/ui_tutorial.h"

namespace brindle {
namespace {

using Manager = GameOverTutorialManager;

// The game-over screen's three controls, an overlay that knows the turtle and skip buttons (not the
// gems button), and the manager, on a fresh store.
class GameOverTutorialTest : public ui_testing::UiFixture {
protected:
    GameOverTutorialTest() {
        turtle = &Control("TurtleRestartButton");
        skip = &Control("SkipButton");
        gems = &Control("GameOverGemsButton");
        scene::GameObject& overlay = root.AddChild("TutorialOverlay");
        // Inactive until its components are wired, so that nothing on it wakes with empty fields.
        overlay.SetActive(false);
        overlay.AddComponent<canvas::RectTransform>().Stretch();
        auto& dim = overlay.AddComponent<canvas::Image>();
        tutorial = &overlay.AddComponent<UITutorial>(tweens);
        tutorial->screen = &dim;
        scene::GameObject& close = overlay.AddChild("TutorialCloseButton");
        close.AddComponent<canvas::RectTransform>();
        tutorial->closeButton = &close.AddComponent<canvas::Button>();
        tutorial->tutorialData = {{turtle, &Control("TurtlePanel")}, {skip, &Control("SkipPanel")}};
        due = &overlay.AddComponent<Manager>();
        due->uiTutorial = tutorial;
        due->turtle = turtle;
        due->skip = skip;
        due->gemCollection = gems;
        // The flags are read at each call, so a test can switch a feature on after the fixture is
        // built.
        due->turtleButtonActivated = [this] { return turtleOn; };
        due->skipButtonActivated = [this] { return skipOn; };
        due->gemCollectionActivated = [this] { return gemsOn; };
        overlay.SetActive(true);
        Frames(1);
    }

    scene::GameObject& Control(const char* name) {
        scene::GameObject& object = root.AddChild(name);
        object.AddComponent<canvas::RectTransform>();
        object.AddComponent<canvas::Button>();
        return object;
    }

    scene::Task& Start() {
        // The task lives in the fixture so that it is still there while later frames run it. A
        // second Start replaces it, and the reference returned by the first then names the new
        // task.
        running = due->HandleTutorial();
        manager.Tasks().Run(running);
        return running;
    }

    // Waits out the explanation, then presses the overlay's close and waits out the closing.
    void CloseSpotlight() {
        // 40 frames are about 0.67 s, past the 0.6 s the overlay needs to open. After the closing,
        // the next spotlight that is due is already up.
        Frames(40);
        tutorial->Close(UITutorial::CloseSeconds);
        Frames(20);
    }

    // A key never written reads as 0, which counts as not done.
    static bool Done(const char* key) { return prefs::Store().GetInt(key, 0) == 1; }

    prefs::testing::TempStore store;
    scene::GameObject* turtle = nullptr;
    scene::GameObject* skip = nullptr;
    scene::GameObject* gems = nullptr;
    UITutorial* tutorial = nullptr;
    Manager* due = nullptr;
    bool turtleOn = false;
    bool skipOn = false;
    bool gemsOn = false;
    scene::Task running;
};

TEST_F(GameOverTutorialTest, TurtleThenSkipEachOnlyOnce) {
    turtleOn = skipOn = true;
    scene::Task& first = Start();
    EXPECT_EQ(tutorial->Spotlit(), turtle);
    CloseSpotlight();
    EXPECT_TRUE(Done(Manager::TurtleTutorialDoneKey));
    EXPECT_EQ(tutorial->Spotlit(), skip);
    // The flag is still unset while the spotlight is up; it is written once that closes.
    EXPECT_FALSE(Done(Manager::SkipTutorialDoneKey));
    CloseSpotlight();
    EXPECT_TRUE(Done(Manager::SkipTutorialDoneKey));
    EXPECT_TRUE(first.IsDone());

    // The next game over has nothing left to teach.
    scene::Task& second = Start();
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(tutorial->Spotlit(), nullptr);
}

TEST_F(GameOverTutorialTest, NothingIsShownBeforeAFeatureIsAvailable) {
    scene::Task& task = Start();
    // No frame has run: with all three features off the task ends inside Start, and the unset
    // flags leave each tutorial to come later.
    EXPECT_TRUE(task.IsDone());
    for (const char* key : {Manager::TurtleTutorialDoneKey, Manager::SkipTutorialDoneKey,
                            Manager::GemCollectionTutorialDoneKey})
        EXPECT_FALSE(Done(key)) << key;
}

TEST_F(GameOverTutorialTest, ATargetWithoutAnEntryStillSetsItsFlag) {
    gemsOn = true;  // the overlay has no explanation for the gems button
    scene::Task& task = Start();
    // With nothing to show there is no closing to wait for, so the task ends without a frame and
    // still writes the flag.
    EXPECT_TRUE(task.IsDone());
    EXPECT_TRUE(Done(Manager::GemCollectionTutorialDoneKey));
}

}  // namespace
}  // namespace brindle
