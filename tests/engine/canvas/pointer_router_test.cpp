/*
 * Feeds pointer presses, moves and releases to the router and checks who receives them. The router
 * takes screen points, so the tests mostly write canvas points and convert them with Screen.
 * Button events are appended to log and presses that no graphic took are appended to taps, so a
 * test can tell a press that was handled, one that was swallowed (both empty) and one that went
 * through to the game. The scrolling tests add a masked viewport and run frames, because a
 * released drag goes on moving with the clock.
 */
#include <gmock/gmock.h>

#include <vector>

#include "engine/canvas/button.h"
#include "engine/canvas/mask.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/toggle.h"
#include "tests/engine/canvas/canvas_fixture.h"

namespace brindle::canvas {
namespace {

using testing::CanvasFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PointerRouting : public CanvasFixture {
protected:
    // A button with an image at `min`, size 100 x 50, logging its events as "<name>.<event>".
    Button& AddButton(scene::GameObject& parent, const std::string& name, glm::vec2 min) {
        Image& image = AddImage(parent, name, min, {100, 50});
        Button& button = image.Object().AddComponent<Button>(router);
        button.targetGraphic = &image;
        // The callbacks outlive this call, so they capture name by value; subs keeps the
        // subscriptions alive after the temporaries are gone.
        button.OnPointerDown()
            .Subscribe([this, name](const rx::Unit&) { log.push_back(name + ".down"); })
            .AddTo(subs);
        button.OnPointerUp()
            .Subscribe([this, name](const rx::Unit&) { log.push_back(name + ".up"); })
            .AddTo(subs);
        button.OnClick()
            .Subscribe([this, name](const rx::Unit&) { log.push_back(name + ".click"); })
            .AddTo(subs);
        return button;
    }

    // Presses and releases at one point with no frame in between, so what a test sees afterwards
    // was done by the router calls themselves.
    void Tap(glm::vec2 canvasPoint) {
        router.PointerDown(Screen(canvasPoint.x, canvasPoint.y));
        router.PointerUp(Screen(canvasPoint.x, canvasPoint.y));
    }

    // The vectors are declared before subs and tapSubscription. Members are destroyed in reverse
    // order, so the subscriptions go first and no callback is left pointing at a destroyed vector.
    std::vector<std::string> log;
    std::vector<glm::vec2> taps;
    rx::Lifetime subs;
    rx::Subscription tapSubscription =
        router.ScreenTaps().Subscribe([this](const glm::vec2& p) { taps.push_back(p); });
};

// Under spans x = 0 to 100 and Over 50 to 150. The tap at x = 75 lies in both and goes to Over
// alone; the one at x = 25 lies in Under alone.
TEST_F(PointerRouting, LaterSiblingIsOnTopAndTakesThePress) {
    AddButton(root, "Under", {0, 0});
    AddButton(root, "Over", {50, 0});
    Tap({75, 25});
    Tap({25, 25});
    EXPECT_THAT(log,
                ElementsAre("Over.down", "Over.up", "Over.click", "Under.down", "Under.up", "Under.click"));
    EXPECT_THAT(taps, IsEmpty());
}

TEST_F(PointerRouting, HigherSortOrderCanvasIsOnTop) {
    scene::GameObject& overlayRoot = scene.CreateObject("Overlay");
    Canvas& overlay = MakeCanvas(overlayRoot);
    overlay.sortOrder = 1;
    AddButton(overlayRoot, "Top", {0, 0});
    AddButton(root, "Bottom", {0, 0});  // later in the hierarchy, but on the lower canvas
    Tap({10, 10});
    EXPECT_THAT(log, ElementsAre("Top.down", "Top.up", "Top.click"));
}

// A cover the size of the canvas is laid over the button and then taken out of play in one of
// several ways; the tap must reach the button as if the cover were not there. The holder between
// root and cover lets one case deactivate a parent without switching off the button too.
TEST_F(PointerRouting, IgnoredTargetsLetThePressThrough) {
    struct Case {
        const char* name;
        void (*hide)(Image& cover);
    };
    const Case cases[] = {
        {"not a raycast target", [](Image& cover) { cover.raycastTarget = false; }},
        {"object inactive", [](Image& cover) { cover.Object().SetActive(false); }},
        {"parent inactive", [](Image& cover) { cover.Object().Parent()->SetActive(false); }},
        {"graphic disabled", [](Image& cover) { cover.SetEnabled(false); }},
        {"scaled to nothing", [](Image& cover) { cover.GetTransform().SetLocalScale(glm::vec3(0.0f)); }},
    };
    AddButton(root, "Button", {0, 0});
    for (const Case& c : cases) {
        scene::GameObject& holder = Child(root, "Holder", {0, 0}, {800, 600});
        Image& cover = AddImage(holder, "Cover", {0, 0}, {800, 600});
        c.hide(cover);
        log.clear();
        Tap({10, 10});
        EXPECT_THAT(log, ElementsAre("Button.down", "Button.up", "Button.click")) << c.name;
        // The covers must not pile up: the holder is destroyed and a frame run before the next
        // case adds its own.
        holder.Destroy();
        Frames(1);
    }
}

// The panel is the later sibling, so it is hit first. It has no button to report to, yet the press
// neither falls through to the button below nor becomes a screen tap.
TEST_F(PointerRouting, APlainImageBlocksTheGameButTakesNoEvents) {
    AddButton(root, "Button", {0, 0});
    AddImage(root, "Panel", {0, 0}, {200, 200});
    Tap({10, 10});
    EXPECT_THAT(log, IsEmpty());
    EXPECT_THAT(taps, IsEmpty());
}

TEST_F(PointerRouting, PressOnNothingIsAScreenTapForTheGame) {
    AddButton(root, "Button", {0, 0});
    router.PointerDown({400, 300});
    // The tap is reported on the press, before any release, and carries the screen point that was
    // passed in.
    EXPECT_THAT(taps, ElementsAre(glm::vec2(400, 300)));
    router.PointerUp({400, 300});
    EXPECT_THAT(log, IsEmpty());
}

// The release belongs to the button that was pressed: A gets its up event wherever the pointer
// ends, and B, which was never pressed, gets nothing. Letting go over empty space is no screen tap
// either, since taps come from presses.
TEST_F(PointerRouting, ClickOnlyWhenReleasedOverTheSameButton) {
    AddButton(root, "A", {0, 0});
    AddButton(root, "B", {200, 0});
    router.PointerDown(Screen(10, 10));
    router.PointerUp(Screen(210, 10));  // over B
    router.PointerDown(Screen(10, 10));
    router.PointerUp(Screen(500, 500));  // over nothing
    EXPECT_THAT(log, ElementsAre("A.down", "A.up", "A.down", "A.up"));
    EXPECT_THAT(taps, IsEmpty());
}

// The label fills the button and lies on top of it, so the raycast returns the label. The press is
// then handed up the hierarchy to the button on its parent.
TEST_F(PointerRouting, ChildGraphicPressesTheButtonAbove) {
    Button& button = AddButton(root, "Button", {0, 0});
    Text& label = button.Object().AddChild("Label").AddComponent<Text>();
    label.Object().AddComponent<RectTransform>().Stretch();
    EXPECT_EQ(router.Raycast(Screen(10, 10)), &label);
    Tap({10, 10});
    EXPECT_THAT(log, ElementsAre("Button.down", "Button.up", "Button.click"));
}

TEST_F(PointerRouting, NotInteractableReportsDownAndUpButNoClickOrTint) {
    Button& button = AddButton(root, "Button", {0, 0});
    button.interactable = false;
    router.PointerDown(Screen(10, 10));
    // The tint is read while the pointer is still down; after the release it would be back to
    // white for a working button too.
    EXPECT_EQ(button.targetGraphic->Tint(), glm::vec4(1.0f));
    router.PointerUp(Screen(10, 10));
    EXPECT_THAT(log, ElementsAre("Button.down", "Button.up"));
}

TEST_F(PointerRouting, PressedTintLastsWhileTheButtonIsHeld) {
    Button& button = AddButton(root, "Button", {0, 0});
    router.PointerDown(Screen(10, 10));
    EXPECT_EQ(button.targetGraphic->Tint(), button.pressedTint);
    router.PointerUp(Screen(10, 10));
    EXPECT_EQ(button.targetGraphic->Tint(), glm::vec4(1.0f));
}

// A button that disappears while held must still end its press. By the time the pointer is up
// there is one up event, no click, and a white tint, so the button would not look held if it were
// shown again.
TEST_F(PointerRouting, ButtonDeactivatedMidPressIsReleasedWithoutAClick) {
    Button& button = AddButton(root, "Button", {0, 0});
    router.PointerDown(Screen(10, 10));
    button.Object().SetActive(false);
    router.PointerUp(Screen(10, 10));
    EXPECT_THAT(log, ElementsAre("Button.down", "Button.up"));
    EXPECT_EQ(button.targetGraphic->Tint(), glm::vec4(1.0f));
}

TEST_F(PointerRouting, ClipAndCircleMasksHideWhatIsOutside) {
    scene::GameObject& clip = Child(root, "Clip", {0, 0}, {100, 100});
    clip.AddComponent<Mask>();
    AddButton(clip, "Clipped", {50, 50});  // reaches out to (150, 100)
    Tap({75, 75});
    // The point (125, 75) is on the button but outside the 100 x 100 clip, so the button does not
    // get it and the game does.
    Tap({125, 75});
    EXPECT_THAT(log, ElementsAre("Clipped.down", "Clipped.up", "Clipped.click"));
    EXPECT_THAT(taps, ElementsAre(Screen(125, 75)));

    // An inverted circle (the wipe's hole) lets presses through the hole only.
    scene::GameObject& iris = Child(root, "Iris", {200, 0}, {200, 200});
    Mask& mask = iris.AddComponent<Mask>();
    mask.shape = Mask::Shape::Circle;
    mask.invert = true;
    // The offset of -200 cancels the position of the iris, so the overlay covers the canvas from
    // (0, 0). The circle has its centre at (300, 100) and radius 100; the second press is about
    // 127 away, where the overlay is still visible and stops it.
    AddImage(iris, "Overlay", {-200, 0}, {800, 600});
    taps.clear();
    router.PointerDown(Screen(300, 100));  // the centre of the hole
    router.PointerDown(Screen(210, 190));  // a corner, outside the circle
    EXPECT_THAT(taps, ElementsAre(Screen(300, 100)));
}

TEST_F(PointerRouting, TheWipeBlocksPressesOutsideItsHoleAndEverywhereWhenClosed) {
    scene::GameObject& iris = AddWipe(root, 1000.0f, glm::vec4(0, 0, 0, 1));
    // The press at (10, 10) is about 486 from the centre, well outside the hole.
    iris.GetTransform().SetLocalScale(glm::vec3(0.5f));  // a hole of radius 250 at (400, 300)
    router.PointerDown(Screen(400, 300));
    router.PointerDown(Screen(10, 10));
    EXPECT_THAT(taps, ElementsAre(Screen(400, 300)));

    taps.clear();
    // A plain image scaled to zero lets presses through, but a wipe scaled to zero has lost its
    // hole and must block the whole screen.
    iris.GetTransform().SetLocalScale(glm::vec3(0.0f));
    router.PointerDown(Screen(400, 300));  // even the point the iris closed to
    router.PointerDown(Screen(10, 10));
    EXPECT_THAT(taps, IsEmpty());
}

TEST_F(PointerRouting, ToggleFlipsOnClickAndShowsItsGraphic) {
    Image& background = AddImage(root, "Toggle", {0, 0}, {50, 50});
    Toggle& toggle = background.Object().AddComponent<Toggle>(router);
    Image& check = AddImage(background.Object(), "Check", {0, 0}, {10, 10});
    check.raycastTarget = false;
    toggle.graphic = &check;
    std::vector<bool> values;
    rx::Subscription s = toggle.IsOnProperty().Subscribe([&](const bool& on) { values.push_back(on); });
    // The check is hidden after a frame with the toggle off. Once clicked, it has to be shown
    // straight away, as no frame runs before the next checks.
    Frames(1);
    EXPECT_FALSE(check.Enabled());
    Tap({25, 25});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.Enabled());
    toggle.interactable = false;
    Tap({25, 25});
    // The subscriber gets the current value, false, on subscribing and true from the first tap;
    // the tap on the disabled toggle adds nothing.
    EXPECT_THAT(values, ElementsAre(false, true));
}

// The content can travel 1000 - 200 = 800 horizontally and 300 - 100 = 200 vertically. Its lower
// edge starts at y = -200, which puts its top at 100, level with the top of the viewport.
class Scrolling : public PointerRouting {
protected:
    // A 200 x 100 viewport at the origin with 1000 x 300 content, starting at its top-left.
    Scrolling() {
        Image& view = AddImage(root, "View", {0, 0}, {200, 100});
        view.Object().AddComponent<Mask>();
        scroll = &view.Object().AddComponent<ScrollRect>(router, loop.GetClock());
        content = &Place(view.Object().AddChild("Content"), {0, -200}, {1000, 300});
        scroll->content = content;
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(Scrolling, NormalizedPositionReadsAndMovesTheContent) {
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);  // top edges aligned
    scroll->SetNormalizedPosition({0.5f, 0.0f});
    // Halfway along the horizontal travel of 800 is x = -400; vertical 0 lines up the bottom
    // edges, so y = 0.
    EXPECT_EQ(content->GetRect().min, glm::vec2(-400, 0));
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(content->GetRect().Max().x, 200.0f);
    scroll->SetHorizontalNormalizedPosition(7.0f);  // clamped
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1.0f);
}

TEST_F(Scrolling, ContentNoLargerThanTheViewportStays) {
    content->SetSizeDelta({150, 80});
    // Read after the resize, so that the comparison covers the scroll call alone.
    const Rect before = content->GetRect();
    scroll->SetNormalizedPosition({1.0f, 1.0f});
    EXPECT_EQ(content->GetRect(), before);
    // With no distance to scroll there is nothing to divide by, and both positions read as 0.
    EXPECT_EQ(scroll->NormalizedPosition(), glm::vec2(0.0f));
}

TEST_F(Scrolling, DragMovesTheContentClampedAndCancelsTheButtonPress) {
    scroll->vertical = false;
    AddButton(content->Object(), "Stage", {10, 210});  // visible at (10, 10) of the viewport
    router.PointerDown(Screen(20, 20));
    router.PointerMove(Screen(15, 20));  // under the threshold: still a press
    EXPECT_FALSE(scroll->IsDragging());
    router.PointerMove(Screen(-80, 60));
    EXPECT_TRUE(scroll->IsDragging());
    // The content moves by the full distance from the press, -80 - 20 = -100, including the part
    // covered before the threshold was passed.
    EXPECT_FLOAT_EQ(content->GetRect().min.x, -100.0f);  // vertical is off
    EXPECT_FLOAT_EQ(content->GetRect().min.y, -200.0f);
    router.PointerMove(Screen(-5000, 60));
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1.0f);
    router.PointerUp(Screen(-5000, 60));
    // Turning into a drag ends the button's press: it gets its up event but no click.
    EXPECT_THAT(log, ElementsAre("Stage.down", "Stage.up"));
}

TEST_F(Scrolling, ReleasedDragGlidesOnAndComesToRest) {
    scroll->vertical = false;
    scroll->SetHorizontalNormalizedPosition(0.0f);
    router.PointerDown(Screen(150, 50));
    for (int i = 1; i <= 5; ++i) {
        router.PointerMove(Screen(150.0f - 20.0f * static_cast<float>(i), 50));
        // A frame after each move gives the scroll rect elapsed time to work out a velocity from,
        // here about 20 units to the left per frame.
        Frames(1);
    }
    router.PointerUp(Screen(50, 50));
    // The drag has covered 100 of the 800 units of travel, so there is room left to glide.
    const float released = content->GetRect().min.x;
    EXPECT_LT(scroll->Velocity().x, 0.0f);
    Frames(1);
    EXPECT_LT(content->GetRect().min.x, released);
    Frames(600);
    // The comparison is exact: the glide has to stop completely, not just slow down towards zero.
    EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace brindle::canvas
