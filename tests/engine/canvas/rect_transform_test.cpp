/*
 * Checks layout from two sides: where a RectTransform lands inside its parent, and how many canvas
 * units a screen of a given size spans. The layout tests set anchors, pivot and offsets and
 * compare the resulting rect; the scaling tests choose a scale mode, set the screen size and read
 * the root rect or the scale factor. Rects are read straight after a change, with no frame run in
 * between, so a stale cached rect would fail here. The screen size is set on the Canvas class, not
 * on one canvas, so each scaling case sets its own before reading.
 */
#include <gmock/gmock.h>

#include "tests/engine/canvas/canvas_fixture.h"

namespace brindle::canvas {
namespace {

using testing::CanvasFixture;

// Inputs for one placement. Anchors and pivot are fractions, of the parent and of the rect itself;
// position and size delta are canvas units, y up.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // inside a parent at (100, 50) of size 400 x 200
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class RectLayout : public CanvasFixture, public ::testing::WithParamInterface<LayoutCase> {};

// Size is the anchor span times the parent's size plus sizeDelta. The pivot sits at the same
// fraction of the anchor span, moved by anchoredPosition, and the lower-left corner lies pivot
// times size before it.
TEST_P(RectLayout, PlacesTheRectFromAnchorsPivotAndOffsets) {
    const LayoutCase& c = GetParam();
    scene::GameObject& parent = Child(root, "Parent", {100.0f, 50.0f}, {400.0f, 200.0f});
    auto& rt = parent.AddChild("Child").AddComponent<RectTransform>();
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.anchoredPosition);
    rt.SetSizeDelta(c.sizeDelta);
    EXPECT_EQ(rt.GetRect(), c.expected) << c.name;
}

// Stretched with insets: the span is 400 x 200, less 20 and 10 gives 380 x 190; centred on (300,
// 150), the corner is (110, 55). The values come out exact in floats, so rects compare with ==.
// Tests are numbered because gtest names cannot hold the spaces and commas of the case names.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        LayoutCase{"centred point anchor",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {40, 20},
                   {{280, 140}, {40, 20}}},
        LayoutCase{"offset from the centre",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {10, -5},
                   {40, 20},
                   {{290, 135}, {40, 20}}},
        LayoutCase{"top-right anchor, top-right pivot",
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -10},
                   {40, 20},
                   {{450, 220}, {40, 20}}},
        LayoutCase{"lower-left pivot at the centre anchor",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {0, 0},
                   {40, 20},
                   {{300, 150}, {40, 20}}},
        LayoutCase{"stretched with insets",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-20, -10},
                   {{110, 55}, {380, 190}}},
        LayoutCase{"stretched horizontally, pinned to the top",
                   {0, 1},
                   {1, 1},
                   {0.5f, 1},
                   {0, -5},
                   {0, 30},
                   {{100, 215}, {400, 30}}},
        LayoutCase{
            "anchored to the left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {{100, 50}, {200, 200}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(CanvasFixture, ChildFollowsItsParentAndItsNewParent) {
    RectTransform& a = Place(root.AddChild("A"), {0, 0}, {200, 100});
    RectTransform& b = Place(root.AddChild("B"), {300, 300}, {100, 100});
    auto& child = a.Object().AddChild("Child").AddComponent<RectTransform>();
    child.Stretch();
    EXPECT_EQ(child.GetRect(), (Rect{{0, 0}, {200, 100}}));

    // The child is not touched; its next read must already see the parent's new size.
    a.SetSizeDelta({50, 60});
    EXPECT_EQ(child.GetRect(), (Rect{{0, 0}, {50, 60}}));

    // Anchors and offsets survive the move, not the place on the canvas, so the child now fills B.
    child.Object().SetParent(&b.Object());
    EXPECT_EQ(child.GetRect(), (Rect{{300, 300}, {100, 100}}));
}

// The plain group has no RectTransform, so Inner stretches over Panel, the nearest rect above it.
TEST_F(CanvasFixture, ObjectsWithoutARectPassTheirParentsRectThrough) {
    RectTransform& panel = Place(root.AddChild("Panel"), {10, 20}, {100, 50});
    scene::GameObject& group = panel.Object().AddChild("Plain");
    auto& inner = group.AddChild("Inner").AddComponent<RectTransform>();
    inner.Stretch();
    EXPECT_EQ(inner.GetRect(), (Rect{{10, 20}, {100, 50}}));
}

TEST_F(CanvasFixture, CanvasRectIsTheScreenInCanvasUnits) {
    auto& rt = *root.GetComponent<RectTransform>();
    EXPECT_EQ(rt.GetRect(), (Rect{{0, 0}, {800, 600}}));
    Canvas::SetScreenSize({1024, 768});
    EXPECT_EQ(rt.GetRect(), (Rect{{0, 0}, {1024, 768}}));
}

// A match of 1 fits the height and 0 the width; expected is screen pixels per canvas unit.
struct ScaleCase {
    glm::vec2 screen;
    float match;
    float expected;
};

class CanvasScale : public CanvasFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, FitsTheReferenceResolution) {
    const ScaleCase& c = GetParam();
    canvas.scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {800, 600};
    canvas.matchWidthOrHeight = c.match;
    Canvas::SetScreenSize(c.screen);
    EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-4f);
    // Whatever the window, the matched side is the reference's in canvas units.
    if (c.match == 1.0f) {
        EXPECT_NEAR(canvas.RootRect().size.y, 600.0f, 1e-2f);
    }
}

// 1920 x 1200 is 2.4 times the reference width and 2 times its height. The blend is geometric:
// ratios 2 and 0.5 meet at 1, where a plain average would give 1.25. An empty screen scales as if
// one pixel high, which keeps the factor above zero for the division.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasScale,
                         ::testing::Values(ScaleCase{{800, 600}, 1.0f, 1.0f},
                                           ScaleCase{{1920, 1200}, 1.0f, 2.0f},
                                           ScaleCase{{1920, 1200}, 0.0f, 2.4f},
                                           // Twice as wide, half as high, blended halfway: 1.
                                           ScaleCase{{1600, 300}, 0.5f, 1.0f},
                                           ScaleCase{{0, 0}, 1.0f, 1.0f / 600.0f}));

// Expand keeps the whole reference on screen: the canvas is at least the reference on both sides.
TEST_F(CanvasFixture, ExpandFitsTheWholeReferenceInEveryShape) {
    canvas.scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.screenMatchMode = Canvas::ScreenMatchMode::Expand;
    canvas.referenceResolution = {960, 600};
    // If it counted, 480 x 800 would scale by 800 / 600 and leave a canvas only 360 wide.
    canvas.matchWidthOrHeight = 1.0f;  // ignored by Expand
    const struct {
        glm::vec2 screen;
        glm::vec2 canvasSize;
    } cases[] = {
        {{960, 600}, {960, 600}},          {{480, 800}, {960, 1600}},  {{600, 960}, {960, 1536}},
        {{2560, 1080}, {1422.2222f, 600}}, {{1920, 1200}, {960, 600}},
    };
    // The smaller ratio wins: 480 x 800 gives 0.5 and 1.33, so the canvas is 480 / 0.5 by 800 /
    // 0.5, or 960 x 1600.
    for (const auto& c : cases) {
        Canvas::SetScreenSize(c.screen);
        const glm::vec2 size = canvas.RootRect().size;
        EXPECT_NEAR(size.x, c.canvasSize.x, 1e-2f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(size.y, c.canvasSize.y, 1e-2f) << c.screen.x << "x" << c.screen.y;
    }
}

// With a portrait reference, a window taller than wide is laid out for it (a square one is not).
TEST_F(CanvasFixture, ExpandTakesThePortraitReferenceInATallWindow) {
    canvas.scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.screenMatchMode = Canvas::ScreenMatchMode::Expand;
    canvas.referenceResolution = {960, 600};
    canvas.portraitReferenceResolution = {600, 960};
    const struct {
        glm::vec2 screen;
        bool portrait;
        glm::vec2 canvasSize;
    } cases[] = {
        {{480, 800}, true, {600, 1000}},
        {{600, 960}, true, {600, 960}},
        {{800, 800}, false, {960, 960}},
        {{2560, 1080}, false, {1422.2222f, 600}},
    };
    for (const auto& c : cases) {
        Canvas::SetScreenSize(c.screen);
        // The size alone cannot tell the references apart for 800 x 800: both give 960 x 960, so
        // the choice is checked by itself.
        EXPECT_EQ(canvas.IsPortrait(), c.portrait) << c.screen.x << "x" << c.screen.y;
        const glm::vec2 size = canvas.RootRect().size;
        EXPECT_NEAR(size.x, c.canvasSize.x, 1e-2f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(size.y, c.canvasSize.y, 1e-2f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(CanvasFixture, ScreenAndCanvasPointsConvertBothWays) {
    canvas.scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    Canvas::SetScreenSize({1600, 1200});
    // Screen y runs down and canvas y up: at a scale of 2, x is 100 / 2 = 50 and y is (1200 - 200)
    // / 2 = 500.
    const glm::vec2 p = canvas.ScreenToCanvas({100, 200});
    EXPECT_EQ(p, glm::vec2(50, 500));
    EXPECT_EQ(canvas.CanvasToScreen(p), glm::vec2(100, 200));
}

}  // namespace
}  // namespace brindle::canvas
