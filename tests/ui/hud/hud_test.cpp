#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "progress/level_progress_manager.h"
#include "state/level.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/ui/ui_fixture.h"
#include "ui/hud/clear_text.h"
#include "ui/hud/in_game_star_slot.h"
#include "ui/hud/in_game_star_slot_panel.h"
#include "ui/hud/in_game_ui_element_group.h"

namespace brindle {
namespace {

using Manager = LevelProgressManager;

// The HUD's pieces under one canvas, on their own loop, scenes and tweens at 1/60 s frames.
class HudTest : public ui_testing::UiFixture {
protected:
    HudTest() {
        Level::Reset();
        Manager::ResetInMemoryState();
        Manager::ClearRealtimeProgress();
    }
    ~HudTest() override {
        Manager::SaveFileIO::WaitForSaves();
        Manager::ResetInMemoryState();
        Manager::ClearRealtimeProgress();
        Level::Reset();
    }

    InGameStarSlotPanel& MakePanel() {
        scene::GameObject& object = root.AddChild("StarSlotPanel");
        object.AddComponent<canvas::RectTransform>();
        auto& panel = object.AddComponent<InGameStarSlotPanel>(tweens, loop);
        for (std::size_t i = 0; i < 3; ++i) {
            scene::GameObject& slotObject = object.AddChild("Slot");
            slotObject.AddComponent<canvas::RectTransform>();
            auto& slot = slotObject.AddComponent<InGameStarSlot>(tweens);
            scene::GameObject& star = slotObject.AddChild("Star");
            star.AddComponent<canvas::RectTransform>();
            star.AddComponent<canvas::Image>().color.a = 0.0f;
            slot.starUi = &star.AddComponent<InGameStarUI>(tweens);
            panel.starUis[i] = &slot;
        }
        scene::GameObject& crown = object.AddChild("Crown");
        crown.AddComponent<canvas::RectTransform>();
        panel.crownImage = &crown.AddComponent<canvas::Image>();
        return panel;
    }

    ClearText& MakeClearText(int letters) {
        scene::GameObject& object = root.AddChild("ClearText");
        object.AddComponent<canvas::RectTransform>();
        auto& clear = object.AddComponent<ClearText>(tweens);
        const char* words[] = {"OK", "FINE", "GOOD", "GREAT", "WONDERFUL"};
        for (int i = 0; i < ClearText::AnimationCount; ++i)
            clear.clearTexts[static_cast<std::size_t>(i)].text = words[i];
        for (int i = 0; i < letters; ++i) {
            scene::GameObject& letter = object.AddChild("Letter");
            letter.AddComponent<canvas::RectTransform>();
            clear.alphabets.push_back({&letter.AddComponent<canvas::Text>()});
        }
        return clear;
    }

    // Clears `level` with the given stars picked up on it (and its crown when `crown`).
    static void ClearWith(int level, int stars, bool crown) {
        Manager::SetGemObjective(level, crown ? 0 : 1);
        for (int i = 0; i < stars; ++i) Manager::CollectStar(level, i);
        Manager::HandleLevelClear(level);
    }

    static int FramesOf(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }

    prefs::testing::TempStore store;
};

TEST_F(HudTest, SlotsFillOnPickupPopOnTheNextStageAndRefillItsStarsLater) {
    Level::SetCurrentLevel(5);
    InGameStarSlotPanel& panel = MakePanel();
    Frames(1);
    EXPECT_EQ(panel.ShownStars(), "000");

    Manager::CollectStar(5, 0);
    Manager::CollectStar(5, 2);
    Frames(FramesOf(0.5f));
    EXPECT_EQ(panel.ShownStars(), "101");

    // The next stage: the shown slots pop and fade out (0.6 s, then 0.2 s), and a star picked up at
    // once shows only after the 0.6 s wait.
    Level::SetCurrentLevel(6);
    Manager::CollectStar(6, 1);
    Frames(FramesOf(0.55f));
    EXPECT_EQ(panel.ShownStars(), "101");
    Frames(FramesOf(0.3f));
    EXPECT_EQ(panel.ShownStars(), "010");

    // Stars of the stage left behind no longer reach the slots.
    Manager::CollectStar(5, 1);
    Frames(FramesOf(0.6f));
    EXPECT_EQ(panel.ShownStars(), "010");
}

TEST_F(HudTest, ASavedRunPlaysItsClearTextAndOnlyACrownDropsTheCrown) {
    struct Case {
        int stars;
        bool crown;
        const char* text;
    };
    // Two stars play the third text; a crown the fifth. A shorter word after a longer one leaves the
    // labels beyond it hidden.
    const Case cases[] = {{2, false, "GOOD"}, {3, true, "WONDERFUL"}, {0, false, "OK"}, {3, false, "GREAT"}};
    Level::SetCurrentLevel(7);
    InGameStarSlotPanel& panel = MakePanel();
    ClearText& clear = MakeClearText(10);
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClearWith(7, c.stars, c.crown);
        Frames(1);
        EXPECT_EQ(clear.ShownText(), c.text);
        const std::size_t length = std::string(c.text).size();
        for (std::size_t i = 0; i < clear.alphabets.size(); ++i)
            EXPECT_EQ(clear.alphabets[i].label->Object().ActiveSelf(), i < length) << "letter " << i;
        EXPECT_EQ(panel.CrownDropping(), c.crown);
        EXPECT_EQ(panel.crownImage->Object().ActiveSelf(), c.crown);
        Frames(FramesOf(3.0f));
        EXPECT_FALSE(panel.crownImage->Object().ActiveSelf());
        // Every letter faded out again.
        for (std::size_t i = 0; i < length; ++i) EXPECT_FLOAT_EQ(clear.alphabets[i].label->color.a, 0.0f);
    }
}

// The crown's bounce moves the panel about where the scene placed it, and leaves it there, also when
// a second crown lands during the first one's bounce.
TEST_F(HudTest, TheCrownsBounceLeavesThePanelWhereTheSceneRestedIt) {
    Level::SetCurrentLevel(7);
    InGameStarSlotPanel& panel = MakePanel();
    auto* rect = panel.Object().GetComponent<canvas::RectTransform>();
    rect->SetAnchoredPosition({-86.0f, -34.0f});
    Frames(1);
    ClearWith(7, 3, true);
    Frames(FramesOf(0.35f));
    EXPECT_LT(rect->AnchoredPosition().y, -34.0f) << "the landing presses the panel down";
    ClearWith(7, 3, true);
    Frames(FramesOf(3.0f));
    EXPECT_FALSE(panel.CrownDropping());
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(-86.0f, -34.0f));
}

TEST_F(HudTest, TheStageLabelCountsTheFirstStageNotYetClearedFromOne) {
    scene::GameObject& object = root.AddChild("Stage");
    object.AddComponent<canvas::RectTransform>();
    auto& label = object.AddComponent<canvas::Text>();
    object.AddComponent<StageText>();
    Frames(1);
    EXPECT_EQ(label.text, "STAGE 1");
    const std::pair<int, const char*> cases[] = {
        {11, "STAGE 12"}, {Level::LevelMax, "STAGE 500"}, {Level::AllCleared, "STAGE 500"}};
    for (const auto& [next, text] : cases) {
        Level::UpdateNextLevel(next);
        EXPECT_EQ(label.text, text);
    }
}

}  // namespace
}  // namespace brindle
