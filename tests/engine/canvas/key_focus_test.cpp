// The keys' focus over real buttons on a real canvas: where the arrows take it, what it skips, the
// press it makes, and the hover the mouse gives.
#include "engine/canvas/key_focus.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/canvas/button.h"
#include "engine/canvas/canvas_drawing.h"
#include "engine/canvas/mask.h"
#include "engine/canvas/toggle.h"
#include "engine/render/frame.h"
#include "tests/engine/canvas/canvas_fixture.h"

namespace brindle::canvas {
namespace {

using testing::CanvasFixture;

class KeyFocusTest : public CanvasFixture {
protected:
    // A 100 x 50 button with its image, its lower-left corner at `min` (canvas units, y up).
    Button& AddButton(scene::GameObject& parent, const std::string& name, glm::vec2 min) {
        Image& image = AddImage(parent, name, min, {100, 50});
        Button& button = image.Object().AddComponent<Button>(router);
        button.targetGraphic = &image;
        button.OnClick().Subscribe([this, name](const rx::Unit&) { clicks.push_back(name); }).AddTo(subs);
        return button;
    }

    // A grid of three columns and two rows, plus the buttons a key must never reach: one under a
    // cover, one not interactable, one inactive and one outside its mask (a page scrolled away).
    void BuildScreen() {
        const char* names[2][3] = {{"A", "B", "C"}, {"D", "E", "F"}};
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                AddButton(
                    root, names[row][col],
                    {100.0f + 200.0f * static_cast<float>(col), 400.0f - 150.0f * static_cast<float>(row)});
        AddButton(root, "Covered", {100, 50});
        AddImage(root, "Cover", {80, 30}, {140, 90});
        AddButton(root, "Locked", {300, 50}).interactable = false;
        AddButton(root, "Off", {500, 50}).Object().SetActive(false);
        // A strip under C's row; its button sits in C's row, on screen but clipped away.
        scene::GameObject& page = Child(root, "Page", {620, 300}, {170, 40});
        page.AddComponent<Mask>();
        AddButton(page, "Away", {20, 100});
    }

    std::string FocusedName() const {
        const Selectable* focused = ReachableFocus(router);
        return focused ? focused->Object().Name() : "none";
    }

    Button& Named(const char* name) { return *root.Find(name)->GetComponent<Button>(); }

    std::vector<std::string> clicks;
    rx::Lifetime subs;
};

constexpr glm::vec2 Left{-1, 0}, Right{1, 0}, Up{0, -1}, Down{0, 1};

TEST_F(KeyFocusTest, ArrowsStepToTheNearestReachableButtonThatWay) {
    BuildScreen();
    Frames(1);
    // Right of C lies "Away", outside its mask; under D only the covered button, under E the locked
    // one, under F the inactive one: nowhere to go ("none"), and the focus stays.
    const struct {
        const char* from;
        glm::vec2 way;
        const char* to;
    } moves[] = {
        {"A", Right, "B"},   {"B", Right, "C"},   {"C", Right, "none"}, {"A", Down, "D"},
        {"D", Down, "none"}, {"E", Down, "none"}, {"F", Down, "none"},  {"F", Up, "C"},
        {"E", Left, "D"},    {"D", Right, "E"},   {"A", Left, "none"},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(std::string(m.from) + " -> " + m.to);
        router.SetFocused(&Named(m.from));
        const bool moved = MoveFocus(router, m.way);
        EXPECT_EQ(moved, std::string(m.to) != "none");
        EXPECT_EQ(FocusedName(), moved ? m.to : m.from);
    }
}

TEST_F(KeyFocusTest, TheFirstArrowShowsTheFocusOnThePreferredButtonOrTheMiddleOne) {
    BuildScreen();
    Frames(1);
    EXPECT_EQ(FocusedName(), "none");
    EXPECT_TRUE(MoveFocus(router, Right, &Named("F")));
    EXPECT_EQ(FocusedName(), "F");

    // A preferred button that a press cannot reach is passed over for the one nearest the middle.
    router.SetFocused(nullptr);
    EXPECT_TRUE(MoveFocus(router, Right, &Named("Covered")));
    EXPECT_EQ(FocusedName(), "E");

    // The focused button covered meanwhile (the top row, under a panel): the next arrow starts
    // again from the middle instead of stepping on from a button out of reach.
    router.SetFocused(&Named("A"));
    AddImage(root, "Panel", {0, 360}, {800, 240});
    Frames(1);
    EXPECT_EQ(FocusedName(), "none");
    EXPECT_TRUE(MoveFocus(router, Right));
    EXPECT_EQ(FocusedName(), "E");
}

TEST_F(KeyFocusTest, PressingTheFocusClicksItAndAFocusedButtonGoneTakesTheFocusAlong) {
    BuildScreen();
    Frames(1);
    EXPECT_FALSE(PressFocus(router));
    router.SetFocused(&Named("E"));
    EXPECT_TRUE(PressFocus(router));
    EXPECT_THAT(clicks, ::testing::ElementsAre("E"));

    Named("E").Object().SetActive(false);
    EXPECT_EQ(router.Focused(), nullptr);
    EXPECT_FALSE(PressFocus(router));
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(KeyFocusTest, TheRingIsDrawnAroundTheFocusedButtonOnlyWhileItCanBeReached) {
    BuildScreen();
    Frames(1);
    render::Frame frame;
    auto ringImages = [&] {
        frame.Clear();
        DrawFocusRing(frame, router);
        return frame.Canvas().size();
    };
    EXPECT_EQ(ringImages(), 0u);
    router.SetFocused(&Named("A"));
    ASSERT_GT(ringImages(), 0u);
    // Every bar of the ring lies outside the button and touches its outline: A spans x 100..200
    // and, on screen, y 150..200.
    for (const render::CanvasCommand& bar : frame.Canvas()) {
        const bool outside = bar.rect.x + bar.rect.width <= 100.0f || bar.rect.x >= 200.0f ||
                             bar.rect.y + bar.rect.height <= 150.0f || bar.rect.y >= 200.0f;
        EXPECT_TRUE(outside);
        EXPECT_LE(bar.rect.x, 200.0f + 8.0f);
        EXPECT_GE(bar.rect.x + bar.rect.width, 100.0f - 8.0f);
    }
    router.SetFocused(&Named("Covered"));
    EXPECT_EQ(ringImages(), 0u);

    // Drawn among the canvases, the ring follows the focused button's canvas: a canvas above it (a
    // dimming layer that takes no press) covers the ring as it covers the button.
    router.SetFocused(&Named("A"));
    const std::size_t ring = ringImages();
    scene::GameObject& overRoot = scene.CreateObject("Over");
    MakeCanvas(overRoot).sortOrder = 1;
    Image& dim = AddImage(overRoot, "Dim", {0, 0}, {800, 600});
    dim.raycastTarget = false;
    dim.color = {0.0f, 0.0f, 0.0f, 0.5f};
    Frames(1);
    frame.Clear();
    DrawCanvases(frame, nullptr, &router);
    const std::vector<render::CanvasCommand>& drawn = frame.Canvas();
    ASSERT_GT(drawn.size(), ring);
    EXPECT_EQ(drawn.back().rect.width, 800.0f);
    std::size_t bars = 0;
    for (std::size_t i = 0; i + 1 < drawn.size(); ++i) {
        const render::CanvasCommand& c = drawn[i];
        bars +=
            c.kind == render::CanvasCommandKind::Image && (c.rect.width < 100.0f || c.rect.height < 40.0f);
    }
    EXPECT_EQ(bars, ring);
}

TEST_F(KeyFocusTest, HoverLightsAButtonUntilTheMouseLeavesOrTheButtonGoes) {
    BuildScreen();
    Frames(1);
    Button& a = Named("A");
    Image& face = *a.Object().GetComponent<Image>();
    const glm::vec2 overA = Screen(150, 425), overNothing = Screen(50, 550);

    router.PointerHover(overA);
    EXPECT_TRUE(a.IsHovered());
    EXPECT_EQ(face.Tint(), a.hoverTint);
    // Pressed over it: the press tint; back up, still under the mouse: lit again.
    router.PointerDown(overA);
    EXPECT_EQ(face.Tint(), a.pressedTint);
    router.PointerUp(overA);
    EXPECT_EQ(face.Tint(), a.hoverTint);

    router.PointerHover(overNothing);
    EXPECT_FALSE(a.IsHovered());
    EXPECT_EQ(face.Tint(), glm::vec4(1.0f));

    // Switched off under the mouse, it must not come back lit.
    router.PointerHover(overA);
    a.Object().SetActive(false);
    a.Object().SetActive(true);
    EXPECT_EQ(face.Tint(), glm::vec4(1.0f));
    EXPECT_EQ(router.Hovered(), nullptr);

    // Not interactable: no hover light.
    Button& locked = Named("Locked");
    router.PointerHover(Screen(350, 75));
    EXPECT_EQ(locked.Object().GetComponent<Image>()->Tint(), glm::vec4(1.0f));

    // A switch lights its face the same way.
    Image& bar = AddImage(root, "Switch", {650, 50}, {100, 50});
    Toggle& toggle = bar.Object().AddComponent<Toggle>(router);
    toggle.targetGraphic = &bar;
    Frames(1);
    router.PointerHover(Screen(700, 75));
    EXPECT_EQ(bar.Tint(), toggle.hoverTint);
    router.PointerHover(overNothing);
    EXPECT_EQ(bar.Tint(), glm::vec4(1.0f));
}

}  // namespace
}  // namespace brindle::canvas
