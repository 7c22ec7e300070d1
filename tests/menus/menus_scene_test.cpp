/*
 * Drives the whole menus scene with simulated presses and fixed frames, and checks what a player
 * would see: active objects, label texts, pictures, toggles and the stages asked to start. A test
 * writes any stored progress or settings first and then calls Boot, so that the scene comes up
 * with them in place. After that it finds objects by name, acts on them, and runs enough frames
 * for scrolls and animations to finish before it looks. The link opener and the log sink outlive a
 * test, so a test that replaces one clears it again.
 */
#include "scenes/menus_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/graphic.h"
#include "engine/canvas/toggle.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "flow/level_flow/game_starter.h"
#include "generation/level_gimmick.h"
#include "menus/level_select.h"
#include "menus/title_scenery.h"
#include "presentation/audio/sound_manager.h"
#include "services/platform/deployment_config.h"
#include "services/platform/link_opener.h"
#include "services/platform/options.h"
#include "tests/menus/menus_fixture.h"
#include "tests/support/allocation_counter.h"
#include "ui/focus_scroll_view.h"

namespace brindle {
namespace {

using menus_testing::MenusFixture;
using menus_testing::StartRecorder;

// The real menus scene, with a game starter that changes the state at once (no wipe) and stage
// pictures of their own per gimmick, so a gimmick picture can be told from the lock.
class MenusSceneTest : public MenusFixture {
protected:
    // The flow scene is built before the menus, so the starter and the stage pictures already
    // exist when the menus' objects wake.
    void Boot() {
        Build("Flow", [this](scene::Scene& s) {
            starter = &s.CreateObject("GameFlow").AddComponent<GameStarter>();
            auto& art = s.CreateObject("Art").AddComponent<BackgroundObjectDictionary>();
            // Gives gimmicks 0 to 6 a texture handle each, told apart by index. The locked-stage
            // test needs these handles to be valid and to differ from the lock's.
            for (int g = 0; g < 7; ++g) {
                BackgroundObjectDictionary::BackgroundData data;
                data.gimmick = static_cast<LevelGimmick::Gimmick>(g);
                data.buttonSprite.texture.index = static_cast<std::uint32_t>(g);
                data.buttonSprite.texture.generation = 1;
                art.backgroundData.push_back(data);
            }
        });
        BuildMenus();
        Frames(1);
    }

    // Searches depth first from each root and returns the first match, or null when the scene or
    // the name is absent. Inactive objects are found too, because the walk never asks whether an
    // object is active.
    static scene::GameObject* Named(const std::string& name) {
        scene::GameObject* found = nullptr;
        // The lambda receives itself as an argument because it has no name of its own to call. The
        // walk goes on after a match, and the test on found keeps the first one.
        auto walk = [&](auto&& self, scene::GameObject& o) -> void {
            if (o.Name() == name && !found) found = &o;
            for (std::size_t i = 0; i < o.ChildCount(); ++i) self(self, o.Child(i));
        };
        if (scene::Scene* s = Scenes().FindScene(MenusSceneName))
            for (scene::GameObject* root : s->RootObjects()) walk(walk, *root);
        return found;
    }
    // For names that must exist. A test that expects an object to be absent asks Named, which
    // answers with null.
    static scene::GameObject& Get(const std::string& name) {
        scene::GameObject* o = Named(name);
        if (!o) ADD_FAILURE() << "no object " << name;
        return *o;
    }
    // Of this view's pages, index 1 is the title page with the Play button and index 2 is the
    // stage select.
    static FocusScrollView& MainView() { return *Get("MainMenuView").GetComponent<FocusScrollView>(); }
    static FocusScrollView& StageView() { return *Get("StageView").GetComponent<FocusScrollView>(); }
    static scene::GameObject& Button(int stage) { return Get("StageButton:" + std::to_string(stage)); }

    // Focuses the page directly instead of pressing Play, since Play would start stage zero for a
    // new player. The 30 frames that follow let the scroll arrive.
    void OpenStageSelect() {
        MainView().FocusOn(2);
        Seconds(0.5f);
    }

    GameStarter* starter = nullptr;
};

// Samples the scenery after every frame, because a hop or a step can be over within a few frames
// and would be missed by a look at the end.
TEST_F(MenusSceneTest, TheTitlePagesRunnerRunsAndHopsTheGapsThenRestsOnATile) {
    Boot();
    auto& scenery = *Get("TitleWorld").GetComponent<TitleScenery>();
    ASSERT_GT(scenery.tiles.size(), 10u);
    const auto runnerY = [&] { return scenery.runnerRect->AnchoredPosition().y; };
    const float firstX = scenery.tiles.front()->AnchoredPosition().x;
    bool hopped = false;
    int steps = 0;
    float lastShown = scenery.Shown();
    for (int frame = 0; frame < 10 * FramesPerSecond; ++frame) {
        Frames(1);
        // The margin of one unit keeps a tiny offset from the baseline from counting as a hop.
        if (runnerY() > scenery.runnerBaseline + 1.0f) hopped = true;
        if (scenery.Shown() != lastShown) ++steps;
        lastShown = scenery.Shown();
    }
    EXPECT_NE(scenery.tiles.front()->AnchoredPosition().x, firstX) << "the track slides";
    EXPECT_TRUE(hopped) << "a gap came by in ten seconds";
    // Steps, not every frame: the menu is redrawn that often.
    EXPECT_NEAR(steps, 10 * scenery.stepsPerSecond, 3.0f);
    // Left alone, it comes to rest: nothing moves any more, and the runner stands on the track.
    Seconds(scenery.runSeconds);
    // An assertion that ends the test, because a resting position read from a moving track would
    // make the checks below meaningless.
    ASSERT_FALSE(scenery.IsRunning());
    const float restX = scenery.tiles.front()->AnchoredPosition().x;
    Seconds(2.0f);
    EXPECT_EQ(scenery.tiles.front()->AnchoredPosition().x, restX);
    EXPECT_EQ(runnerY(), scenery.runnerBaseline);
    // Shown again, it runs again.
    scenery.Object().SetActive(false);
    // Deactivating and activating the object stands for leaving the page and coming back, which
    // has to restart a run that had ended.
    scenery.Object().SetActive(true);
    Seconds(1.0f);
    EXPECT_TRUE(scenery.IsRunning());
    EXPECT_NE(scenery.tiles.front()->AnchoredPosition().x, restX);
}

TEST_F(MenusSceneTest, PrivacySaysSoWhenNoBrowserTakesTheLink) {
    Boot();
    LinkOpener::SetOpener([](std::string_view) { return false; });
    scene::GameObject& notice = Get("PrivacyNotice");
    EXPECT_FALSE(notice.ActiveInHierarchy());
    Click(Get("PrivacyPolicyButton"));
    EXPECT_TRUE(notice.ActiveInHierarchy());
    const std::string shown = Get("PrivacyNoticeText").GetComponent<canvas::Text>()->text;
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // text begins with the fixed sentence. The page's address may follow anywhere after it.
    EXPECT_EQ(shown.rfind(PrivacyPolicyButton::NoBrowserText, 0), 0u) << shown;
    EXPECT_NE(shown.find(DeploymentConfig::Current().privacyPage), std::string::npos) << shown;
    Seconds(6.0f);
    EXPECT_FALSE(notice.ActiveInHierarchy());
    // A browser that takes it: nothing to say.
    LinkOpener::SetOpener([](std::string_view) { return true; });
    // The notice has already hidden itself by now, so finding it still hidden shows that this
    // press did not open it.
    Click(Get("PrivacyPolicyButton"));
    EXPECT_FALSE(notice.ActiveInHierarchy());
    LinkOpener::SetOpener({});
}

// The fresh data directory holds no progress, so the next stage is 0 and Play starts it directly.
// The main view must stay on page 1 throughout.
TEST_F(MenusSceneTest, ANewPlayersPlayStartsStageZeroWithoutTheStageSelect) {
    Boot();
    EXPECT_EQ(MainView().FocusingIndex().Value(), 1);
    StartRecorder starts;
    Click(Get("PlayButton"));
    Seconds(0.5f);
    EXPECT_EQ(starts.started, std::vector<int>{0});
    EXPECT_EQ(MainView().FocusingIndex().Value(), 1);
    EXPECT_EQ(GameState::CurrentState().Value(), GameState::State::Playing);
    // The menus step aside while playing and come back with the main menu.
    EXPECT_FALSE(Get("Menus").ActiveSelf());
    // No frame runs between setting the state and the check, so the menus have to react within the
    // call itself.
    GameState::SetState(GameState::State::MainMenu);
    EXPECT_TRUE(Get("Menus").ActiveSelf());
}

// With stage 3 stored, the same press starts nothing and scrolls instead. The Play button's page
// is switched off once it is out of view.
TEST_F(MenusSceneTest, AReturningPlayersPlayScrollsToTheStageSelect) {
    StoreNextLevel(3);
    Boot();
    StartRecorder starts;
    Click(Get("PlayButton"));
    Seconds(0.5f);
    EXPECT_TRUE(starts.started.empty());
    EXPECT_EQ(MainView().FocusingIndex().Value(), 2);
    EXPECT_FALSE(Get("PlayButton").ActiveInHierarchy());
    EXPECT_TRUE(Get("StagePageNext").ActiveInHierarchy());
}

// A stored next stage and the zero-based page it belongs on. A page holds 12 stages, so stage 30
// is on page 30 / 12 = 2, which the label calls page 3.
struct PageCase {
    int current;
    int page;
};

class StageSelectPage : public MenusSceneTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(StageSelectPage, ShowsThePageOfTheCurrentStage) {
    StoreNextLevel(GetParam().current);
    Boot();
    OpenStageSelect();
    EXPECT_EQ(StageView().FocusingIndex().Value(), GetParam().page);
    EXPECT_TRUE(Button(GetParam().current).ActiveInHierarchy());
    EXPECT_EQ(Get("StagePageLabel").GetComponent<canvas::Text>()->text,
              "Page " + std::to_string(GetParam().page + 1) + " of 42");
    // The next stage to play is the one marked.
    const int current = GetParam().current;
    // Checks the neighbours as well, so that a mark on the wrong button or on several is caught.
    // For stage 11 the neighbour 12 lies on another page, which is why the mark's own active flag
    // is read and not its state in the hierarchy.
    for (int stage : {current - 1, current, current + 1}) {
        // Stage 0 has no left neighbour, and stage 499 is the last one that can be played.
        if (stage < 0 || stage > 499) continue;
        EXPECT_EQ(Button(stage).Find("NextStageMark")->ActiveSelf(), stage == current) << stage;
    }
}

TEST_F(MenusSceneTest, TurningThePageUpdatesThePageLabel) {
    StoreNextLevel(30);
    Boot();
    OpenStageSelect();
    StageView().FocusOnNext();
    Seconds(0.5f);
    EXPECT_EQ(Get("StagePageLabel").GetComponent<canvas::Text>()->text, "Page 4 of 42");
}

// Covers the first and last stage and both sides of a page boundary: 11 / 12 is 0 and 12 / 12 is
// 1.
INSTANTIATE_TEST_SUITE_P(Cases, StageSelectPage,
                         ::testing::Values(PageCase{0, 0}, PageCase{11, 0}, PageCase{12, 1}, PageCase{30, 2},
                                           PageCase{499, 41}));

// The 42 pages of 12 make 504 buttons for 500 stages. Page 41 starts at 492, so stage 499 sits at
// place 7, and the four buttons after it exist but are inactive.
TEST_F(MenusSceneTest, ButtonsNumberThemselvesByPageAndPlace) {
    Boot();
    EXPECT_EQ(StageView().Count(), 42);
    struct Case {
        int stage;
        const char* page;
        std::size_t place;
        const char* shown;
        bool active;
    };
    const std::vector<Case> cases = {
        {0, "StagePage:0", 0, "1", true},          {13, "StagePage:1", 1, "14", true},
        {499, "StagePage:41", 7, "500", true},     {500, "StagePage:41", 8, nullptr, false},
        {503, "StagePage:41", 11, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        scene::GameObject& button = Button(c.stage);
        // Compares addresses, so the button found by name must be the very object at that place.
        // The buttons hang under the page's first child, not under the page itself.
        EXPECT_EQ(&Get(c.page).Child(0).Child(c.place), &button);
        EXPECT_EQ(button.GetComponent<LevelSelectButton>()->MyLevel(), c.stage);
        EXPECT_EQ(button.ActiveSelf(), c.active);
        if (c.shown) {
            EXPECT_EQ(button.Find("NumberPlate/Label")->GetComponent<canvas::Text>()->text, c.shown);
        }
    }
    EXPECT_EQ(Named("StageButton:504"), nullptr);
}

// A press on a locked stage starts nothing but answers: the button shakes once and is back in its
// place when the shake is over; an open stage does not shake.
TEST_F(MenusSceneTest, LockedStagesShowTheLockAndIgnoreClicks) {
    // With 5 as the next stage, stages up to 5 are open and later ones locked. The cases take the
    // two on each side of interest, all on the first page and so within reach of a click.
    StoreNextLevel(5);
    Boot();
    OpenStageSelect();
    struct Case {
        int stage;
        bool opens;
    };
    for (const Case c : {Case{6, false}, Case{11, false}, Case{4, true}, Case{5, true}}) {
        SCOPED_TRACE(c.stage);
        // An open stage's click sets the state to playing, which hides the menus. Going back to
        // the main menu makes the next button pressable.
        GameState::SetState(GameState::State::MainMenu);
        Frames(1);
        scene::GameObject& button = Button(c.stage);
        const auto& picture = button.GetComponent<canvas::Image>()->sprite.texture;
        const auto gimmick = BackgroundObjectDictionary::GetButtonSprite(LevelGimmick::Get(c.stage)).texture;
        EXPECT_EQ(picture == gimmick, c.opens);
        EXPECT_EQ(picture.IsValid(), c.opens);  // the headless lock is no picture
        auto& rect = *button.GetComponent<canvas::RectTransform>();
        const glm::vec2 rest = rect.AnchoredPosition();
        StartRecorder starts;
        Click(button);
        EXPECT_EQ(starts.started, c.opens ? std::vector<int>{c.stage} : std::vector<int>{});
        const auto& select = *button.GetComponent<LevelSelectButton>();
        // Each case presses a different button once, so its count starts from zero.
        EXPECT_EQ(select.LockedPresses(), c.opens ? 0 : 1);
        Frames(6);
        EXPECT_EQ(rect.AnchoredPosition() != rest, !c.opens) << "moving mid-shake";
        // A full shake length on top of the six frames already run, so the shake must be over. The
        // exact comparison below needs the button put back on its starting place, not merely near
        // it.
        Seconds(LevelSelectButton::ShakeSeconds);
        EXPECT_FALSE(select.IsShaking());
        EXPECT_EQ(rect.AnchoredPosition(), rest);
    }
}

// Stage 3 is cleared with stars 0 and 2, stage 4 with all three and a gem objective of 0, and
// stage 5 is untouched. Only stage 4 earns the crown.
TEST_F(MenusSceneTest, ButtonsShowTheSavedStarsAndTheCrown) {
    LevelProgressManager::CollectStar(3, 0);
    LevelProgressManager::CollectStar(3, 2);
    LevelProgressManager::HandleLevelClear(3);
    LevelProgressManager::Clear();
    LevelProgressManager::SetGemObjective(4, 0);
    for (int i = 0; i < 3; ++i) LevelProgressManager::CollectStar(4, i);
    LevelProgressManager::HandleLevelClear(4);
    StoreNextLevel(5);
    Boot();
    OpenStageSelect();
    struct Case {
        int stage;
        std::vector<bool> stars;
        bool crown;
    };
    for (const Case& c : {Case{3, {true, false, true}, false}, Case{4, {true, true, true}, true},
                          Case{5, {false, false, false}, false}}) {
        SCOPED_TRACE(c.stage);
        scene::GameObject& button = Button(c.stage);
        std::vector<bool> shown;
        for (int i = 0; i < 3; ++i) {
            // An earned star shows through its fill image being enabled, while the crown is
            // switched as a whole object.
            shown.push_back(button.Find("Star:" + std::to_string(i) + "/StarFill")
                                ->GetComponent<canvas::Image>()
                                ->Enabled());
        }
        EXPECT_EQ(shown, c.stars);
        EXPECT_EQ(button.Find("Crown")->ActiveSelf(), c.crown);
    }
}

TEST_F(MenusSceneTest, TheSoundSwitchShowsTheStoredSettingAndStoresFlips) {
    prefs::Store().SetInt(SoundManager::SoundSettingKey, 0);
    // Makes the manager take up the 0 just written to the store, which the switch must then show
    // as off.
    SoundManager::Reset();
    Boot();
    auto& toggle = *Get("SoundToggle").GetComponent<canvas::Toggle>();
    EXPECT_FALSE(toggle.IsOn());

    std::vector<std::string> lines;
    // The sink writes into a local vector, so it has to be removed before the test ends. It is in
    // place only around the click, because the check expects exactly one line.
    core::SetLogSink([&lines](core::LogLevel, std::string_view line) { lines.emplace_back(line); });
    Click(Get("SoundToggle"));
    Frames(1);
    core::SetLogSink({});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(SoundManager::SoundSetting().Value());
    // The fallback of -1 keeps a missing key from passing as a stored value.
    EXPECT_EQ(prefs::Store().GetInt(SoundManager::SoundSettingKey, -1), 1);
    EXPECT_EQ(lines, std::vector<std::string>{"Sound set :: True"});

    // Set from elsewhere (a script, the options), the switch follows.
    SoundManager::SetSound(false);
    EXPECT_FALSE(toggle.IsOn());
}

TEST_F(MenusSceneTest, MenusAtRestAllocateNothing) {
    StoreNextLevel(30);
    Boot();
    OpenStageSelect();
    Seconds(1.0f);  // every scroll and press animation has settled
    // Counting begins here, after the scene is built and settled. An allocation in any of the next
    // 120 frames fails the test and is named in the message.
    test_support::CountAllocations counter;
    Frames(120);
    EXPECT_EQ(counter.Count(), 0u) << counter.FirstAllocation();
}

}  // namespace
}  // namespace brindle
