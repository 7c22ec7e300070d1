#include "app/window_keys.h"

#include <algorithm>
#include <glm/vec2.hpp>
#include <string_view>
#include <utility>

#include "ads/ad_network_manager.h"
#include "engine/canvas/button.h"
#include "engine/canvas/key_focus.h"
#include "engine/canvas/pointer_router.h"
#include "engine/canvas/pointer_target.h"
#include "engine/canvas/slider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "flow/pause/run_pause.h"
#include "menus/level_select.h"
#include "presentation/camera/bird_eye_cam.h"
#include "scenes/game_over_scene.h"
#include "scenes/gameplay_scene.h"
#include "scenes/gems_scene.h"
#include "scenes/menus_scene.h"
#include "state/game_state.h"
#include "state/level.h"
#include "ui/focus_scroll_view.h"
#include "ui/tutorial/ui_tutorial.h"

namespace brindle {
namespace {

using platform::Key;

constexpr const char* MainMenuViewPath = "Menus/MainMenuView";
constexpr const char* StageViewName = "StageView";
constexpr const char* PauseResumeButton = "PauseResumeButton";

template <typename T>
T* FindComponent(const char* path) {
    scene::GameObject* object = scene::SceneManager::Main().Find(path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Escape on an offered or playing video leaves it, as its close button does (no reward).
bool CloseVideo() {
    RewardedVideoStandIn* video = FindVideo();
    if (video == nullptr || video->CurrentPhase() == RewardedVideoStandIn::Phase::Idle) return false;
    video->Close();
    return true;
}

scene::GameObject* FindActive(scene::GameObject& object, std::string_view name) {
    if (!object.ActiveInHierarchy()) return nullptr;
    if (object.Name() == name) return &object;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (scene::GameObject* found = FindActive(object.Child(i), name)) return found;
    return nullptr;
}

scene::GameObject* FindActiveIn(const char* sceneName, std::string_view name) {
    const scene::Scene* owner = scene::SceneManager::Main().FindScene(sceneName);
    if (owner == nullptr) return nullptr;
    for (scene::GameObject* root : owner->RootObjects())
        if (scene::GameObject* found = FindActive(*root, name)) return found;
    return nullptr;
}

scene::GameObject* FindActiveInMenus(std::string_view name) {
    return FindActiveIn(MenusSceneName, name);
}

canvas::Selectable* SelectableOf(scene::GameObject* object) {
    return object != nullptr ? object->GetComponent<canvas::Selectable>() : nullptr;
}

// A key presses a button as a click on it would (through the router, so whatever covers it, the
// wipe or an overlay, still takes the press).
bool PressActive(scene::GameObject* button) {
    canvas::Rect rect;
    if (button == nullptr || !canvas::ScreenRectOf(*button, rect)) return false;
    canvas::PointerRouter& router = canvas::PointerRouter::Main();
    if (router.IsPointerDown()) return false;
    router.PointerDown(rect.Center());
    router.PointerUp(rect.Center());
    return true;
}

// Escape on an open panel: its close button (the rating prompt's "not now").
bool CloseOpenPanel() {
    constexpr std::pair<const char*, const char*> Closers[] = {
        {GameOverSceneName, "RatingNotNowButton"}, {MenusSceneName, "LeaderboardCloseButton"},
        {MenusSceneName, "CreditsCloseButton"},    {MenusSceneName, "OptionsCloseButton"},
        {GamePlaySceneName, "OptionsCloseButton"},
    };
    for (const auto& [sceneName, button] : Closers)
        if (PressActive(FindActiveIn(sceneName, button))) return true;
    return false;
}

// The Options panel's close button while the panel shows, over the title page or the pause panel.
scene::GameObject* OpenOptionsClose() {
    for (const char* sceneName : {GamePlaySceneName, MenusSceneName})
        if (scene::GameObject* close = FindActiveIn(sceneName, "OptionsCloseButton")) return close;
    return nullptr;
}

// The spotlight up now, over the game-over screen or the gem collection; none while none is open.
UITutorial* OpenSpotlight() {
    constexpr std::pair<const char*, const char*> Overlays[] = {
        {GameOverSceneName, "TutorialOverlay"},
        {GemsSceneName, "GemTutorialOverlay"},
    };
    for (const auto& [sceneName, overlay] : Overlays) {
        scene::GameObject* object = FindActiveIn(sceneName, overlay);
        auto* tutorial = object != nullptr ? object->GetComponent<UITutorial>() : nullptr;
        if (tutorial != nullptr && tutorial->IsOpen()) return tutorial;
    }
    return nullptr;
}

// A spotlight keeps the keys to itself: Space/Enter press the focused control above the dim (or,
// with none shown, what closes the spotlight: its OK, or the spotlit button), Escape and Start close
// it. A key that comes while the explanation is still growing in is taken and does nothing, as a
// click then would.
bool PressSpotlightKey(UITutorial& spotlight, bool confirm) {
    canvas::PointerRouter& router = canvas::PointerRouter::Main();
    if (!confirm) {
        (void)spotlight.Dismiss();
        return true;
    }
    if (canvas::PressFocus(router)) return true;
    if (canvas::Button* closer = spotlight.Closer(); closer != nullptr && closer->interactable)
        (void)PressActive(&closer->Object());
    return true;
}

// The bird's-eye view hides the game-over screen but its own button: Space, Enter and Escape leave it.
bool LeaveBirdEye() {
    if (GameState::CurrentState().Value() != GameState::State::GameOver || !BirdEyeCam::BirdEyeOn().Value())
        return false;
    return PressActive(FindActiveIn(GameOverSceneName, "BirdEyeButton"));
}

FocusScrollView* StageView() {
    scene::GameObject* object = FindActiveInMenus(StageViewName);
    return object != nullptr ? object->GetComponent<FocusScrollView>() : nullptr;
}

KeyScreen CurrentKeyScreen() {
    switch (GameState::CurrentState().Value()) {
        case GameState::State::GameOver:
            return KeyScreen::GameOver;
        case GameState::State::MainMenu: {
            // The title page is the main view's first page, the stage select the other.
            const FocusScrollView* view = FindComponent<FocusScrollView>(MainMenuViewPath);
            if (view == nullptr || !view->IsStarted()) return KeyScreen::None;
            const bool title = view->FocusingIndex().Value() == view->MinIdx();
            return title ? KeyScreen::Title : KeyScreen::StageSelect;
        }
        case GameState::State::Playing:
            break;
    }
    return KeyScreen::None;
}

bool InRun() {
    return GameState::CurrentState().Value() == GameState::State::Playing;
}

// A run whose time the pause holds: the panel or its countdown is up.
RunPause* HeldPause() {
    RunPause* pause = RunPause::Current();
    return pause != nullptr && pause->HoldsTime() ? pause : nullptr;
}

// The gem screens lie over the menus and the game-over screen: while one is up, the keys are its own.
// Space or Enter hits the stone and closes the info or detail window, Escape closes the top window,
// Left and Right turn the collection's pages. Keys it has no use for are still taken, so nothing
// behind it moves.
bool PressGemScreenKey(Key key) {
    auto up = [](const char* name) { return FindActiveIn(GemsSceneName, name); };
    const bool confirm = key == Key::Space || key == Key::Enter;
    const char* button = nullptr;
    if (up("GemRevealScreen")) {
        if (up("GemInfoCloseButton") && (confirm || key == Key::Escape))
            button = "GemInfoCloseButton";
        else if (up("GemStone") && confirm)
            button = "GemStone";
    } else if (up("GemDetail")) {
        if (confirm || key == Key::Escape) button = "GemDetailCloseButton";
    } else if (up("GemCollectionView")) {
        if (key == Key::Escape) button = "GemCollectionBackButton";
        if (key == Key::Left) button = "GemPagePrev";
        if (key == Key::Right) button = "GemPageNext";
    } else {
        return false;
    }
    if (button != nullptr) (void)PressActive(up(button));
    return true;
}

bool GemScreenUp() {
    for (const char* name : {"GemRevealScreen", "GemDetail", "GemCollectionView"})
        if (FindActiveIn(GemsSceneName, name)) return true;
    return false;
}

bool OnGemScreen(const canvas::Selectable& candidate) {
    return candidate.Object().GetScene().Name() == GemsSceneName;
}

// While a gem screen is up the focus stays on it; one left on the screen below is let go.
canvas::Selectable* GemScreenFocus(canvas::PointerRouter& router) {
    canvas::Selectable* focused = canvas::ReachableFocus(router);
    if (focused != nullptr && OnGemScreen(*focused)) return focused;
    router.SetFocused(nullptr);
    return nullptr;
}

// Escape on the stage select returns to the title page.
bool LeaveStageSelect() {
    if (CurrentKeyScreen() != KeyScreen::StageSelect) return false;
    FocusScrollView* view = FindComponent<FocusScrollView>(MainMenuViewPath);
    if (view == nullptr) return false;
    view->FocusOn(view->MinIdx());
    return true;
}

glm::vec2 Direction(Key arrow) {
    switch (arrow) {
        case Key::Left:
            return {-1.0f, 0.0f};
        case Key::Right:
            return {1.0f, 0.0f};
        case Key::Up:
            return {0.0f, -1.0f};
        default:
            return {0.0f, 1.0f};
    }
}

// The button the focus first shows on: the one Enter presses with no focus shown.
const canvas::Selectable* MainButton() {
    if (HeldPause() != nullptr) return SelectableOf(FindActiveIn(GamePlaySceneName, PauseResumeButton));
    const KeyScreen screen = CurrentKeyScreen();
    const KeyTarget target = KeyTargetOn(Key::Enter, screen, Level::NextLevel().Value());
    if (target.button.empty()) return nullptr;
    return SelectableOf(
        FindActiveIn(screen == KeyScreen::GameOver ? GameOverSceneName : MenusSceneName, target.button));
}

}  // namespace

RewardedVideoStandIn* FindVideo() {
    AdNetworkManager* network = FindComponent<AdNetworkManager>("Ads");
    return network != nullptr ? &network->Video() : nullptr;
}

KeyTarget KeyTargetOn(Key key, KeyScreen screen, int nextLevel) {
    const bool confirm = key == Key::Space || key == Key::Enter;
    switch (screen) {
        case KeyScreen::Title:
            if (confirm) return {"PlayButton"};
            if (key == Key::Right) return {"MenuPageNext"};
            break;
        case KeyScreen::StageSelect:
            if (key == Key::Left) return {"StagePagePrev"};
            if (key == Key::Right) return {"StagePageNext"};
            if (confirm) {
                // Once every stage is cleared the last one is offered again.
                const int stage = std::clamp(nextLevel, 0, Level::LevelMax);
                return {"StageButton:" + std::to_string(stage), stage / LevelSelectViewLoader::LevelPerPanel};
            }
            break;
        case KeyScreen::GameOver:
            if (confirm) return {"RestartButton"};
            if (key == Key::Escape) return {"MainButton"};
            break;
        case KeyScreen::None:
            break;
    }
    return {};
}

WindowKeys::WindowKeys() {
    // A new screen starts without a focus shown: its first arrow shows it on the main button.
    for (GameState::State state :
         {GameState::State::MainMenu, GameState::State::Playing, GameState::State::GameOver})
        GameState::OnStateEnter(state)
            .Subscribe([](GameState::State) { canvas::PointerRouter::Main().SetFocused(nullptr); })
            .AddTo(_states);
}

bool WindowKeys::Back() {
    if (CloseVideo()) return true;
    if (UITutorial* spotlight = OpenSpotlight()) return PressSpotlightKey(*spotlight, false);
    if (PressGemScreenKey(Key::Escape) || CloseOpenPanel() || LeaveBirdEye()) return true;
    if (InRun()) {
        RunPause* pause = RunPause::Current();
        return pause != nullptr && pause->Toggle();
    }
    return LeaveStageSelect() || PressKeyTarget(Key::Escape);
}

bool WindowKeys::Confirm() {
    canvas::PointerRouter& router = canvas::PointerRouter::Main();
    if (InRun()) {
        RunPause* pause = HeldPause();
        if (pause == nullptr) return false;
        // Over the pause panel the Options keep the keys: no focus shown, no resume.
        if (OpenOptionsClose() != nullptr) {
            (void)canvas::PressFocus(router);
            return true;
        }
        // Taken even while counting down: a tap then would land on a run that is not moving yet.
        if (pause->CurrentPhase() == RunPause::Phase::Paused && !canvas::PressFocus(router)) pause->Resume();
        return true;
    }
    if (UITutorial* spotlight = OpenSpotlight()) return PressSpotlightKey(*spotlight, true);
    if (GemScreenUp()) {
        if (GemScreenFocus(router) == nullptr || !canvas::PressFocus(router))
            (void)PressGemScreenKey(Key::Enter);
        return true;
    }
    return canvas::PressFocus(router) || LeaveBirdEye() || PressKeyTarget(Key::Enter);
}

void WindowKeys::Arrow(Key arrow) {
    canvas::PointerRouter& router = canvas::PointerRouter::Main();
    // Left and Right set a focused slider; Up and Down move on.
    if ((arrow == Key::Left || arrow == Key::Right) &&
        canvas::StepFocusedSlider(router, arrow == Key::Right ? 1 : -1))
        return;
    if (InRun()) {
        RunPause* pause = HeldPause();
        if (pause == nullptr || pause->CurrentPhase() != RunPause::Phase::Paused) return;
        (void)canvas::MoveFocus(router, Direction(arrow), MainButton());
        return;
    }
    if (OpenSpotlight() != nullptr) {
        // Only what is above the dim can take the focus; nowhere further is nowhere.
        (void)canvas::MoveFocus(router, Direction(arrow));
        return;
    }
    if (GemScreenUp()) {
        (void)GemScreenFocus(router);
        // Nowhere further that way: the collection turns its page.
        if (!canvas::MoveFocus(router, Direction(arrow), nullptr, OnGemScreen))
            (void)PressGemScreenKey(arrow);
        return;
    }
    if (canvas::ReachableFocus(router) == nullptr) {
        if (canvas::MoveFocus(router, Direction(arrow), MainButton())) return;
    } else if (canvas::MoveFocus(router, Direction(arrow))) {
        return;
    }
    // Nowhere further that way: the screen's own meaning of the arrow (turn the page).
    (void)PressKeyTarget(arrow);
}

void WindowKeys::PauseRun() {
    // A gamepad's Start: over a spotlight it closes it, as Escape does.
    if (UITutorial* spotlight = OpenSpotlight()) {
        (void)PressSpotlightKey(*spotlight, false);
        return;
    }
    // Over the Options panel it closes the panel, as over a spotlight.
    if (PressActive(OpenOptionsClose())) return;
    if (!InRun()) return;
    if (RunPause* pause = RunPause::Current()) (void)pause->Toggle();
}

bool WindowKeys::PressKeyTarget(Key key) {
    const KeyScreen screen = CurrentKeyScreen();
    const KeyTarget target = KeyTargetOn(key, screen, Level::NextLevel().Value());
    if (target.button.empty()) return false;
    if (target.stagePage >= 0) {
        FocusScrollView* stages = StageView();
        if (stages == nullptr) return false;
        if (stages->FocusingIndex().Value() != target.stagePage || stages->IsScrolling()) {
            // A page just switched on lays its buttons out in the coming frame; press it after that.
            stages->FocusOnImmediately(target.stagePage);
            _stageButtonToPress = target.button;
            return true;
        }
    }
    const char* sceneName = screen == KeyScreen::GameOver ? GameOverSceneName : MenusSceneName;
    return PressActive(FindActiveIn(sceneName, target.button));
}

void WindowKeys::PressStageButtonInView() {
    if (_stageButtonToPress.empty()) return;
    // Dropped, not kept, when the stage select was left meanwhile: a late press would surprise.
    if (CurrentKeyScreen() == KeyScreen::StageSelect)
        (void)PressActive(FindActiveInMenus(_stageButtonToPress));
    _stageButtonToPress.clear();
}

}  // namespace brindle
