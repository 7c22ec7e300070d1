/*
 * Builds the Records dialog: a modal box with one small button per stage in a grid, a ring marker
 * over it, two text lines and a bottom row of buttons. The code creates and places the objects,
 * then hands pointers to them to a RecordsPanel component. That component sits on the opening
 * button's object, while the pieces it points to sit under the panel's box, so neither side may be
 * destroyed while the other is in use.
 */
#include "scenes/records_panel_scene.h"

#include <string>

#include "engine/canvas/rect_transform.h"
#include "replay/records_panel.h"
#include "scenes/modal_panel.h"
#include "scenes/ui_style.h"
#include "state/level.h"

namespace brindle {
namespace {

using ui_style::AddButton;
using ui_style::AddText;
using ui_style::Place;

// Values set in the scene. Canvas units of the 960 x 600 reference; the box shrinks to fit.
constexpr glm::vec2 BoxSize{620.0f, 640.0f};
constexpr int Columns = 25;  // 20 rows of 25: every stage at once
constexpr float CellPitch = 20.0f;
constexpr float CellSize = 17.0f;
constexpr float GridTop = 66.0f;  // under the heading
constexpr glm::vec2 MarkerSize{27.0f, 27.0f};
constexpr glm::vec2 TotalsPosition{0.0f, 148.0f};
constexpr glm::vec2 StagePosition{0.0f, 110.0f};
constexpr glm::vec2 LineSize{580.0f, 30.0f};
constexpr float TotalsFont = 17.0f;
constexpr float StageFont = 21.0f;
constexpr glm::vec4 TotalsColor{0.78f, 0.82f, 0.92f, 1.0f};
constexpr float ButtonRow = 44.0f;
constexpr glm::vec2 ArrowSize{60.0f, 56.0f};
constexpr glm::vec2 WatchSize{220.0f, 56.0f};
constexpr glm::vec2 CloseSize{160.0f, 56.0f};
constexpr glm::vec4 WatchColor{0.86f, 0.18f, 0.22f, 1.0f};

}  // namespace

void BuildRecordsPanel(scene::GameObject& canvasRoot, canvas::Button& openButton,
                       const canvas::Sprite& boxPicture, const canvas::Sprite& buttonPicture,
                       const canvas::Sprite& ringPicture, GameStarter* starter) {
    ui_style::ModalPanel panel =
        ui_style::AddModalPanel(canvasRoot, "RecordsPanel", "Records", BoxSize, boxPicture);
    auto& records = openButton.Object().AddComponent<RecordsPanel>();
    records.group = panel.group;
    records.openButton = &openButton;
    records.gameStarter = starter;

    // The grid has no size of its own, so cells and marker, though anchored to its top centre, all
    // measure from one point 66 units below the top of the box.
    scene::GameObject& grid = panel.box->AddChild("RecordsPicture");
    Place(grid, {0.5f, 1.0f}, {0.0f, -GridTop}, {0.0f, 0.0f});
    for (int stage = 0; stage <= Level::LevelMax; ++stage) {
        const int column = stage % Columns;
        const int row = stage / Columns;
        scene::GameObject& cell = grid.AddChild("RecordsCell:" + std::to_string(stage));
        // Columns are centred on the grid and rows run downwards. Stage 37 is column 12, row 1, so
        // its centre is at x = (12 - 12) * 20 = 0 and y = -1.5 * 20 = -30; columns 0 and 24 lie at
        // -240 and 240.
        Place(cell, {0.5f, 1.0f},
              {(static_cast<float>(column) - (Columns - 1) * 0.5f) * CellPitch,
               -(static_cast<float>(row) + 0.5f) * CellPitch},
              {CellSize, CellSize});
        cell.AddComponent<canvas::Image>();
        // Cells are pushed in stage order from 0, so the index in this list is the stage number.
        records.cells.push_back(&cell.AddComponent<canvas::Button>());
    }
    scene::GameObject& marker = grid.AddChild("RecordsMarker");
    Place(marker, {0.5f, 1.0f}, {0.0f, 0.0f}, MarkerSize);
    auto& ring = marker.AddComponent<canvas::Image>();
    ring.sprite = ringPicture;
    // At 27 units the ring is wider than a 17 unit cell and reaches over its neighbours, so it
    // must let clicks through to the buttons below.
    ring.raycastTarget = false;
    records.marker = &ring;

    scene::GameObject& totals = panel.box->AddChild("RecordsTotals");
    // These lines hang from the bottom edge and the grid from the top. Twenty rows end 66 + 400 =
    // 466 down, 174 above the bottom of the 640 box, which leaves room for this line at 148;
    // another row or two would run into it.
    Place(totals, {0.5f, 0.0f}, TotalsPosition, LineSize);
    records.totals = &AddText(totals, "", TotalsFont);
    records.totals->color = TotalsColor;
    scene::GameObject& stage = panel.box->AddChild("RecordsStage");
    Place(stage, {0.5f, 0.0f}, StagePosition, LineSize);
    records.stageLine = &AddText(stage, "", StageFont);

    records.previousButton =
        &AddButton(*panel.box, "RecordsPrevious", "<", {0.5f, 0.0f}, {-265.0f, ButtonRow}, ArrowSize,
                   buttonPicture, ui_style::SecondaryColor, 28.0f);
    records.watchButton = &AddButton(*panel.box, "RecordsWatchButton", "Watch best run", {0.5f, 0.0f},
                                     {-110.0f, ButtonRow}, WatchSize, buttonPicture, WatchColor, 24.0f);
    records.nextButton = &AddButton(*panel.box, "RecordsNext", ">", {0.5f, 0.0f}, {45.0f, ButtonRow},
                                    ArrowSize, buttonPicture, ui_style::SecondaryColor, 28.0f);
    records.closeButton =
        &AddButton(*panel.box, "RecordsCloseButton", "Close", {0.5f, 0.0f}, {200.0f, ButtonRow}, CloseSize,
                   buttonPicture, ui_style::SecondaryColor, 26.0f);
}

}  // namespace brindle
