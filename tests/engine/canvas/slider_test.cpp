#include "engine/canvas/slider.h"

#include <gmock/gmock.h>

#include <vector>

#include "engine/canvas/key_focus.h"
#include "engine/canvas/scroll_rect.h"
#include "tests/engine/canvas/canvas_fixture.h"

namespace brindle::canvas {
namespace {

using testing::CanvasFixture;
using ::testing::ElementsAre;

// A 0..100 slider in steps of 10 spanning x 100..300 of the canvas.
class SliderTest : public CanvasFixture {
protected:
    SliderTest() {
        Image& face = AddImage(root, "Slider", {100, 100}, {200, 40});
        slider = &face.Object().AddComponent<Slider>(router);
        slider->targetGraphic = &face;
        fill = &Place(face.Object().AddChild("Fill"), {0, 0}, {0, 0});
        slider->fill = fill;
        slider->ValueProperty().Subscribe([this](const int& v) { values.push_back(v); }).AddTo(subs);
    }

    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<int> values;
    rx::Lifetime subs;
};

TEST_F(SliderTest, SetValueSnapsToStepsWithinTheRange) {
    struct Case {
        int in;
        int out;
    };
    for (const Case c : {Case{44, 40}, Case{45, 50}, Case{-30, 0}, Case{250, 100}, Case{100, 100}}) {
        slider->SetValue(c.in);
        EXPECT_EQ(slider->Value(), c.out) << c.in;
    }
    slider->SetValue(30);
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.3f);
}

TEST_F(SliderTest, PressAndDragFollowThePointerAndNeverBecomeAScroll) {
    // Inside a scroll area, whose drag would otherwise take the press over.
    ScrollRect& scroll = root.AddComponent<ScrollRect>(router, loop.GetClock());
    router.PointerDown(Screen(150, 120));  // a quarter of the way
    router.PointerMove(Screen(262, 125));  // past the drag threshold, 81 %
    router.PointerMove(Screen(900, 125));  // beyond the right end
    router.PointerUp(Screen(900, 125));
    EXPECT_FALSE(scroll.IsDragging());
    EXPECT_THAT(values, ElementsAre(0, 30, 80, 100));
}

TEST_F(SliderTest, KeysStepTheFocusedSliderAndTheirPressLeavesIt) {
    slider->SetValue(50);
    EXPECT_FALSE(StepFocusedSlider(router, 1));  // no focus shown
    router.SetFocused(slider);
    EXPECT_TRUE(StepFocusedSlider(router, 1));
    EXPECT_TRUE(StepFocusedSlider(router, -1));
    EXPECT_TRUE(StepFocusedSlider(router, -1));
    EXPECT_TRUE(PressFocus(router));  // taken, but no jump to the middle
    EXPECT_THAT(values, ElementsAre(0, 50, 60, 50, 40));
    slider->interactable = false;
    router.PointerDown(Screen(290, 120));
    router.PointerUp(Screen(290, 120));
    EXPECT_EQ(slider->Value(), 40);
}

}  // namespace
}  // namespace brindle::canvas
