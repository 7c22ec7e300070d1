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
    auto& placement = object.AddComponent<PortraitPlacement>();
    placement.wide = wide;
    placement.portrait = portrait;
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

}  // namespace
}  // namespace brindle
