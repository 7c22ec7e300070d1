/*
 * Builds the spotlight that lies over the collection screen: a dimming overlay with an OK button,
 * two text panels and the manager that drives them. One call adds the overlay under the canvas
 * root and the manager on the screen's shown part, then ties them together with plain pointers, so
 * the objects passed in have to last as long as the tutorial. The panels come before the manager,
 * because the text callback it is given points into the first of them. That callback later
 * rewrites the panel's words from the number of gems found.
 */
#include "scenes/gem_collection_tutorial.h"

#include <array>
#include <string>

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "gems/screens/gem_collection.h"
#include "gems/screens/gem_collection_tutorial_manager.h"
#include "scenes/ui_style.h"
#include "ui/tutorial/ui_tutorial.h"

namespace brindle {
namespace {

using ui_style::AddButton;
using ui_style::AddText;
using ui_style::Place;
using ui_style::PlaceInPortrait;

// ---- Values set in the scene -----------------------------------------------------------------
constexpr glm::vec4 DimColor{0.02f, 0.03f, 0.06f, 0.0f};
constexpr glm::vec2 PanelSize{360.0f, 140.0f};
constexpr glm::vec4 PanelColor{1.0f, 0.98f, 0.92f, 1.0f};
constexpr glm::vec4 PanelTextColor{0.16f, 0.18f, 0.26f, 1.0f};
constexpr glm::vec4 CloseButtonColor{0.98f, 0.74f, 0.20f, 1.0f};
constexpr glm::vec2 CloseButtonPosition{0.0f, -200.0f};
constexpr glm::vec2 CloseButtonSize{200.0f, 60.0f};
// The first explanation sits low, clear of the page's top rows where the first gems are; in
// portrait under the page arrows, clear of every gem. The second one covers the page.
constexpr glm::vec2 PressGemPosition{0.0f, -150.0f};
constexpr std::array<const char*, 3> PressGemLines{"Your first gem!", "Tap it to read how you", "found it."};
// With more than one found by the time the collection first opens: "3 gems found!" and this text.
constexpr const char* SeveralFoundHeadline = " gems found!";
constexpr std::array<const char*, 2> SeveralFoundLines{"Tap this one to read how", "you found it."};
constexpr glm::vec2 CollectionPosition{0.0f, 40.0f};
// In portrait the page arrows end at -253 and the Back button starts at -406, so a panel 140 high
// centred on -330 spans -260 to -400 and fits between them.
constexpr glm::vec2 PortraitLowPosition{0.0f, -330.0f};  // the first explanation, then the OK button
constexpr glm::vec2 PortraitCollectionPosition{0.0f, 90.0f};
constexpr std::array<const char*, 3> CollectionLines{"Thirteen gems in all", "Each hides behind a secret.",
                                                     "New ones shine until you look."};

// Line boxes follow the font: the headline gets 28 x 1.4 = 39.2 units, the others 19 x 1.4 = 26.6.
// Starting at 40, the centres step down to 2 and -26, so the three lines stay within the panel's
// half height of 70. `texts` may be null; when given, it receives the text components so that the
// caller can change the words later.
scene::GameObject& AddPanel(scene::GameObject& screen, const char* name, glm::vec2 position,
                            glm::vec2 portraitPosition, const std::array<const char*, 3>& lines,
                            const canvas::Sprite& picture, std::array<canvas::Text*, 3>* texts = nullptr) {
    scene::GameObject& panel = screen.AddChild(name);
    Place(panel, {0.5f, 0.5f}, position, PanelSize);
    PlaceInPortrait(panel, {0.5f, 0.5f}, portraitPosition, PanelSize);
    auto& face = panel.AddComponent<canvas::Image>();
    face.sprite = picture;
    face.color = PanelColor;
    // The panel's face takes no presses, so it does not block what lies under it.
    face.raycastTarget = false;
    float y = 40.0f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float size = i == 0 ? 28.0f : 19.0f;
        scene::GameObject& line = panel.AddChild(std::string(name) + "Line:" + std::to_string(i));
        Place(line, {0.5f, 0.5f}, {0.0f, y}, {PanelSize.x - 24.0f, size * 1.4f});
        canvas::Text& text = AddText(line, lines[i], size);
        text.color = PanelTextColor;
        if (texts) (*texts)[i] = &text;
        y -= i == 0 ? 38.0f : 28.0f;
    }
    return panel;
}

}  // namespace

void AddGemCollectionTutorial(scene::GameObject& root, scene::GameObject& content,
                              GemCollectionViewLoader& loader, GemDetail& detail,
                              pelago::ui::UIElementGroup& group, const canvas::Sprite& button,
                              const canvas::Sprite& panel) {
    // Last on the canvas, over the pages and the detail window.
    scene::GameObject& overlay = root.AddChild("GemTutorialOverlay");
    overlay.AddComponent<canvas::RectTransform>().Stretch();
    auto& dim = overlay.AddComponent<canvas::Image>();
    dim.color = DimColor;
    auto& tutorial = overlay.AddComponent<UITutorial>();
    tutorial.screen = &dim;
    tutorial.closeButton = &AddButton(overlay, "GemTutorialCloseButton", "OK", {0.5f, 0.5f},
                                      CloseButtonPosition, CloseButtonSize, button, CloseButtonColor, 30.0f);
    PlaceInPortrait(tutorial.closeButton->Object(), {0.5f, 0.5f}, PortraitLowPosition, CloseButtonSize);
    // Placeholders the entries name; nothing is drawn for them.
    scene::GameObject& proxy0 = overlay.AddChild("GemCollectionProxy0");
    proxy0.AddComponent<canvas::RectTransform>();
    scene::GameObject& proxy1 = overlay.AddChild("GemCollectionProxy1");
    proxy1.AddComponent<canvas::RectTransform>();
    std::array<canvas::Text*, 3> pressLines{};
    // AddPanel fills pressLines while these entries are built, so the callback below may copy the
    // array only after this statement.
    tutorial.tutorialData = {
        {&proxy0, &AddPanel(overlay, "GemPressTutorialPanel", PressGemPosition, PortraitLowPosition,
                            PressGemLines, panel, &pressLines)},
        {&proxy1, &AddPanel(overlay, "GemCollectionTutorialPanel", CollectionPosition,
                            PortraitCollectionPosition, CollectionLines, panel)},
    };

    // On the screen's shown part, so it wakes each time the screen comes up.
    auto& manager = content.AddComponent<GemCollectionTutorialManager>();
    manager.gemCollectionViewLoader = &loader;
    manager.uiTutorial = &tutorial;
    manager.gemCollectionProxy0 = &proxy0;
    manager.gemCollectionProxy1 = &proxy1;
    manager.gemDetail = &detail;
    manager.screenGroup = &group;
    // Holds a copy of the pointers, since the local array is gone by the time this runs. With 3
    // found the headline reads "3 gems found!"; with 1, or 0, the first-gem words are put back.
    // Both cases set all three lines, so no mix of the two texts is left behind.
    manager.describeFound = [pressLines](int found) {
        pressLines[0]->text = found > 1 ? std::to_string(found) + SeveralFoundHeadline : PressGemLines[0];
        pressLines[1]->text = found > 1 ? SeveralFoundLines[0] : PressGemLines[1];
        pressLines[2]->text = found > 1 ? SeveralFoundLines[1] : PressGemLines[2];
    };
}

}  // namespace brindle
