/*
 * Builds the explanations that light up over the game-over screen: a full-size dim, an OK button
 * and three text panels, each paired with the button it explains. The pairs go to the UITutorial,
 * and the GameOverTutorialManager beside it gets that tutorial, the same three buttons and a
 * callback for each that tells whether it was activated. The screen enters through
 * ui.handleTutorial, which is set last, once the manager is filled in. The activators and the
 * menus' gem button are looked up once while building, so they must exist by then; one that is
 * absent counts as not activated.
 */
#include "scenes/game_over_tutorials.h"

#include <array>
#include <string>

#include "art/art_library.h"
#include "art/ui_pictures.h"
#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "flow/game_over/game_over_ui.h"
#include "flow/turtle/skip_button.h"
#include "flow/turtle/turtle_button.h"
#include "gems/screens/gem_collection.h"
#include "scenes/ui_style.h"
#include "ui/tutorial/game_over_tutorial_manager.h"
#include "ui/tutorial/ui_tutorial.h"

namespace brindle {
namespace {

using ui_style::AddButton;
using ui_style::AddText;
using ui_style::Place;

// ---- Values set in the scene -----------------------------------------------------------------
//
// Canvas units of the game-over screen's 960 x 600 reference.
constexpr glm::vec4 DimColor{0.02f, 0.03f, 0.06f, 0.0f};  // its alpha is the dim's, from 0
// On the 600 unit wide portrait reference this leaves 120 units free on either side.
constexpr glm::vec2 PanelSize{360.0f, 168.0f};            // narrow enough for a portrait window
constexpr glm::vec4 PanelColor{1.0f, 0.98f, 0.92f, 1.0f};
constexpr glm::vec4 PanelTextColor{0.16f, 0.18f, 0.26f, 1.0f};
constexpr float TitleFontSize = 28.0f;
constexpr float BodyFontSize = 19.0f;
// Measured from the centre, so the button sits 70 units above the bottom edge of the 600 high
// reference.
constexpr glm::vec2 CloseButtonPosition{0.0f, -230.0f};
// Portrait: under the Menu and Gems row, which sits lower there.
constexpr glm::vec2 PortraitCloseButtonPosition{0.0f, -370.0f};
constexpr glm::vec2 CloseButtonSize{200.0f, 60.0f};
constexpr glm::vec4 CloseButtonColor{0.98f, 0.74f, 0.20f, 1.0f};

// The fixed content of one panel. The first line gets the title's size and spacing and the others
// the body's, so the order of the lines matters.
struct Explanation {
    const char* name;
    glm::vec2 position;                // from the screen's centre
    std::array<const char*, 4> lines;  // a title, then the text
};

// Above the buttons, clear of the spotlit one (the gems button sits low on the screen).
constexpr Explanation TurtleExplanation{
    "TurtleTutorialPanel",
    {0.0f, 160.0f},
    {"Slow motion", "The turtle slows your next run.", "No turtles left? A short video", "gives you more."}};
constexpr Explanation SkipExplanation{"SkipTutorialPanel",
                                      {0.0f, 160.0f},
                                      {"Stuck on a stage?", "Skip clears the first stage",
                                       "you have not cleared yet, so", "you can go on from there."}};
constexpr Explanation GemExplanation{"GemsButtonTutorialPanel",
                                     {0.0f, 60.0f},
                                     {"You found a gem!", "Secret gems hide all over",
                                      "the game. Tap Gems to see", "the ones you have found."}};

// ---------------------------------------------------------------------------------------------

scene::GameObject* FindNamed(scene::GameObject& object, const std::string& name) {
    // The object itself is tested before its children, so the search goes depth first and, where a
    // name occurs twice, the earlier one in child order wins.
    if (object.Name() == name) return &object;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (scene::GameObject* found = FindNamed(object.Child(i), name)) return found;
    return nullptr;
}

// Goes through the scenes in index order and stops at the first match. A miss walks the whole tree
// of each scene, which suits building a screen but not a call on each frame.
scene::GameObject* FindInScenes(scene::SceneManager& scenes, const std::string& name) {
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i)
        for (scene::GameObject* root : scenes.SceneAt(i).RootObjects())
            if (scene::GameObject* found = FindNamed(*root, name)) return found;
    return nullptr;
}

scene::GameObject& AddExplanation(scene::GameObject& screen, const Explanation& e,
                                  const art::ArtLibrary* art) {
    scene::GameObject& panel = screen.AddChild(e.name);
    Place(panel, {0.5f, 0.5f}, e.position, PanelSize);
    auto& face = panel.AddComponent<canvas::Image>();
    face.color = PanelColor;
    face.raycastTarget = false;
    // Without loaded art the face keeps its plain colour and the text is laid out just the same.
    if (art && art->IsLoaded()) {
        const art::SpriteRef ref = art->Sprite(art::Sheet::Ui, art::regions::Panel);
        face.sprite = canvas::Sprite{ref.texture, ref.uvRect, art::PanelSlice()};
    }
    // Offsets from the panel's centre: the title at 52, then the text at 14, -14 and -42. The body
    // rects are 19 * 1.4 = 26.6 high, so steps of 28 keep them from overlapping; a larger font
    // needs larger steps and perhaps a taller panel.
    float y = 52.0f;
    for (std::size_t i = 0; i < e.lines.size(); ++i) {
        const float size = i == 0 ? TitleFontSize : BodyFontSize;
        scene::GameObject& line = panel.AddChild("Line");
        Place(line, {0.5f, 0.5f}, {0.0f, y}, {PanelSize.x - 24.0f, size * 1.4f});
        AddText(line, e.lines[i], size).color = PanelTextColor;
        y -= i == 0 ? 38.0f : 28.0f;
    }
    return panel;
}

}  // namespace

// Also null when the first object of that name has no GemCollectionViewButton; the search does not
// go on to a later one.
GemCollectionViewButton* MenusGemCollectionEntry(scene::SceneManager& scenes) {
    scene::GameObject* entry = FindInScenes(scenes, "GemCollectionButton");
    return entry ? entry->GetComponent<GemCollectionViewButton>() : nullptr;
}

void AddGameOverTutorials(scene::GameObject& root, GameOverUI& ui, canvas::Button& turtle,
                          canvas::Button& skip, canvas::Button& gems, const art::ArtLibrary* art) {
    // Last on the canvas, so the dim covers every other part of the screen.
    scene::GameObject& overlay = root.AddChild("TutorialOverlay");
    overlay.AddComponent<canvas::RectTransform>().Stretch();
    auto& dim = overlay.AddComponent<canvas::Image>();
    dim.color = DimColor;
    auto& tutorial = overlay.AddComponent<UITutorial>();
    tutorial.screen = &dim;
    tutorial.closeButton = &AddButton(overlay, "TutorialCloseButton", "OK", {0.5f, 0.5f}, CloseButtonPosition,
                                      CloseButtonSize, ui_style::ButtonSprite(art), CloseButtonColor, 30.0f);
    ui_style::PlaceInPortrait(tutorial.closeButton->Object(), {0.5f, 0.5f}, PortraitCloseButtonPosition,
                              CloseButtonSize);
    // The panels are created while this list is evaluated, left to right, so they become children
    // of the overlay in this order, after the close button.
    tutorial.tutorialData = {
        {&turtle.Object(), &AddExplanation(overlay, TurtleExplanation, art)},
        {&skip.Object(), &AddExplanation(overlay, SkipExplanation, art)},
        {&gems.Object(), &AddExplanation(overlay, GemExplanation, art)},
    };

    auto& manager = overlay.AddComponent<GameOverTutorialManager>();
    manager.uiTutorial = &tutorial;
    manager.turtle = &turtle.Object();
    manager.skip = &skip.Object();
    manager.gemCollection = &gems.Object();
    // The turtle activator sits on the screen's root (it counts falls before the screen is shown).
    const auto* turtleActivator = root.GetComponent<TurtleButtonActivator>();
    const auto* skipActivator = skip.Object().GetComponent<SkipButtonActivator>();
    // The pointer is fixed here but the state is read at each call, so a turtle button activated
    // after the build is still noticed. The null check makes a screen without the activator answer
    // false.
    manager.turtleButtonActivated = [turtleActivator] {
        return turtleActivator && turtleActivator->IsActivated();
    };
    manager.skipButtonActivated = [skipActivator] { return skipActivator && skipActivator->IsActivated(); };
    // The collection's own button lives in the menus, loaded before this screen.
    scene::SceneManager& scenes = root.GetScene().Manager();
    const GemCollectionViewButton* view = MenusGemCollectionEntry(scenes);
    manager.gemCollectionActivated = [view] { return view && view->Activated(); };

    // The lambda refers to the component on the overlay, not to a local copy, so it must not be
    // called once the overlay is gone.
    ui.handleTutorial = [&manager] { return manager.HandleTutorial(); };
}

}  // namespace brindle
