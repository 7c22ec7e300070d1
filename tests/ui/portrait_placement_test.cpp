#include "ui/portrait_placement.h"

#include "tests/ui/ui_fixture.h"

namespace brindle {
namespace {

class PortraitPlacementTest : public ui_testing::UiFixture {
protected:
    PortraitPlacementTest() {
        auto& c = *root.GetComponent<canvas::Canvas>();
        c.scaleMode = canvas::Canvas::ScaleMode::ScaleWithScreenSize;
        c.screenMatchMode = canvas::Canvas::ScreenMatchMode::Expand;
        c.referenceResolution = {960.0f, 600.0f};
        c.portraitReferenceResolution = {600.0f, 960.0f};
    }
    ~PortraitPlacementTest() override { canvas::Canvas::SetScreenSize({800.0f, 600.0f}); }
};

// The window turned on its side and back: each shape takes its own place, every time.
TEST_F(PortraitPlacementTest, FollowsTheWindowBothWays) {
    scene::GameObject& object = root.AddChild("Arrow");
    auto& rect = object.AddComponent<canvas::RectTransform>();
    const Placement wide{{0.5f, 0.5f}, {326.0f, -20.0f}, {64.0f, 64.0f}};
    const Placement portrait{{0.5f, 0.0f}, {170.0f, 80.0f}, {72.0f, 72.0f}};
    auto& placement = object.AddComponent<PortraitPlacement>(wide, portrait);
    for (const glm::vec2 screen : {glm::vec2(480, 800), glm::vec2(960, 600), glm::vec2(600, 960)}) {
        canvas::Canvas::SetScreenSize(screen);
        Frames(1);
        const Placement& expected = screen.y > screen.x ? portrait : wide;
        EXPECT_EQ(placement.ShowsPortrait(), screen.y > screen.x);
        EXPECT_EQ(rect.AnchorMin(), expected.anchor) << screen.x;
        EXPECT_EQ(rect.AnchorMax(), expected.anchor) << screen.x;
        EXPECT_EQ(rect.AnchoredPosition(), expected.position) << screen.x;
        EXPECT_EQ(rect.SizeDelta(), expected.size) << screen.x;
    }
}

// A panel opened in a portrait window: its rect and its grid are laid out for portrait the moment it
// is switched on, so whatever reads them on opening (a reveal taking its gem's home) reads those.
TEST_F(PortraitPlacementTest, SwitchedOnInPortraitItIsLaidOutAtOnce) {
    scene::GameObject& panel = root.AddChild("Panel");
    panel.SetActive(false);
    panel.AddComponent<canvas::RectTransform>();
    const Placement portrait{{0.5f, 0.5f}, {0.0f, 150.0f}, {240.0f, 240.0f}};
    panel.AddComponent<PortraitPlacement>(Placement{{0.5f, 0.5f}, {0.0f, 90.0f}, {200.0f, 200.0f}}, portrait);
    auto& grid = panel.AddComponent<canvas::GridLayoutGroup>();
    GridShape tall{3, {}};
    tall.padding.left = 20.0f;
    panel.AddComponent<PortraitGrid>(GridShape{4, {}}, tall);

    canvas::Canvas::SetScreenSize({480.0f, 800.0f});
    panel.SetActive(true);
    const auto& rect = *panel.GetComponent<canvas::RectTransform>();
    EXPECT_EQ(rect.AnchoredPosition(), portrait.position);
    EXPECT_EQ(rect.SizeDelta(), portrait.size);
    EXPECT_EQ(grid.constraintCount, 3);
    EXPECT_EQ(grid.padding.left, 20.0f);

    canvas::Canvas::SetScreenSize({960.0f, 600.0f});
    Frames(1);
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(0.0f, 90.0f));
    EXPECT_EQ(grid.constraintCount, 4);
    EXPECT_EQ(grid.padding.left, 0.0f);
}

}  // namespace
}  // namespace brindle
