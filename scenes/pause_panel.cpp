#include "scenes/pause_panel.h"

#include "art/art_library.h"
#include "art/ui_pictures.h"
#include "engine/canvas/button.h"
#include "engine/scene/scene_manager.h"
#include "flow/level_flow/game_starter.h"
#include "flow/pause/run_pause.h"
#include "scenes/modal_panel.h"
#include "scenes/ui_style.h"
#include "ui/focus_scroll_view.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/transition.h"

namespace brindle {
namespace {

using ui_style::AddButton;

// Values set in the scene. Canvas units of the HUD's 960 x 600 reference.
constexpr glm::vec2 BoxSize{360.0f, 330.0f};
constexpr glm::vec2 ResumeSize{240.0f, 72.0f};
constexpr glm::vec2 SmallSize{200.0f, 54.0f};
constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr float CountdownFontSize = 160.0f;
constexpr glm::vec2 CountdownSize{300.0f, 200.0f};
// Under the runner, over the track behind it: the runner and the way ahead stay in sight.
constexpr glm::vec2 CountdownPosition{0.0f, -150.0f};
constexpr glm::vec2 ShadowOffset{5.0f, -5.0f};
constexpr glm::vec4 ShadowColor{0.05f, 0.06f, 0.12f, 0.7f};

template <typename T>
T* FindComponent(scene::SceneManager& scenes, const char* path) {
    scene::GameObject* object = scenes.Find(path);
    return object ? object->GetComponent<T>() : nullptr;
}

canvas::Sprite Picture(const art::ArtLibrary* art, const char* region, render::NineSlice slice) {
    if (!art || !art->IsLoaded()) return {};
    const art::SpriteRef ref = art->Sprite(art::Sheet::Ui, region);
    return canvas::Sprite{ref.texture, ref.uvRect, slice};
}

}  // namespace

RunPause& AddPausePanel(scene::GameObject& hudRoot, const art::ArtLibrary* art) {
    const canvas::Sprite button = ui_style::ButtonSprite(art);
    ui_style::ModalPanel panel = ui_style::AddModalPanel(
        hudRoot, "PausePanel", "Paused", BoxSize, Picture(art, art::regions::Panel, art::PanelSlice()));
    canvas::Button& resume = AddButton(*panel.box, "PauseResumeButton", "RESUME", Centre, {0.0f, 30.0f},
                                       ResumeSize, button, ui_style::ButtonColor, 34.0f);
    canvas::Button& restart = AddButton(*panel.box, "PauseRestartButton", "Restart", Centre, {0.0f, -52.0f},
                                        SmallSize, button, ui_style::SecondaryColor, 26.0f);
    canvas::Button& menu = AddButton(*panel.box, "PauseMenuButton", "Menu", Centre, {0.0f, -118.0f},
                                     SmallSize, button, ui_style::SecondaryColor, 26.0f);

    scene::GameObject& shadow = hudRoot.AddChild("PauseCountdownShadow");
    ui_style::Place(shadow, Centre, CountdownPosition + ShadowOffset, CountdownSize);
    canvas::Text& shade = ui_style::AddText(shadow, "", CountdownFontSize);
    shade.color = ShadowColor;
    scene::GameObject& countdown = hudRoot.AddChild("PauseCountdown");
    ui_style::Place(countdown, Centre, CountdownPosition, CountdownSize);
    canvas::Text& number = ui_style::AddText(countdown, "", CountdownFontSize);

    auto& pause = panel.group->Object().AddComponent<RunPause>();
    pause.panel = panel.group;
    pause.countdownText = &number;
    pause.countdownShadow = &shade;
    scene::SceneManager& scenes = hudRoot.Manager();
    pause.gameStarter = FindComponent<GameStarter>(scenes, "GameFlow");
    pause.transition = FindComponent<Transition>(scenes, "Transition");
    pause.mainFocusScrollView = FindComponent<FocusScrollView>(scenes, "Menus/MainMenuView");
    RunPause* handle = &pause;
    resume.OnClick().Subscribe([handle](const rx::Unit&) { handle->Resume(); }).AddTo(pause.Lifetime());
    restart.OnClick().Subscribe([handle](const rx::Unit&) { handle->Restart(); }).AddTo(pause.Lifetime());
    menu.OnClick().Subscribe([handle](const rx::Unit&) { handle->Menu(); }).AddTo(pause.Lifetime());
    return pause;
}

}  // namespace brindle
