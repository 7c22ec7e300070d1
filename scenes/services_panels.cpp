/*
 * Builds two modal panels, one with three leaderboard columns and one asking for a star rating.
 * Both builders work alike: they take sprites from the UI sheet, open a modal box, add a component
 * to the panel's group object, fill the box and store pointers to the texts and buttons in that
 * component. The returned reference is to that component, which belongs to the canvas's object
 * tree and not to the caller.
 */
#include "scenes/services_panels.h"

#include <string>

#include "art/art_library.h"
#include "art/palette.h"
#include "art/ui_pictures.h"
#include "engine/canvas/button.h"
#include "scenes/modal_panel.h"
#include "scenes/ui_style.h"
#include "services/platform/leaderboard_panel.h"
#include "services/platform/rating_window.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {
namespace {

using ui_style::AddButton;
using ui_style::AddText;
using ui_style::Place;

// Values set in the scene. Canvas units of the 960 x 600 reference.
constexpr glm::vec2 LeaderboardSize{760.0f, 400.0f};
constexpr float BoardWidth = 230.0f;
constexpr float BoardSpacing = 240.0f;
constexpr glm::vec2 RatingSize{560.0f, 330.0f};
constexpr glm::vec2 RatingStarSize{64.0f, 64.0f};
constexpr float RatingStarSpacing = 80.0f;
constexpr int RatingStars = 5;
// The panels shrink to fit a small window: their buttons stay at least a finger (44 px) high there.
constexpr glm::vec2 PanelButtonSize{180.0f, 58.0f};
// Taller than the other panel's buttons because the box is wider and so shrinks sooner: 76 units
// still give 44 pixels at a scale of about 0.58, where 58 units need about 0.76.
constexpr glm::vec2 LeaderboardCloseSize{200.0f, 76.0f};
constexpr glm::vec4 CaptionColor{0.98f, 0.80f, 0.36f, 1.0f};
constexpr glm::vec4 DetailColor{0.78f, 0.82f, 0.92f, 1.0f};
// The position in this list is the board's index in the component, so reordering the names changes
// which results appear under which caption.
constexpr const char* BoardNames[] = {"Stage reached", "Stars", "Crowns"};

// With no art, or art not yet loaded, this gives an empty sprite, so the panels can be built
// without pictures. The border is the nine-slice edge; the default leaves the picture unsliced, as
// the stars use it.
canvas::Sprite Picture(const art::ArtLibrary* art, const char* region, render::NineSlice border = {}) {
    if (!art || !art->IsLoaded()) return {};
    const art::SpriteRef ref = art->Sprite(art::Sheet::Ui, region);
    return canvas::Sprite{ref.texture, ref.uvRect, border};
}

}  // namespace

LeaderboardPanel& BuildLeaderboardPanel(scene::GameObject& canvasRoot, const art::ArtLibrary* art) {
    const canvas::Sprite box = Picture(art, art::regions::Panel, art::PanelSlice());
    const canvas::Sprite button = Picture(art, art::regions::Button, art::ButtonSlice());
    ui_style::ModalPanel panel =
        ui_style::AddModalPanel(canvasRoot, "LeaderboardPanel", "Leaderboards", LeaderboardSize, box);
    // On the panel itself, which is always active: it must answer requests while hidden.
    auto& component = panel.group->Object().AddComponent<LeaderboardPanel>();
    component.uiElementGroup = panel.group;
    for (int i = 0; i < 3; ++i) {
        // Columns are centred on the box at x = -240, 0 and 240. Each is 230 wide, so they stand
        // 10 apart and reach from -355 to 355 inside the box's half width of 380.
        const float x = (static_cast<float>(i) - 1.0f) * BoardSpacing;
        scene::GameObject& column = panel.box->AddChild("LeaderboardBoard:" + std::to_string(i));
        // Under the panel's heading.
        Place(column, {0.5f, 0.5f}, {x, -22.0f}, {BoardWidth, 300.0f});
        scene::GameObject& caption = column.AddChild("Caption");
        Place(caption, {0.5f, 1.0f}, {0.0f, -16.0f}, {BoardWidth, 30.0f});
        AddText(caption, BoardNames[i], 22.0f).color = CaptionColor;
        scene::GameObject& best = column.AddChild("LeaderboardBest");
        // The four rows are placed down from the column's top and nearly touch: caption 1 to 31,
        // best 36 to 92, "latest" 98 to 122, reports 126 to 226. A taller row means moving those
        // below it.
        Place(best, {0.5f, 1.0f}, {0.0f, -64.0f}, {BoardWidth, 56.0f});
        canvas::Text& bestText = AddText(best, "-", 48.0f);
        scene::GameObject& latest = column.AddChild("LatestCaption");
        Place(latest, {0.5f, 1.0f}, {0.0f, -110.0f}, {BoardWidth, 24.0f});
        AddText(latest, "latest", 16.0f).color = DetailColor;
        // Five lines of reports, written from the top.
        scene::GameObject& recent = column.AddChild("LeaderboardRecent");
        Place(recent, {0.5f, 1.0f}, {0.0f, -176.0f}, {BoardWidth, 100.0f});
        canvas::Text& recentText = AddText(recent, "", 16.0f);
        recentText.color = DetailColor;
        // Written by index, so the component's boards must have room for each pass of this loop.
        // Only pointers are kept; the text objects belong to the column.
        component.boards[static_cast<std::size_t>(i)] = {&bestText, &recentText};
    }
    component.closeButton =
        &AddButton(*panel.box, "LeaderboardCloseButton", "Close", {0.5f, 0.0f}, {0.0f, 52.0f},
                   LeaderboardCloseSize, button, ui_style::SecondaryColor, 30.0f);
    return component;
}

RatingWindow& BuildRatingWindow(scene::GameObject& canvasRoot, const art::ArtLibrary* art) {
    const canvas::Sprite box = Picture(art, art::regions::Panel, art::PanelSlice());
    const canvas::Sprite button = Picture(art, art::regions::Button, art::ButtonSlice());
    ui_style::ModalPanel panel =
        ui_style::AddModalPanel(canvasRoot, "RatingWindow", "Enjoying Brindle?", RatingSize, box);
    scene::GameObject& line = panel.box->AddChild("RatingQuestion");
    Place(line, {0.5f, 1.0f}, {0.0f, -96.0f}, {RatingSize.x - 40.0f, 30.0f});
    AddText(line, "Tell us with a rating", 22.0f).color = DetailColor;

    auto& window = panel.group->Object().AddComponent<RatingWindow>();
    window.uiElementGroup = panel.group;
    // Both star pictures must be set before the loop below, which builds the buttons from offStar
    // so that the window starts with no star lit.
    window.onStar = Picture(art, art::regions::StarMark);
    window.offStar = Picture(art, art::regions::StarMarkEmpty);
    for (int i = 0; i < RatingStars; ++i) {
        // Five stars sit at x = -160, -80, 0, 80 and 160. Being 64 wide they leave gaps of 16, and
        // the row stays centred if the count changes.
        const float x = (static_cast<float>(i) - (RatingStars - 1) * 0.5f) * RatingStarSpacing;
        canvas::Button& star = AddButton(*panel.box, "", "", {0.5f, 0.5f}, {x, 0.0f}, RatingStarSize,
                                         window.offStar, art::palette::StarGold(), 0.0f);
        // The button is made without a name or label and named here, because the name carries the
        // index. It counts from 0, so "RatingStar:4" is the fifth star, at index 4 in
        // window.stars.
        star.Object().SetName("RatingStar:" + std::to_string(i));
        window.stars.push_back(&star);
    }
    window.notNowButton =
        &AddButton(*panel.box, "RatingNotNowButton", "Not now", {0.5f, 0.0f}, {-110.0f, 46.0f},
                   PanelButtonSize, button, ui_style::SecondaryColor, 26.0f);
    window.submitButton = &AddButton(*panel.box, "RatingSubmitButton", "Submit", {0.5f, 0.0f},
                                     {110.0f, 46.0f}, PanelButtonSize, button, ui_style::ButtonColor, 26.0f);
    return window;
}

}  // namespace brindle
