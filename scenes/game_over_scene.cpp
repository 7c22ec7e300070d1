#include "scenes/game_over_scene.h"

#include <string>

#include "art/art_library.h"
#include "art/item_button_pictures.h"
#include "art/palette.h"
#include "art/ui_pictures.h"
#include "engine/audio/scene/audio_source.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/log.h"
#include "flow/game_over/game_over_ui.h"
#include "flow/level_flow/game_starter.h"
#include "flow/turtle/skip_button.h"
#include "flow/turtle/turtle_button.h"
#include "gems/screens/gem_collection.h"
#include "gems/secret_gem_manager.h"
#include "menus/menu_widgets.h"
#include "presentation/audio/game_over_audio.h"
#include "replay/replay_watch.h"
#include "replay/run_recorder.h"
#include "scenes/game_over_summary_lines.h"
#include "scenes/game_over_tutorials.h"
#include "scenes/services_panels.h"
#include "scenes/sound_assets.h"
#include "scenes/ui_style.h"
#include "services/platform/rating_window.h"
#include "ui/focus_scroll_view.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/pelago/ui_elements.h"
#include "ui/transition.h"

namespace brindle {
namespace {

using ui_style::AddButton;
using ui_style::AddText;
using ui_style::ButtonColor;
using ui_style::Place;
using ui_style::SecondaryColor;

// Values set in the scene. Sizes are canvas units of the 960 x 600 reference.
constexpr glm::vec2 ReferenceResolution{960.0f, 600.0f};
constexpr glm::vec2 PortraitReferenceResolution{600.0f, 960.0f};  // portrait windows
constexpr int GameOverSortOrder = 200;  // over the menus, under the wipe and the video overlay
constexpr const char* TurtleRestartButtonName = "TurtleRestartButton";
constexpr glm::vec2 RestartSize{260.0f, 96.0f};
constexpr glm::vec2 ItemButtonSize{120.0f, 120.0f};
constexpr glm::vec2 SmallButtonSize{180.0f, 56.0f};
constexpr glm::vec2 BirdEyeSize{170.0f, 56.0f};
constexpr glm::vec2 BirdEyePosition{-101.0f, -44.0f};  // from the top right corner
// Portrait has the width free above the title: room for the label at the largest text size.
constexpr glm::vec2 PortraitBirdEyeSize{250.0f, 56.0f};
constexpr glm::vec2 PortraitBirdEyePosition{-141.0f, -44.0f};
// Menu, Replay and Gems in one row under the item buttons.
constexpr float SmallRowY = -150.0f;
constexpr float SmallRowSpacing = 200.0f;
constexpr float PortraitSmallRowY = -270.0f;
constexpr float PortraitSmallRowSpacing = 180.0f;
constexpr glm::vec2 PortraitSmallButtonSize{160.0f, 56.0f};
constexpr glm::vec4 ReplayButtonColor{0.86f, 0.18f, 0.22f, 1.0f};
constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr glm::vec4 BackdropColor{0.04f, 0.05f, 0.09f, 0.62f};
// Light, so the green turtle and the dark video screen stand out on it.
constexpr glm::vec4 TurtleFaceColor{0.90f, 0.96f, 0.86f, 1.0f};
constexpr glm::vec4 SkipFaceColor{0.95f, 0.56f, 0.22f, 1.0f};
// The turtle and skip buttons switch their own objects on when earned; a slot of their own keeps
// that apart from the group's show and hide.
scene::GameObject& AddSlot(scene::GameObject& parent, const char* name, glm::vec2 position) {
    scene::GameObject& slot = parent.AddChild(name);
    Place(slot, {0.5f, 0.5f}, position, ItemButtonSize);
    return slot;
}

canvas::Sprite ItemButtonPicture(const art::ArtLibrary* art, const char* region) {
    if (!art || !art->IsLoaded()) return {};
    const art::SpriteRef ref = art->Sprite(art::Sheet::ItemButtons, region);
    return canvas::Sprite{ref.texture, ref.uvRect, {}};
}

void SetPicture(scene::GameObject& button, const char* path, const canvas::Sprite& picture) {
    if (scene::GameObject* object = button.Find(path)) {
        if (auto* image = object->GetComponent<canvas::Image>()) image->sprite = picture;
    }
}

// The faces of the turtle and skip buttons: the rounded button with each one's pictures, and the
// turtle button's emphasis from the fourth fall on one stage.
void DressItemButtons(canvas::Button& turtle, canvas::Button& skip, TurtleButtonActivator& activator,
                      const canvas::Sprite& face, const art::ArtLibrary* art) {
    const canvas::Sprite item = ItemButtonPicture(art, art::regions::TurtleItem);
    if (auto* image = turtle.Object().GetComponent<canvas::Image>()) {
        image->sprite = face;
        image->color = TurtleFaceColor;
    }
    auto& turtleFace = *turtle.Object().GetComponent<TurtleButton>();
    turtleFace.dirtySprite = item;
    turtleFace.adSprite = ItemButtonPicture(art, art::regions::TurtleVideo);
    SetPicture(turtle.Object(), "TurtleCountBadge", face);
    turtle.Object().AddComponent<ImageEmphasizer>().EmphasizeWhile(activator.IsEmphasized());

    if (auto* image = skip.Object().GetComponent<canvas::Image>()) {
        image->sprite = face;
        image->color = SkipFaceColor;
    }
    SetPicture(skip.Object(), SkipButton::PictureName, ItemButtonPicture(art, art::regions::SkipStage));
    auto& skipFace = *skip.Object().GetComponent<SkipButton>();
    skipFace.audioSource = &skip.Object().AddComponent<audio::AudioSource>();
    skipFace.clickSound = GameSoundAssets().click;
    skipFace.notEarnedSound = GameSoundAssets().locked;
    SetPicture(skip.Object(), std::string("SkipProgress/").append(SkipButton::ProgressPictureName).c_str(),
               item);
}

// Gives null both when no object has that name and when the object lacks a T, so one null check at
// the caller covers both cases.
template <typename T>
T* FindComponent(scene::SceneManager& scenes, const char* name) {
    scene::GameObject* object = scenes.Find(name);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void BuildGameOverScene(scene::Scene& scene, const GameOverSettings& settings) {
    const canvas::Sprite button = ui_style::ButtonSprite(settings.art);
    scene::SceneManager& scenes = scene.Manager();
    auto* starter = FindComponent<GameStarter>(scenes, "GameFlow");
    auto* transition = FindComponent<Transition>(scenes, "Transition");
    auto* mainView = FindComponent<FocusScrollView>(scenes, "Menus/MainMenuView");
    if (!starter || !transition) {
        core::LogError("BuildGameOverScene(): no GameStarter or Transition; load the persistent flow first");
    }
    if (!mainView) core::LogError("BuildGameOverScene(): no \"MainMenuView\"; load the menus first");

    scene::GameObject& root = scene.CreateObject("GameOver");
    auto& canvasComponent = root.AddComponent<canvas::Canvas>();
    canvasComponent.referenceResolution = ReferenceResolution;
    canvasComponent.portraitReferenceResolution = PortraitReferenceResolution;
    canvasComponent.screenMatchMode = canvas::Canvas::ScreenMatchMode::Expand;
    canvasComponent.sortOrder = GameOverSortOrder;
    root.AddComponent<canvas::RectTransform>().Stretch();

    scene::GameObject& panel = root.AddChild("GameOverPanel");
    panel.AddComponent<canvas::RectTransform>().Stretch();
    auto& group = panel.AddComponent<pelago::ui::UIElementGroup>();

    scene::GameObject& backdrop = panel.AddChild("GameOverBackdrop");
    backdrop.AddComponent<canvas::RectTransform>().Stretch();
    auto& dim = backdrop.AddComponent<canvas::Image>();
    dim.color = BackdropColor;
    dim.raycastTarget = false;
    // Fades up to its own alpha, so the stage the runner fell from stays in sight under the screen.
    auto& fade = backdrop.AddComponent<pelago::ui::FadeImageElement>();
    fade.onAlpha = BackdropColor.a;
    fade.raycastTarget = false;

    scene::GameObject& title = panel.AddChild("GameOverTitle");
    Place(title, {0.5f, 1.0f}, {0.0f, -110.0f}, {560.0f, 100.0f});
    // Portrait: lower, clear of the bird's-eye button in the corner.
    ui_style::PlaceInPortrait(title, {0.5f, 1.0f}, {0.0f, -160.0f}, {440.0f, 100.0f});
    AddText(title, "Game over", 80.0f);
    title.AddComponent<pelago::ui::FadeTextElement>();

    scene::GameObject& stage = panel.AddChild("GameOverStage");
    Place(stage, {0.5f, 1.0f}, {0.0f, -190.0f}, {400.0f, 50.0f});
    ui_style::PlaceInPortrait(stage, {0.5f, 1.0f}, {0.0f, -240.0f}, {400.0f, 50.0f});
    canvas::Text& stageText = AddText(stage, "", 36.0f);
    stage.AddComponent<pelago::ui::FadeTextElement>();

    AddGameOverSummary(root, panel);

    // One scaled container: hidden buttons are inactive, so nothing can press them.
    scene::GameObject& buttons = panel.AddChild("GameOverButtons");
    buttons.AddComponent<canvas::RectTransform>().Stretch();
    buttons.AddComponent<ScaleElement>();

    canvas::Button& restart = AddButton(buttons, "RestartButton", "RESTART", Centre, {0.0f, -10.0f},
                                        RestartSize, button, ButtonColor, 44.0f);
    // Portrait: the turtle and skip buttons go under RESTART instead of beside it.
    ui_style::PlaceInPortrait(restart.Object(), Centre, {0.0f, 40.0f}, RestartSize);
    // The turtle button's activator lives on the root, which is live from the start: it must count
    // the falls before the screen first comes up.
    scene::GameObject& turtleSlot = AddSlot(buttons, "TurtleSlot", {-230.0f, -10.0f});
    ui_style::PlaceInPortrait(turtleSlot, Centre, {-110.0f, -110.0f}, ItemButtonSize);
    canvas::Button& turtle = TurtleButton::Build(turtleSlot, root);
    turtle.Object().SetName(TurtleRestartButtonName);
    scene::GameObject& skipSlot = AddSlot(buttons, "SkipSlot", {230.0f, -10.0f});
    ui_style::PlaceInPortrait(skipSlot, Centre, {110.0f, -110.0f}, ItemButtonSize);
    canvas::Button& skip = SkipButton::Build(skipSlot);
    DressItemButtons(turtle, skip, *root.GetComponent<TurtleButtonActivator>(), button, settings.art);
    canvas::Button& main = AddButton(buttons, "MainButton", "Menu", Centre, {-SmallRowSpacing, SmallRowY},
                                     SmallButtonSize, button, SecondaryColor, 28.0f);
    ui_style::PlaceInPortrait(main.Object(), Centre, {-PortraitSmallRowSpacing, PortraitSmallRowY},
                              PortraitSmallButtonSize);
    canvas::Button& replay = AddButton(buttons, "ReplayButton", "Replay", Centre, {0.0f, SmallRowY},
                                       SmallButtonSize, button, ReplayButtonColor, 28.0f);
    ui_style::PlaceInPortrait(replay.Object(), Centre, {0.0f, PortraitSmallRowY}, PortraitSmallButtonSize);
    canvas::Button& gems =
        AddButton(buttons, "GameOverGemsButton", "Gems", Centre, {SmallRowSpacing, SmallRowY},
                  SmallButtonSize, button, art::palette::GemCyan(), 28.0f);
    ui_style::PlaceInPortrait(gems.Object(), Centre, {PortraitSmallRowSpacing, PortraitSmallRowY},
                              PortraitSmallButtonSize);

    // Outside the group: it must stay while the bird's-eye view has the rest hidden.
    canvas::Button& birdEye = AddButton(root, "BirdEyeButton", "Whole track", {1.0f, 1.0f}, BirdEyePosition,
                                        BirdEyeSize, button, SecondaryColor, 24.0f);
    ui_style::PlaceInPortrait(birdEye.Object(), {1.0f, 1.0f}, PortraitBirdEyePosition, PortraitBirdEyeSize);

    auto& ui = root.AddComponent<GameOverUI>();
    ui.gameStarter = starter;
    ui.uiElementGroup = &group;
    ui.mainFocusScrollView = mainView;
    ui.transition = transition;
    ui.restartButton = &restart;
    ui.restartWithTurtleButton = &turtle;
    ui.skipButton = &skip;
    ui.mainButton = &main;
    ui.birdEyeButton = &birdEye;
    ui.gemCollectionButton = &gems;
    // Shown once a gem is found, as the menus' own entry; the press opens that entry's collection.
    gems.Object().AddComponent<GemCollectionViewButton>();
    GemCollectionViewButton* entry = MenusGemCollectionEntry(scene.Manager());
    ui.openGemCollection = [entry] {
        if (entry) entry->Open();
    };
    ui.replayButton = &replay;
    ui.watchReplay = [starter] {
        const std::optional<Replay>& run = RunRecorder::LastRun();
        return run.has_value() && starter != nullptr && ReplayWatch::Watch(*run, *starter).empty();
    };
    ui.stageText = &stageText;
    ui.birdEyeLabel = birdEye.Object().GetComponentInChildren<canvas::Text>(true);

    // Over the screen and its bird's-eye button; it comes after the tutorials.
    RatingWindow& rating = BuildRatingWindow(root, settings.art);
    auto& opener = root.AddComponent<RatingWindowOpener>();
    opener.ratingWindow = &rating;
    RatingWindowOpener* openerHandle = &opener;
    ui.openRatingIfBuffered = [openerHandle] { openerHandle->OpenIfBuffered(); };
    ui.handleBufferedGems = [] { return SecretGemManager::HandleBufferedGemsAsync(); };
    ui.waitForReveal = [] { return SecretGemManager::WaitForRevealAsync(); };
    AddGameOverTutorials(root, ui, turtle, skip, gems, settings.art);

    // Its own object: the screen's objects come and go with the group, the sting must not.
    scene::GameObject& stingObject = scene.CreateObject("GameOverAudio");
    auto& sting = stingObject.AddComponent<GameOverAudio>();
    sting.audioSource = &stingObject.AddComponent<audio::AudioSource>();
    sting.gameOverClip = GameSoundAssets().gameOver;
}

void RegisterGameOverScene(scene::SceneManager& scenes, const GameOverSettings& settings) {
    scenes.Register(GameOverSceneName,
                    [settings](scene::Scene& scene) { BuildGameOverScene(scene, settings); });
}

}  // namespace brindle
