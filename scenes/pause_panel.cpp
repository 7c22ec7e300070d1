/*
 * Builds the pause box, the countdown's graphics and the RunPause that controls them, then routes
 * the Resume, Restart and Menu clicks to it. RunPause sits on the panel group's object and
 * receives pointers to the graphics and to components of other scenes. Those components are looked
 * up by path once, during the build, so their scenes must be loaded earlier. The options panel
 * comes last, on a separate canvas, and is opened by the box's Options button.
 */
#include "scenes/pause_panel.h"

#include "art/art_library.h"
#include "art/ui_pictures.h"
#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/scene/scene_manager.h"
#include "flow/level_flow/game_starter.h"
#include "flow/pause/run_pause.h"
#include "scenes/modal_panel.h"
#include "scenes/options_panel.h"
#include "scenes/ui_style.h"
#include "ui/focus_scroll_view.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/transition.h"

namespace brindle {
namespace {

using ui_style::AddButton;

// Values set in the scene. Canvas units of the HUD's 960 x 600 reference.
constexpr glm::vec2 BoxSize{360.0f, 394.0f};
constexpr int OptionsSortOrder = 60;  // over the HUD (50), under the menus
constexpr glm::vec2 ResumeSize{240.0f, 72.0f};
constexpr glm::vec2 SmallSize{200.0f, 54.0f};
constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr float CountdownFontSize = 160.0f;
constexpr glm::vec2 CountdownSize{300.0f, 190.0f};  // no taller than the plate: inside the widest window
// Under the runner, over the track behind it: the runner and the way ahead stay in sight.
constexpr glm::vec2 CountdownPosition{0.0f, -140.0f};
constexpr glm::vec2 ShadowOffset{4.0f, -4.0f};
constexpr glm::vec4 ShadowColor{0.02f, 0.03f, 0.08f, 0.9f};
// A dark disc under the number: the tap-marker gold on it reads over the cream track and every ground.
constexpr glm::vec2 PlateSize{190.0f, 190.0f};
constexpr glm::vec4 PlateColor{0.07f, 0.09f, 0.18f, 0.78f};
constexpr glm::vec4 CountdownColor{1.0f, 0.72f, 0.01f, 1.0f};

// Gives null when no object stands at the path, so a caller can build the panel without that
// scene; the result is not looked up again later.
template <typename T>
T* FindComponent(scene::SceneManager& scenes, const char* path) {
    scene::GameObject* object = scenes.Find(path);
    return object ? object->GetComponent<T>() : nullptr;
}

canvas::Sprite Picture(const art::ArtLibrary* art, const char* region, render::NineSlice slice) {
    // With no loaded art the graphic gets a default sprite and keeps its colour and size.
    if (!art || !art->IsLoaded()) return {};
    const art::SpriteRef ref = art->Sprite(art::Sheet::Ui, region);
    return canvas::Sprite{ref.texture, ref.uvRect, slice};
}

}  // namespace

RunPause& AddPausePanel(scene::GameObject& hudRoot, const art::ArtLibrary* art) {
    const canvas::Sprite button = ui_style::ButtonSprite(art);
    ui_style::ModalPanel panel = ui_style::AddModalPanel(
        hudRoot, "PausePanel", "Paused", BoxSize, Picture(art, art::regions::Panel, art::PanelSlice()));
    // Offsets are from the box's centre, which has 197 units above and below it. Resume covers 98
    // to 26, Restart 7 to -47, Options -59 to -113 and Menu -125 to -179. That leaves 18 units at
    // the bottom, and the heading ends at 133, so a further button needs a taller box.
    canvas::Button& resume = AddButton(*panel.box, "PauseResumeButton", "RESUME", Centre, {0.0f, 62.0f},
                                       ResumeSize, button, ui_style::ButtonColor, 34.0f);
    canvas::Button& restart = AddButton(*panel.box, "PauseRestartButton", "Restart", Centre, {0.0f, -20.0f},
                                        SmallSize, button, ui_style::SecondaryColor, 26.0f);
    // Gets no click subscription beside the other three: BuildOptionsPanel takes this button as
    // its opener.
    canvas::Button& options = AddButton(*panel.box, "PauseOptionsButton", "Options", Centre, {0.0f, -86.0f},
                                        SmallSize, button, ui_style::SecondaryColor, 26.0f);
    canvas::Button& menu = AddButton(*panel.box, "PauseMenuButton", "Menu", Centre, {0.0f, -152.0f},
                                     SmallSize, button, ui_style::SecondaryColor, 26.0f);

    // Disc, shadow and number are added from back to front. They hang from the HUD's root, not
    // from the panel, so hiding the panel does not hide them.
    scene::GameObject& plate = hudRoot.AddChild("PauseCountdownPlate");
    ui_style::Place(plate, Centre, CountdownPosition, PlateSize);
    auto& disc = plate.AddComponent<canvas::Image>();
    disc.sprite = Picture(art, art::regions::Iris, {});
    disc.color = PlateColor;
    // The disc lies over the play area and must not take presses meant for what is behind it.
    disc.raycastTarget = false;
    scene::GameObject& shadow = hudRoot.AddChild("PauseCountdownShadow");
    ui_style::Place(shadow, Centre, CountdownPosition + ShadowOffset, CountdownSize);
    // Same font size and box as the number, 4 units right and 4 down, so the shadow matches only
    // while both texts hold the same string. RunPause gets both for that reason.
    canvas::Text& shade = ui_style::AddText(shadow, "", CountdownFontSize);
    shade.color = ShadowColor;
    scene::GameObject& countdown = hudRoot.AddChild("PauseCountdown");
    ui_style::Place(countdown, Centre, CountdownPosition, CountdownSize);
    canvas::Text& number = ui_style::AddText(countdown, "", CountdownFontSize);
    number.color = CountdownColor;

    auto& pause = panel.group->Object().AddComponent<RunPause>();
    pause.panel = panel.group;
    pause.countdownText = &number;
    pause.countdownShadow = &shade;
    pause.countdownPlate = &disc;
    scene::SceneManager& scenes = hudRoot.Manager();
    pause.gameStarter = FindComponent<GameStarter>(scenes, "GameFlow");
    pause.transition = FindComponent<Transition>(scenes, "Transition");
    pause.mainFocusScrollView = FindComponent<FocusScrollView>(scenes, "Menus/MainMenuView");
    RunPause* handle = &pause;
    // The three subscriptions end with RunPause's lifetime, so the captured pointer is not used
    // after it is gone.
    resume.OnClick().Subscribe([handle](const rx::Unit&) { handle->Resume(); }).AddTo(pause.Lifetime());
    restart.OnClick().Subscribe([handle](const rx::Unit&) { handle->Restart(); }).AddTo(pause.Lifetime());
    menu.OnClick().Subscribe([handle](const rx::Unit&) { handle->Menu(); }).AddTo(pause.Lifetime());
    // Over the pause panel, on a canvas of its own that lays the panel out for a tall window too.
    BuildOptionsPanel(AddOptionsCanvas(hudRoot.GetScene(), "PauseOptions", OptionsSortOrder), options, art);
    return pause;
}

}  // namespace brindle
