#include "scenes/game_over_summary_lines.h"

#include "flow/game_over/game_over_summary.h"
#include "scenes/ui_style.h"
#include "ui/pelago/ui_elements.h"

namespace brindle {
namespace {

using ui_style::AddText;
using ui_style::Place;
using ui_style::PlaceInPortrait;

// Values set in the scene, in canvas units of the 960 x 600 reference (600 x 960 in portrait).
constexpr glm::vec2 Top{0.5f, 1.0f};
constexpr glm::vec2 Bottom{0.5f, 0.0f};
// Under the stage text, above RESTART.
constexpr glm::vec2 ReasonPosition{0.0f, -238.0f};
constexpr glm::vec2 PortraitReasonPosition{0.0f, -300.0f};
// Between the turtle button's count and the skip button, and between the stage text and RESTART: no
// height to spare for a larger text.
constexpr glm::vec2 ReasonSize{290.0f, 40.0f};
// Portrait has height to spare there (RESTART sits lower): room for the largest text size.
constexpr glm::vec2 PortraitReasonSize{440.0f, 64.0f};
constexpr float ReasonFontSize = 32.0f;
constexpr glm::vec4 ReasonColor{1.0f, 0.55f, 0.45f, 1.0f};
// Along the bottom, under the Menu and Gems buttons: attempt, this try's percent, the best.
constexpr float LineY = 62.0f;
constexpr float PortraitLineY = 100.0f;
// Rects with room for their lines to grow to the largest text size.
constexpr glm::vec2 SideSize{220.0f, 58.0f};
constexpr glm::vec2 PercentSize{160.0f, 84.0f};
constexpr float SideOffset = 200.0f;
constexpr float PortraitSideOffset = 190.0f;
constexpr float SideFontSize = 28.0f;
constexpr float PercentFontSize = 46.0f;
constexpr glm::vec4 BestColor{1.0f, 0.84f, 0.25f, 1.0f};

canvas::Text& AddLine(scene::GameObject& panel, const char* name, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 portraitPosition, glm::vec2 size, float fontSize, glm::vec4 color,
                      glm::vec2 portraitSize = {}) {
    scene::GameObject& object = panel.AddChild(name);
    Place(object, anchor, position, size);
    PlaceInPortrait(object, anchor, portraitPosition, portraitSize.y > 0.0f ? portraitSize : size);
    canvas::Text& text = AddText(object, "", fontSize);
    text.color = color;
    object.AddComponent<pelago::ui::FadeTextElement>();
    return text;
}

}  // namespace

void AddGameOverSummary(scene::GameObject& root, scene::GameObject& panel) {
    auto& summary = root.AddComponent<GameOverSummary>();
    summary.reasonText = &AddLine(panel, "GameOverReason", Top, ReasonPosition, PortraitReasonPosition,
                                  ReasonSize, ReasonFontSize, ReasonColor, PortraitReasonSize);
    summary.attemptText =
        &AddLine(panel, "GameOverAttempt", Bottom, {-SideOffset, LineY}, {-PortraitSideOffset, PortraitLineY},
                 SideSize, SideFontSize, ui_style::TextColor);
    summary.progressText = &AddLine(panel, "GameOverProgress", Bottom, {0.0f, LineY}, {0.0f, PortraitLineY},
                                    PercentSize, PercentFontSize, ui_style::TextColor);
    summary.bestText = &AddLine(panel, "GameOverBest", Bottom, {SideOffset, LineY},
                                {PortraitSideOffset, PortraitLineY}, SideSize, SideFontSize, BestColor);
}

}  // namespace brindle
