/*
 * Lays out child rectangles in a grid and compares where their lower-left corners end up. The
 * parameterised test builds one panel, varies the start corner, start axis and constraint, and
 * calls Rebuild itself, so no frame has to run. The second test leaves the rebuild to the frame
 * loop and changes the children between frames. Positions are in canvas units with y pointing up,
 * so the top row has the larger y.
 */
#include "engine/canvas/grid_layout_group.h"

#include <gmock/gmock.h>

#include <vector>

#include "tests/engine/canvas/canvas_fixture.h"

namespace brindle::canvas {
namespace {

using testing::CanvasFixture;
using ::testing::ElementsAreArray;

// The expected corners are in child order, so a different start corner or axis shows up as a
// different order of the same few positions. count is the number of columns or rows that
// constraint fixes; the flexible case passes 0.
struct GridCase {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    int count;
    std::vector<glm::vec2> expected;  // lower-left corners of the first five children
};

// A 300 x 200 panel at the origin, 5 children, 50 x 40 cells, 10 x 5 spacing, padding 4 left, 6 top.
class GridLayout : public CanvasFixture, public ::testing::WithParamInterface<GridCase> {};

// In the upper-left case the first row is at y = 200 - 6 - 40 = 154, the second 40 + 5 lower at
// 109, and columns are 50 + 10 apart. The start corner decides which cell is filled first, not
// where the block of cells sits: from the upper right, three columns still start at x = 4 to 124,
// and the first child takes 124.
TEST_P(GridLayout, PlacesCellsFromTheStartCorner) {
    const GridCase& c = GetParam();
    scene::GameObject& panel = Child(root, "Panel", {0, 0}, {300, 200});
    auto& grid = panel.AddComponent<GridLayoutGroup>();
    grid.cellSize = {50, 40};
    grid.spacing = {10, 5};
    grid.padding.left = 4;
    grid.padding.top = 6;
    grid.startCorner = c.corner;
    grid.startAxis = c.axis;
    grid.constraint = c.constraint;
    grid.constraintCount = c.count;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        auto& rt = panel.AddChild("Cell").AddComponent<RectTransform>();
        rt.SetPivot({0.25f, 0.75f});  // any pivot: the cell's corner is what counts
        cells.push_back(&rt);
    }
    grid.Rebuild();
    std::vector<glm::vec2> corners;
    for (RectTransform* rt : cells) {
        // The test gives the children no size of their own, so 50 x 40 has to come from the grid.
        EXPECT_EQ(rt->Size(), glm::vec2(50, 40));
        corners.push_back(rt->GetRect().min);
    }
    EXPECT_THAT(corners, ElementsAreArray(c.expected)) << c.name;
}

using Corner = GridLayoutGroup::Corner;
using Axis = GridLayoutGroup::Axis;
using Constraint = GridLayoutGroup::Constraint;
// Columns from the left at x = 4, 64, 124, 184, 244; rows from the top at y = 154, 109.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayout,
    ::testing::Values(GridCase{"three columns from the upper left",
                               Corner::UpperLeft,
                               Axis::Horizontal,
                               Constraint::FixedColumnCount,
                               3,
                               {{4, 154}, {64, 154}, {124, 154}, {4, 109}, {64, 109}}},
                      GridCase{"three columns from the upper right",
                               Corner::UpperRight,
                               Axis::Horizontal,
                               Constraint::FixedColumnCount,
                               3,
                               {{124, 154}, {64, 154}, {4, 154}, {124, 109}, {64, 109}}},
                      GridCase{"three columns from the lower left",
                               Corner::LowerLeft,
                               Axis::Horizontal,
                               Constraint::FixedColumnCount,
                               3,
                               {{4, 109}, {64, 109}, {124, 109}, {4, 154}, {64, 154}}},
                      // 4 + 5 x 50 + 4 x 10 = 294 of 300: five fit, a sixth would not.
                      GridCase{"flexible: as many columns as fit (5)",
                               Corner::UpperLeft,
                               Axis::Horizontal,
                               Constraint::Flexible,
                               0,
                               {{4, 154}, {64, 154}, {124, 154}, {184, 154}, {244, 154}}},
                      GridCase{"two rows, columns first",
                               Corner::UpperLeft,
                               Axis::Vertical,
                               Constraint::FixedRowCount,
                               2,
                               {{4, 154}, {4, 109}, {64, 154}, {64, 109}, {124, 154}}}),
    [](const ::testing::TestParamInfo<GridCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(CanvasFixture, GridSkipsInactiveChildrenAndRebuildsWhenChildrenAreAdded) {
    scene::GameObject& panel = Child(root, "Panel", {0, 0}, {300, 200});
    auto& grid = panel.AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    auto& first = panel.AddChild("First").AddComponent<RectTransform>();
    auto& hidden = panel.AddChild("Hidden").AddComponent<RectTransform>();
    hidden.Object().SetActive(false);
    // This frame lays out the panel with First as the one visible child, so the next frame has to
    // notice the new child instead of keeping the finished layout.
    Frames(1);
    auto& added = panel.AddChild("Added").AddComponent<RectTransform>();
    Frames(1);
    EXPECT_EQ(first.GetRect().min, glm::vec2(0, 100));
    // Hidden takes no cell, so Added gets the second column although it is the third child.
    EXPECT_EQ(added.GetRect().min, glm::vec2(100, 100));
    // The size counts columns in use: two visible children under a limit of three columns give 2 x
    // 1, not 3 x 1.
    EXPECT_EQ(grid.GridSize(), glm::ivec2(2, 1));
}

}  // namespace
}  // namespace brindle::canvas
