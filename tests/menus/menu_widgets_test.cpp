/*
 * Tests three small menu behaviours on a single image placed on a canvas: a repeating emphasis
 * wobble, a button that shrinks while held, and a toggle that moves a jewel. Widget builds the
 * scene, and a test then adds the component it needs. Time is advanced by frames or seconds
 * between the steps, and the results are read from the scale, parent, sprite and colour of the
 * objects.
 */
#include "menus/menu_widgets.h"

#include <gtest/gtest.h>

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/pointer_router.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/toggle.h"
#include "engine/scene/game_object.h"
#include "tests/menus/menus_fixture.h"
#include "tests/support/canvas_press.h"

namespace brindle {
namespace {

using menus_testing::MenusFixture;

class MenuWidgetsTest : public MenusFixture {
protected:
    // The scene owns the returned object. Each call builds a scene and repoints widget, so a test
    // calls it once and keeps the reference.
    scene::GameObject& Widget() {
        Build("Widgets", [this](scene::Scene& s) {
            scene::GameObject& root = s.CreateObject("Canvas");
            root.AddComponent<canvas::Canvas>().scaleMode = canvas::Canvas::ScaleMode::ConstantPixelSize;
            root.AddComponent<canvas::RectTransform>().Stretch();
            widget = &root.AddChild("Widget");
            widget->AddComponent<canvas::RectTransform>().SetSizeDelta({200.0f, 80.0f});
            widget->AddComponent<canvas::Image>();
        });
        return *widget;
    }
    static float ScaleX(scene::GameObject& o) { return o.GetTransform().LocalScale().x; }

    scene::GameObject* widget = nullptr;
};

TEST_F(MenuWidgetsTest, EmphasisRepeatsAfterAPauseUntilStopped) {
    auto& emphasizer = Widget().AddComponent<ImageEmphasizer>();
    emphasizer.Emphasize();
    Frames(3);
    EXPECT_GT(ScaleX(*widget), 1.0f);
    Seconds(0.96f + 0.5f);  // the wobble is over; the pause is running
    EXPECT_FLOAT_EQ(ScaleX(*widget), 1.0f);
    // In total about 2.06 seconds plus three frames since the start: one wobble of 0.96 seconds
    // and the pause must both fit within that.
    Seconds(0.6f);  // the next wobble has begun
    EXPECT_NE(ScaleX(*widget), 1.0f);

    emphasizer.StopEmphasize();
    // Checked before another frame runs, so stopping has to restore the scale at once, even in the
    // middle of a wobble.
    EXPECT_EQ(widget->GetTransform().LocalScale(), glm::vec3(1.0f));
    // Longer than a full wobble and pause, so a repeat that was still scheduled would have shown
    // itself.
    Seconds(4.0f);
    EXPECT_EQ(widget->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(emphasizer.IsEmphasizing());
}

TEST_F(MenuWidgetsTest, AnElasticButtonShrinksWhileHeldAndSpringsBack) {
    scene::GameObject& object = Widget();
    auto& button = object.AddComponent<canvas::Button>();
    object.AddComponent<ElasticButton>();
    Frames(1);
    // Taken before the press and reused, so the pointer goes down and up at the same spot although
    // the button changes size.
    const glm::vec2 at = test_support::ScreenCentre(object);
    canvas::PointerRouter::Main().PointerDown(at);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(ScaleX(object), ElasticButton::PressedScale);
    canvas::PointerRouter::Main().PointerUp(at);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(ScaleX(object), 1.0f);

    // Not interactable: no feedback.
    button.interactable = false;
    canvas::PointerRouter::Main().PointerDown(at);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(ScaleX(object), 1.0f);
    // The router is shared through Main, so the press is released here and does not stay open
    // after the test.
    canvas::PointerRouter::Main().PointerUp(at);
}

TEST_F(MenuWidgetsTest, AJewelToggleFollowsItsSwitch) {
    scene::GameObject& object = Widget();
    auto& toggle = object.AddComponent<canvas::Toggle>();
    scene::GameObject& onPoint = object.AddChild("On");
    onPoint.AddComponent<canvas::RectTransform>();
    scene::GameObject& offPoint = object.AddChild("Off");
    offPoint.AddComponent<canvas::RectTransform>();
    scene::GameObject& jewelObject = onPoint.AddChild("Jewel");
    // Starts away from the origin and under the on point, so the checks below fail unless the
    // jewel is both moved to the other parent and reset to zero.
    jewelObject.AddComponent<canvas::RectTransform>().SetAnchoredPosition({5.0f, 5.0f});
    auto& jewel = jewelObject.AddComponent<canvas::Image>();
    auto& look = object.AddComponent<JewelToggle>();
    look.jewel = &jewel;
    // The generation numbers serve as marks that tell the two sprites apart; the test loads no
    // texture.
    look.jewelOn.texture.generation = 1;
    look.jewelOff.texture.generation = 2;
    look.onPoint = &onPoint.GetTransform();
    look.offPoint = &offPoint.GetTransform();
    look.bar = object.GetComponent<canvas::Image>();
    look.barOn = {0.0f, 1.0f, 0.0f, 1.0f};
    look.barOff = {1.0f, 0.0f, 0.0f, 1.0f};
    // Lets the component start, which is when it applies the toggle's initial state without a
    // click.
    Frames(1);
    // Off at start: the jewel moved to the off point, at its origin.
    EXPECT_EQ(jewelObject.Parent(), &offPoint);
    EXPECT_EQ(jewelObject.GetComponent<canvas::RectTransform>()->AnchoredPosition(), glm::vec2(0.0f));
    EXPECT_EQ(jewel.sprite.texture.generation, 2u);
    EXPECT_EQ(look.bar->color, look.barOff);

    // Goes through the pointer path and not a direct setter, so it covers both the toggle's
    // reaction to a click and the look that follows it.
    Click(object);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(jewelObject.Parent(), &onPoint);
    EXPECT_EQ(jewel.sprite.texture.generation, 1u);
    EXPECT_EQ(look.bar->color, look.barOn);
}

}  // namespace
}  // namespace brindle
