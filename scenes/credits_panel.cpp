/*
 * Turns the credits text into a modal panel as tall as its rows need. The parsed lines are
 * measured first, since the box is created with its final size, and then laid out from the top
 * down in a second pass. Each row is also handed to RowsFollowTextSize with its base height and
 * its parts, and a CreditsButton on the opening button ties that button, the panel's group and the
 * close button together.
 */
#include "scenes/credits_panel.h"

#include <string>

#include "scenes/modal_panel.h"
#include "scenes/ui_style.h"
#include "services/platform/credits.h"
#include "services/platform/credits_button.h"
#include "ui/rows_follow_text_size.h"

namespace brindle {
namespace {

using ui_style::AddText;
using ui_style::Place;

// Values set in the scene. Canvas units of the 960 x 600 reference.
constexpr float BoxWidth = 640.0f;
constexpr float TopPadding = 72.0f;     // under the heading
constexpr float BottomPadding = 84.0f;  // over the close button
constexpr float HeadingRow = 30.0f;
constexpr float EntryRow = 21.0f;
constexpr float HeadingFont = 21.0f;
constexpr float EntryFont = 17.0f;
constexpr float ColumnInset = 36.0f;
constexpr glm::vec2 CloseSize{180.0f, 66.0f};  // a finger high when the panel shrinks to fit
constexpr glm::vec4 HeadingColor{0.98f, 0.80f, 0.36f, 1.0f};
constexpr glm::vec4 DetailColor{0.78f, 0.82f, 0.92f, 1.0f};

// Used for the box height, for each row and for the step to the next one; the three must agree or
// the rows would not fill the box exactly.
float RowHeight(const CreditsLine& line) {
    return line.kind == CreditsLine::Kind::Heading ? HeadingRow : EntryRow;
}

// The rows' places and heights are set by the box's RowsFollowTextSize.
RowsFollowTextSize::Row AddRow(scene::GameObject& box, const CreditsLine& line, int index, float top) {
    const float height = RowHeight(line);
    const float innerWidth = BoxWidth - 2.0f * ColumnInset;
    scene::GameObject& row = box.AddChild("CreditsRow:" + std::to_string(index));
    // Rows hang from the top edge and are placed by their centre, with y growing upwards. A
    // heading at top 72 is centred at -87, and an entry after it at top 102 is centred at -112.5.
    RowsFollowTextSize::Row laid{
        &Place(row, {0.5f, 1.0f}, {0.0f, -top - height * 0.5f}, {innerWidth, height}), height, {}};
    if (line.kind == CreditsLine::Kind::Heading) {
        AddText(row, line.name, HeadingFont).color = HeadingColor;
        return laid;
    }
    // Name flush left, licence flush right, on one line.
    scene::GameObject& name = row.AddChild("Name");
    // The inner width is 640 - 2 * 36 = 568, so each column is 284 wide with its centre 142 in
    // from its own edge, and the two meet in the middle without overlapping.
    laid.parts.push_back(&Place(name, {0.0f, 0.5f}, {innerWidth * 0.25f, 0.0f}, {innerWidth * 0.5f, height}));
    AddText(name, line.name, EntryFont).alignment = render::TextAlign::Left;
    scene::GameObject& detail = row.AddChild("Detail");
    laid.parts.push_back(
        &Place(detail, {1.0f, 0.5f}, {-innerWidth * 0.25f, 0.0f}, {innerWidth * 0.5f, height}));
    canvas::Text& text = AddText(detail, line.detail, EntryFont);
    text.alignment = render::TextAlign::Right;
    text.color = DetailColor;
    return laid;
}

}  // namespace

CreditsButton& BuildCreditsPanel(scene::GameObject& canvasRoot, canvas::Button& openButton,
                                 const canvas::Sprite& boxPicture, const canvas::Sprite& buttonPicture) {
    const std::vector<CreditsLine> lines = ParseCredits(CreditsText());
    float listHeight = 0.0f;
    for (const CreditsLine& line : lines) listHeight += RowHeight(line);

    // One heading and two entries give 72 + 30 + 42 + 84 = 228; with no lines only the padding
    // remains, 156.
    const glm::vec2 size{BoxWidth, TopPadding + listHeight + BottomPadding};
    ui_style::ModalPanel panel =
        ui_style::AddModalPanel(canvasRoot, "CreditsPanel", "Credits", size, boxPicture);
    auto& rows = panel.box->AddComponent<RowsFollowTextSize>();
    rows.topPadding = TopPadding;
    rows.bottomPadding = BottomPadding;
    float top = TopPadding;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        rows.rows.push_back(AddRow(*panel.box, lines[i], static_cast<int>(i), top));
        top += RowHeight(lines[i]);
    }

    // Centred 44 above the bottom edge and 66 high, the button reaches up to 77, within the 84 of
    // BottomPadding.
    canvas::Button& close =
        ui_style::AddButton(*panel.box, "CreditsCloseButton", "Close", {0.5f, 0.0f}, {0.0f, 44.0f}, CloseSize,
                            buttonPicture, ui_style::SecondaryColor, 26.0f);

    auto& credits = openButton.Object().AddComponent<CreditsButton>();
    credits.button = &openButton;
    credits.creditsUiGroup = panel.group;
    CreditsButton* component = &credits;
    // Tied to the lifetime of the CreditsButton, because the handler holds a bare pointer to it
    // and the close button sits on another object.
    close.OnClick().Subscribe([component](const rx::Unit&) { component->Close(); }).AddTo(credits.Lifetime());
    return credits;
}

}  // namespace brindle
