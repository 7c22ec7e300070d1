/*
 * Steps the gems scene frame by frame and presses its buttons through the canvas, then checks what
 * a player would see. Load builds the scene and fills in the pointers that the other helpers and
 * the tests use, so it comes before any of them. A fulfilled gem takes the reveal through Stone,
 * Flash and Info back to Closed, at once in the menus or from a queue after play. The preference
 * store and the main scene manager are shared state, so values stored before Load decide what the
 * scene starts with. The last tests cover the collection pages, the detail window and its word
 * wrapping.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/prefs/preference_store.h"
#include "flow/level_flow/boot_loader.h"
#include "gems/screens/gem_collection.h"
#include "gems/screens/gem_widgets.h"
#include "gems/screens/secret_gem_reveal.h"
#include "gems/screens/secret_gem_stone.h"
#include "gems/screens/stone_break_particles.h"
#include "menus/menu_widgets.h"
#include "scenes/gems_scene.h"
#include "services/platform/credits_button.h"
#include "tests/gems/gem_fixture.h"
#include "tests/support/canvas_press.h"
#include "ui/focus_scroll_view.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/portrait_placement.h"

namespace brindle {
namespace {

using Phase = SecretGemAchievementUi::Phase;
using State = GameState::State;
using testing::HandGem;
using testing::RunFrames;

// One second counted in frames, so waits below are frame counts: Second / 2 is 30 frames.
constexpr int Second = 60;

// The game's gems scene, headless, with `extra` hand-fulfilled gems added to the manager before
// its first frame.
class GemScreens : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros leave the function with a plain return. The screen
    // size is set before the scene is built, so the layout starts out wide.
    void Load(int extra = 0) {
        canvas::Canvas::SetScreenSize({960.0f, 600.0f});
        scene::SceneManager& scenes = scene::SceneManager::Main();
        RegisterGemsScene(scenes, GemsSettings{});
        scene::Scene& scene = scenes.CreateScene(GemsSceneName);
        BuildGemsScene(scene, GemsSettings{});
        scene::GameObject* manager = scenes.Find("SecretGemManager");
        ASSERT_NE(manager, nullptr);
        // A test may call Load twice, and pointers from an earlier scene must not stay in the
        // list.
        extras.clear();
        for (int i = 0; i < extra; ++i)
            extras.push_back(&manager->AddChild("Extra").AddComponent<HandGem>("extra_" + std::to_string(i)));
        RunFrames(2);
        reveal = scenes.Find("GemReveal")->GetComponent<SecretGemAchievementUi>();
        ASSERT_NE(reveal, nullptr);
    }
    // Searches the scene depth first, parents before children, and does not look at whether an
    // object is active; that is left to Active. The lambda gets itself as an argument because it
    // cannot name itself. Null means that the scene does not exist or that no object has the name.
    static scene::GameObject* Named(const std::string& name) {
        scene::GameObject* found = nullptr;
        auto walk = [&](auto&& self, scene::GameObject& o) -> void {
            // The walk goes on after a match, so the test on found is what keeps the first of
            // several objects with the same name.
            if (o.Name() == name && !found) found = &o;
            for (std::size_t i = 0; i < o.ChildCount(); ++i) self(self, o.Child(i));
        };
        if (scene::Scene* s = scene::SceneManager::Main().FindScene(GemsSceneName))
            for (scene::GameObject* root : s->RootObjects()) walk(walk, *root);
        return found;
    }
    // An object that does not exist counts as inactive, and so does one that is itself enabled
    // below a disabled parent.
    static bool Active(const std::string& name) {
        scene::GameObject* o = Named(name);
        return o && o->ActiveInHierarchy();
    }
    // Presses the named button; false when it is not there to press.
    static bool Press(const std::string& name) {
        scene::GameObject* o = Named(name);
        auto* button = o ? o->GetComponent<canvas::Button>() : nullptr;
        if (!button || !o->ActiveInHierarchy()) return false;
        // The press goes through the canvas instead of calling the button. True therefore means
        // only that the press was sent; what it did is for the caller to check.
        test_support::PressCentre(*o);
        return true;
    }
    // Looks the stone up anew on each call and dereferences it unchecked, so it may be used only
    // after Load.
    SecretGemStone& Stone() const { return *Named("GemStone")->GetComponent<SecretGemStone>(); }
    // Four hits, the flash, then the info window up and its button live.
    void BreakAndClose() {
        // The stone comes up some frames after the phase has changed to Stone, so the object
        // itself is awaited and not the phase.
        ASSERT_TRUE(RunUntil([] { return Active("GemStone"); }));
        RunFrames(Second / 2);  // grown to full size
        // Four presses match the counter, which starts at 4; the last one breaks the stone.
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(Press("GemStone")) << "hit " << i;
            RunFrames(1);
        }
        // Both conditions are needed: the phase can reach Info before the close button is there to
        // press.
        ASSERT_TRUE(RunUntil(
            [this] { return reveal->CurrentPhase() == Phase::Info && Active("GemInfoCloseButton"); }));
        RunFrames(Second / 2);
        // Returns right after the press, while the window is still closing. The caller has to wait
        // for Closed, or for the Stone phase of the next gem.
        ASSERT_TRUE(Press("GemInfoCloseButton"));
    }
    // Steps the main loop until the condition holds or the frames run out, 300 of them by default.
    // The result is false on running out, so callers assert it.
    static bool RunUntil(const std::function<bool()>& done, int frames = 5 * Second) {
        return core::FixedStepDriver(core::MainLoop()).RunUntil(done, frames);
    }

    testing::GemFixture gems;
    // Neither this nor the pointers in extras own anything; they point into the scene of the
    // latest Load.
    SecretGemAchievementUi* reveal = nullptr;
    std::vector<HandGem*> extras;
};

TEST_F(GemScreens, AGemFoundInTheMenuIsRevealedStoneFlashInfoThenClosed) {
    Load(1);
    EXPECT_EQ(reveal->CurrentPhase(), Phase::Closed);
    extras[0]->Fulfil();
    // No frame has run since Fulfil, so outside play the reveal has to start within that call.
    EXPECT_EQ(reveal->CurrentPhase(), Phase::Stone);
    ASSERT_TRUE(RunUntil([] { return Active("GemStone"); }));
    EXPECT_EQ(Stone().HitCounter().Value(), 4);

    // No press for 1.5 s brings the hint up; the next press takes it away again.
    RunFrames(Second * 3 / 2 + 20);
    // The wait was 60 * 3 / 2 + 20 = 110 frames, which is 20 past the 1.5 s mark.
    EXPECT_TRUE(Active("GemStoneHint"));
    ASSERT_TRUE(Press("GemStone"));
    RunFrames(30);
    EXPECT_FALSE(Active("GemStoneHint"));
    EXPECT_EQ(Stone().HitCounter().Value(), 3);
    // No frames run between these presses, so each one must count by itself: 3, 2, 1, 0. The phase
    // then changes with the last press and not a frame later.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press("GemStone"));
    EXPECT_EQ(Stone().HitCounter().Value(), 0);
    EXPECT_EQ(reveal->CurrentPhase(), Phase::Flash);
    Stone().Hit();  // a broken stone takes no more hits
    EXPECT_EQ(Stone().HitCounter().Value(), 0);

    // The flash has to be over within these 65 frames.
    RunFrames(Second + 5);
    EXPECT_EQ(reveal->CurrentPhase(), Phase::Info);
    EXPECT_FALSE(Active("GemStone"));
    auto* name = Named("GemInfoName")->GetComponent<canvas::Text>();
    EXPECT_EQ(name->text, "");  // a hand gem has no data: nothing to show but nothing breaks
    ASSERT_TRUE(RunUntil([] { return Active("GemInfoCloseButton"); }));
    RunFrames(Second / 2);  // grown to full size
    ASSERT_TRUE(Press("GemInfoCloseButton"));
    EXPECT_FALSE(Named("GemInfo")->GetComponent<SecretGemInfoUi>()->IsShowing()) << "closing";
    // Closing goes in steps: the window stops showing with the press, then the phase becomes
    // Closed, and only after that is the screen object required to be inactive. Each wait allows
    // 60 frames.
    ASSERT_TRUE(RunUntil([this] { return reveal->CurrentPhase() == Phase::Closed; }, Second));
    ASSERT_TRUE(RunUntil([] { return !Active("GemRevealScreen"); }, Second));
    EXPECT_FALSE(SecretGemManager::Instance()->Buffering());
}

// Every hit knocks chips of rock off the stone, more with each hit and most as it breaks open; they
// fly clear and are gone within their lifetime, and never stand between the pointer and the stone.
TEST_F(GemScreens, EveryHitOfTheStoneKnocksChipsOffIt) {
    Load(1);
    extras[0]->Fulfil();
    ASSERT_TRUE(RunUntil([] { return Active("GemStone"); }));
    RunFrames(Second / 2);
    // Looked up once and kept, so the counts below all come from the same particle object.
    const auto* chips = Named("GemStoneChips")->GetComponent<StoneBreakParticles>();
    ASSERT_NE(chips, nullptr);
    EXPECT_EQ(chips->Flying(), 0);
    // The second hit comes while the first one's chips are still in the air, over the stone.
    for (const int expected : {5, 11}) {
        ASSERT_TRUE(Press("GemStone")) << "with " << chips->Flying() << " chips in the air";
        RunFrames(1);
        // Flying counts the chips of both hits. The first throws 5; one frame later those are
        // still up and the second adds 6, which makes 11.
        EXPECT_EQ(chips->Flying(), expected);
    }
    RunFrames(Second);
    EXPECT_EQ(chips->Flying(), 0);
    // A full second between these hits empties the air, so 7 and 12 are the third and fourth hit's
    // own chips. Hit by hit the numbers are 5, 6, 7 and 12.
    for (const int expected : {7, 12}) {
        ASSERT_TRUE(Press("GemStone"));
        RunFrames(1);
        EXPECT_EQ(chips->Flying(), expected);
        RunFrames(Second);
        EXPECT_EQ(chips->Flying(), 0);
    }
    EXPECT_EQ(Stone().HitCounter().Value(), 0);
}

// A window turned on its side while the revealed gem rises: it ends at the home of the new shape.
TEST_F(GemScreens, TheRevealedGemRisesToTheHomeOfTheShapeTheWindowTurnedTo) {
    Load(1);
    extras[0]->Fulfil();
    ASSERT_TRUE(RunUntil([] { return Active("GemStone"); }));
    RunFrames(Second / 2);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Press("GemStone")) << "hit " << i;
        RunFrames(1);
    }
    scene::GameObject* gem = Named("GemInfoGem");
    ASSERT_NE(gem, nullptr);
    const auto* rect = gem->GetComponent<canvas::RectTransform>();
    const auto* placement = gem->GetComponent<PortraitPlacement>();
    ASSERT_NE(placement, nullptr);
    // The two homes must differ in height, or the final check could not tell which one the gem
    // went to.
    ASSERT_LT(placement->wide.position.y, placement->portrait.position.y);
    // Stops in the middle of the rise: the gem has left its start but is less than halfway to the
    // wide home. With a home at 100 that would be a height between 1 and 50.
    ASSERT_TRUE(RunUntil([rect, placement] {
        const float y = rect->AnchoredPosition().y;
        return y > 1.0f && y < placement->wide.position.y * 0.5f;
    }));
    // Swapping the sides makes the window taller than wide, which changes the target while the
    // movement is under way.
    canvas::Canvas::SetScreenSize({600.0f, 960.0f});
    RunFrames(Second);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, placement->portrait.position.y);
    // The size is set on Canvas itself and not on the scene, so it would outlast this test if it
    // were not put back.
    canvas::Canvas::SetScreenSize({960.0f, 600.0f});
}

TEST_F(GemScreens, ThreeGemsQueuedInPlayAreRevealedOneAfterTheOtherAtGameOver) {
    Load(3);
    // While the state is Playing, a fulfilled gem is queued and only a notice appears; the reveal
    // stays closed.
    GameState::SetState(State::Playing);
    for (HandGem* gem : extras) gem->Fulfil();
    RunFrames(2);
    EXPECT_TRUE(Active("GemFoundNotice"));
    EXPECT_EQ(reveal->CurrentPhase(), Phase::Closed);

    GameState::SetState(State::GameOver);
    scene::Task drain = SecretGemManager::HandleBufferedGemsAsync();
    // The task shows one gem at a time and waits for its window to close, so it is not done before
    // the third gem has been dismissed.
    scene::SceneManager::Main().Tasks().Run(drain);
    for (int i = 0; i < 3; ++i) {
        // Gems leave the queue in the order they were fulfilled. For the first one no frame has
        // run since the task was started.
        EXPECT_EQ(reveal->gemAchieved, extras[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(drain.IsDone()) << "gem " << i;
        BreakAndClose();
        // After the last gem there is no further Stone phase to wait for, so i == 2 ends the wait
        // at once.
        ASSERT_TRUE(RunUntil([this, i] { return i == 2 || reveal->CurrentPhase() == Phase::Stone; }, Second));
    }
    ASSERT_TRUE(RunUntil([&drain] { return drain.IsDone(); }, Second));
    EXPECT_EQ(reveal->CurrentPhase(), Phase::Closed);
}

// A player whose stored progress already earns a gem when the game starts sees it revealed by the
// reveal screen, once a boot has brought the screens up (param: booting); the manager is idle after
// it, so the next gem of the menus is revealed at once.
class GemScreensAtStartUp : public GemScreens, public ::testing::WithParamInterface<bool> {};

TEST_P(GemScreensAtStartUp, AGemEarnedByStoredProgressIsRevealedOnceTheScreensStand) {
    // Stored before Load, because the gems compare themselves with the progress when the scene
    // starts. Stage 120 is far enough for the gem with key stage_clear_secret_gem100.
    prefs::Store().SetInt(Level::NextLevelKey, 120);
    const bool booting = GetParam();
    if (booting) {
        // The boot scene has to be there before the gems scene is loaded, so that the gem is
        // earned while the loading screen is still up.
        scene::Scene& boot = scene::SceneManager::Main().CreateScene("Boot");
        boot.CreateObject("BootLoader").AddComponent<BootLoader>().bootLoaderScene = "Boot";
        RunFrames(1);
    }
    Load();
    SecretGem* stageGem = nullptr;
    for (SecretGem* g : SecretGemManager::SecretGems())
        if (g->Key() == "stage_clear_secret_gem100") stageGem = g;
    ASSERT_NE(stageGem, nullptr);
    // The gem counts as collected straight away; only its reveal waits for the screens.
    EXPECT_TRUE(stageGem->HasCollected().Value());
    if (booting) {
        EXPECT_EQ(reveal->CurrentPhase(), Phase::Closed) << "the loading screen is still up";
        ASSERT_TRUE(RunUntil([] { return BootLoader::ScreensStand().Value(); }, Second));
        RunFrames(1);
    }
    EXPECT_EQ(reveal->CurrentPhase(), Phase::Stone);
    EXPECT_EQ(reveal->gemAchieved, stageGem);
    BreakAndClose();
    ASSERT_TRUE(RunUntil([this] { return reveal->CurrentPhase() == Phase::Closed; }, Second));

    CreditsButton::OnCloseCredits.Invoke();
    // Stone without a frame in between shows that the manager was idle. Had it still been busy,
    // this gem would have been queued.
    EXPECT_EQ(reveal->CurrentPhase(), Phase::Stone);
    EXPECT_EQ(reveal->gemAchieved, SecretGemManager::SecretGems().back());
}

// Bool runs the test with false and true, and the function below gives each run a readable name
// instead of an index.
INSTANTIATE_TEST_SUITE_P(BootedOrNot, GemScreensAtStartUp, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "Booting" : "ScreensBuiltDirectly");
                         });

TEST_F(GemScreens, ThirteenGemsMakeTwoPagesAndTheArrowSignalsANewGemOnTheNextPage) {
    Load();
    const std::vector<SecretGem*>& all = SecretGemManager::SecretGems();
    ASSERT_EQ(all.size(), 13u);
    SecretGem& last = *all.back();  // the credits gem, alone on page 1
    auto* group = Named("GemCollectionGroup")->GetComponent<pelago::ui::UIElementGroup>();
    group->TurnOn(0.25f);
    ASSERT_TRUE(RunUntil([] { return Active("GemCollectionView") && Active("GemButton:0"); }));
    RunFrames(Second / 2);
    auto* loader = Named("GemPages")->GetComponent<GemCollectionViewLoader>();
    // Pages count from 0: buttons 0 to 11 are on page 0 and button 12 is alone on page 1.
    ASSERT_EQ(loader->Panels().size(), 2u);
    EXPECT_EQ(loader->Buttons().size(), 13u);
    EXPECT_EQ(loader->GetButton(last), loader->Buttons()[12]);

    auto* next = Named("GemPageNext")->GetComponent<ImageEmphasizer>();
    EXPECT_FALSE(next->IsEmphasizing());
    CreditsButton::OnCloseCredits.Invoke();
    ASSERT_TRUE(last.HasCollected().Value());
    RunFrames(1);
    SecretGemManager::FetchNext();  // its reveal is dismissed
    ASSERT_TRUE(RunUntil([] { return !Active("GemRevealScreen"); }, Second));
    // Page 0 is in view, so the arrow has to point at the new gem on page 1. The two panel checks
    // show that only that page is marked.
    EXPECT_TRUE(next->IsEmphasizing());
    EXPECT_TRUE(loader->Panels()[1]->IsDirty().Value());
    EXPECT_FALSE(loader->Panels()[0]->IsDirty().Value());

    ASSERT_TRUE(Press("GemPageNext"));
    ASSERT_TRUE(RunUntil([] { return Active("GemButton:12"); }));
    RunFrames(Second / 2);  // the page has scrolled in
    auto* mark = Named("GemButton:12")->GetComponent<GemButton>()->dirtyIndicator;
    EXPECT_TRUE(mark->Shown());
    ASSERT_TRUE(Press("GemButton:12"));
    RunFrames(1);
    EXPECT_FALSE(last.Dirty().IsDirty().Value()) << "opening its detail marks the gem seen";
    EXPECT_EQ(prefs::Store().GetInt("secret_gem_dirty_secret_gem_pelago_crystal"), 0);
    EXPECT_FALSE(loader->Panels()[1]->IsDirty().Value());
    EXPECT_FALSE(mark->Shown());
    RunFrames(Second);
    // Shown turns false with the press, while the scale is given a second to reach exactly zero.
    EXPECT_EQ(mark->GetTransform().LocalScale(), glm::vec3(0.0f));
    ASSERT_TRUE(Active("GemDetailCloseButton"));
    ASSERT_TRUE(Press("GemDetailCloseButton"));
    ASSERT_TRUE(Press("GemPagePrev"));
    RunFrames(Second);
    EXPECT_FALSE(next->IsEmphasizing()) << "no new gem on page 1 any more";
}

// Found gems show their name, condition and quoted hint; the others their hint, or their
// condition when they have none, in black.
TEST_F(GemScreens, TheDetailShowsWhatIsKnownOfAGem) {
    Load();
    auto* detail = Named("GemDetailWindow")->GetComponent<GemDetail>();
    const std::vector<SecretGem*>& all = SecretGemManager::SecretGems();
    SecretGem* silver = nullptr;  // the one without a hint
    SecretGem* other = nullptr;
    // Sorts each gem into one of two variables by whether it has a hint. A later gem overwrites an
    // earlier one, so other ends up as the last gem with a hint.
    for (SecretGem* g : all) (g->data->hint.empty() ? silver : other) = g;
    ASSERT_NE(silver, nullptr);
    ASSERT_NE(other, nullptr);
    auto text = [](const char* name) { return Named(name)->GetComponent<canvas::Text>()->text; };

    detail->Show(*silver);
    EXPECT_EQ(text("GemHint"), WrapWords(silver->data->condition, 34));
    EXPECT_EQ(detail->image->color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    detail->Hide();

    // A 1 stored under the gem's key makes it count as found after the restart.
    prefs::Store().SetInt(other->Key(), 1);
    // The restart replaces the gem objects, so the gem is recognised afterwards by its data, whose
    // address stays the same.
    const SecretGemData* found = other->data;
    gems.Restart();
    Load();
    // The window of the first scene is gone after the restart and has to be looked up again.
    detail = Named("GemDetailWindow")->GetComponent<GemDetail>();
    for (SecretGem* g : SecretGemManager::SecretGems())
        if (g->data == found) other = g;
    detail->Show(*other);
    EXPECT_EQ(text("GemName"), other->data->gemName);
    // The quotation marks are added before wrapping, so they count towards the 34 columns.
    EXPECT_EQ(text("GemFlavor"), WrapWords("\"" + other->data->hint + "\"", 34));
    EXPECT_EQ(detail->image->color, glm::vec4(1.0f));
}

TEST(GemWords, WrapAtSpacesWithinTheColumns) {
    // "Fall 10 times" would need 13 columns, so the line breaks before "times"; "times on the" is
    // exactly 12 and fits.
    EXPECT_EQ(WrapWords("Fall 10 times on the same stage.", 12), "Fall 10\ntimes on the\nsame stage.");
    EXPECT_EQ(WrapWords("short", 12), "short");
    // A word longer than the line is kept whole, and a width of 0 leaves the text unwrapped.
    EXPECT_EQ(WrapWords("unbreakablewordhere", 5), "unbreakablewordhere");
    EXPECT_EQ(WrapWords("a b", 0), "a b");
}

}  // namespace
}  // namespace brindle
