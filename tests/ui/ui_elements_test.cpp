/*
 * Drives UI elements through a group's progress and reads back what they did to their objects:
 * scale, position, colour, touch target and active state. The shared fixture supplies a group that
 * fills an 800 x 600 canvas. Elements go on objects below it, get one frame to start and then
 * follow SetProgress, whose effect is checked without running another frame. The last two tests
 * cover which group an element binds to, and that an element with no group above it leaves its
 * object alone.
 */
#include "ui/pelago/ui_elements.h"

#include <gmock/gmock.h>

#include "engine/canvas/graphic.h"
#include "tests/ui/ui_fixture.h"

namespace pelago::ui {
namespace {

using brindle::ScaleElement;
using brindle::canvas::Image;
using brindle::canvas::RectTransform;
using brindle::canvas::Text;
using brindle::scene::GameObject;

class Elements : public brindle::ui_testing::UiFixture {
protected:
    // An element object under `parent` with a 100 x 50 rect centred on the given anchor.
    GameObject& ElementObject(GameObject& parent, glm::vec2 anchor = glm::vec2(0.5f)) {
        GameObject& object = parent.AddChild("Element");
        auto& rt = object.AddComponent<RectTransform>();
        // With equal min and max anchors the size delta is the full size, 100 x 50; with anchors
        // apart it would be added to the span between them.
        rt.SetAnchors(anchor, anchor);
        rt.SetSizeDelta({100, 50});
        rt.SetAnchoredPosition({10, 20});
        return object;
    }

    // Group progress, then one frame so new elements start.
    void Show(UIElementGroup& group, float progress) {
        // Elements added just before the call start in this frame, so the progress set next
        // already reaches them.
        Frames(1);
        group.SetProgress(progress);
    }

    // Rises to 1.2 halfway, then settles back to 1.
    static AnimationCurve Overshoot() { return AnimationCurve{{0, 0}, {0.5f, 1.2f}, {1, 1}}; }
};

TEST_F(Elements, AnimatingRangeHoldsTheElementUntilItsWindow) {
    struct Case {
        float groupProgress;
        float scale;
    };
    // Inside the window the element's own progress is (p - 0.5) / (1.0 - 0.5): 0.75 gives 0.5 and
    // 0.99 gives 0.98. Before the window it is held at 0.
    const Case cases[] = {{0.0f, 0.0f},  {0.25f, 0.0f},  {0.5f, 0.0f},
                          {0.75f, 0.5f}, {0.99f, 0.98f}, {1.0f, 1.0f}};
    UIElementGroup& group = MakeGroup();
    auto& element = ElementObject(group.Object()).AddComponent<ScaleElement>();
    element.animatingRange = {0.5f, 1.0f};
    Frames(1);
    for (const Case& c : cases) {
        group.SetProgress(c.groupProgress);
        EXPECT_NEAR(element.GetTransform().LocalScale().x, c.scale, 1e-4f) << c.groupProgress;
        // Scale 0 also switches the object off, so the step to 0.75 shows that progress still
        // reaches an element on an inactive object and turns it back on.
        EXPECT_EQ(element.Object().ActiveSelf(), c.scale > 0.0f) << c.groupProgress;
    }
}

TEST_F(Elements, EmptyAnimatingRangeSwitchesAtItsStart) {
    UIElementGroup& group = MakeGroup();
    auto& element = ElementObject(group.Object()).AddComponent<ScaleElement>();
    // This range has no length, so dividing by it would give 0 / 0 at its start. A clean step is
    // expected instead: 0 at 0.59, 1 at 0.6.
    element.animatingRange = {0.6f, 0.6f};
    Show(group, 0.59f);
    EXPECT_EQ(element.GetTransform().LocalScale().x, 0.0f);
    group.SetProgress(0.6f);
    EXPECT_EQ(element.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(Elements, OvershootMovesSlidesAndScalesButFadesStayClamped) {
    UIElementGroup& group = MakeGroup();
    auto& slide = ElementObject(group.Object()).AddComponent<SlideElement>();
    slide.from = SlideElement::From::Down;
    auto& scale = ElementObject(group.Object()).AddComponent<ScaleElement>();
    GameObject& faded = ElementObject(group.Object());
    Image& image = faded.AddComponent<Image>();
    image.color = {0.2f, 0.4f, 0.6f, 1.0f};
    auto& fade = faded.AddComponent<FadeImageElement>();
    for (UIElementBase* e : std::initializer_list<UIElementBase*>{&slide, &scale, &fade})
        e->easeCurve = Overshoot();

    // Half progress lands on the curve's middle key, so the eased value is 1.2.
    Show(group, 0.5f);
    // Down: off at y = -50 - 600 * 0.5 - 0.3; 1.2 of the way up from there.
    const float offY = -50.0f - 300.0f - 0.3f;
    // offY is -350.3 and the resting y is 20, so the slide stands at -350.3 + 370.3 * 1.2 = 94.06,
    // past its resting place.
    EXPECT_NEAR(slide.rectTransform->AnchoredPosition().y, offY + (20.0f - offY) * 1.2f, 1e-3f);
    EXPECT_GT(slide.rectTransform->AnchoredPosition().y, 20.0f);
    EXPECT_NEAR(scale.GetTransform().LocalScale().x, 1.2f, 1e-5f);
    // Alpha must stop at 1 although the eased value is 1.2, and the fade may write alpha alone,
    // leaving red, green and blue as they were set.
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
    EXPECT_EQ(glm::vec3(image.color), glm::vec3(0.2f, 0.4f, 0.6f));
}

struct SlideCase {
    SlideElement::From from;
    glm::vec2 anchor;
    glm::vec2 off;  // group 800 x 600, element 100 x 50 placed at (10, 20)
};

// The fixture already derives from ::testing::Test, so just the parameter interface is mixed in;
// TestWithParam would add a second Test base.
class SlideOff : public Elements, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideOff, StartsJustBeyondItsEdge) {
    UIElementGroup& group = MakeGroup();
    GameObject& object = ElementObject(group.Object(), GetParam().anchor);
    auto& slide = object.AddComponent<SlideElement>();
    slide.from = GetParam().from;
    Show(group, 0.0f);
    EXPECT_NEAR(slide.OffPosition().x, GetParam().off.x, 1e-3f);
    EXPECT_NEAR(slide.OffPosition().y, GetParam().off.y, 1e-3f);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(slide.rectTransform->AnchoredPosition(), slide.OffPosition());

    group.SetProgress(1.0f);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(slide.rectTransform->AnchoredPosition(), glm::vec2(10, 20));
    // At the off position the element lies wholly outside the group.
    group.SetProgress(0.0f);
    // Progress 0 has just switched the object off, so it is turned on by hand before its rect is
    // read.
    object.SetActive(true);
    const brindle::canvas::Rect r = slide.rectTransform->GetRect();
    // Lying wholly beyond any one edge of the 800 x 600 group is enough to be out of sight.
    const bool outside = r.Max().x < 0.0f || r.min.x > 800.0f || r.Max().y < 0.0f || r.min.y > 600.0f;
    EXPECT_TRUE(outside) << r.min.x << ", " << r.min.y;
}

using From = SlideElement::From;
// Along the slide axis the off position is the distance from the anchor to the edge, plus the
// element's full size, plus 0.3; the other axis keeps its placed value. Anchored at the left side
// and leaving to the right, that is 800 + 100 + 0.3 = 900.3.
INSTANTIATE_TEST_SUITE_P(Cases, SlideOff,
                         ::testing::Values(SlideCase{From::Up, {0.5f, 0.5f}, {10, 300 + 50 + 0.3f}},
                                           SlideCase{From::Down, {0.5f, 0.5f}, {10, -50 - 300 - 0.3f}},
                                           SlideCase{From::Left, {0.5f, 0.5f}, {-100 - 400 - 0.3f, 20}},
                                           SlideCase{From::Right, {0.5f, 0.5f}, {400 + 100 + 0.3f, 20}},
                                           // Anchored at a side: each off position measures to its own edge.
                                           SlideCase{From::Right, {0.0f, 0.5f}, {800 + 100 + 0.3f, 20}},
                                           SlideCase{From::Left, {1.0f, 0.5f}, {-100 - 800 - 0.3f, 20}},
                                           SlideCase{From::Up, {0.5f, 0.0f}, {10, 600 + 50 + 0.3f}}));

TEST_F(Elements, FadesTakeTouchesOnlyAboveOneTenth) {
    UIElementGroup& group = MakeGroup();
    GameObject& imageObject = ElementObject(group.Object());
    Image& image = imageObject.AddComponent<Image>();
    auto& imageFade = imageObject.AddComponent<FadeImageElement>();
    imageFade.offAlpha = 0.2f;
    GameObject& fixedObject = ElementObject(group.Object());
    Image& fixedImage = fixedObject.AddComponent<Image>();
    // With the fade's own flag off, the image keeps its touch setting even at progress 0.
    fixedObject.AddComponent<FadeImageElement>().raycastTarget = false;
    GameObject& textObject = ElementObject(group.Object());
    Text& text = textObject.AddComponent<Text>();
    textObject.AddComponent<FadeTextElement>();

    struct Case {
        float progress;
        bool touches;
        float imageAlpha;
    };
    Frames(1);
    // The threshold is on progress, not alpha: at progress 0 the image already has alpha 0.2 and
    // still takes no touches. Exactly 0.1 is not enough, 0.11 is. Image alpha runs from 0.2 to 1,
    // so progress 0.1 gives 0.2 + 0.8 * 0.1 = 0.28.
    for (const Case& c : {Case{0.0f, false, 0.2f}, Case{0.1f, false, 0.28f}, Case{0.11f, true, 0.288f},
                          Case{1.0f, true, 1.0f}}) {
        group.SetProgress(c.progress);
        EXPECT_EQ(image.raycastTarget, c.touches) << c.progress;
        EXPECT_EQ(text.raycastTarget, c.touches) << c.progress;
        EXPECT_TRUE(fixedImage.raycastTarget) << c.progress;
        EXPECT_NEAR(image.color.a, c.imageAlpha, 1e-5f) << c.progress;
        EXPECT_NEAR(text.color.a, c.progress, 1e-5f) << c.progress;
    }
}

TEST_F(Elements, ElementFindsTheNearestGroupAboveButNotOnItsOwnObject) {
    UIElementGroup& outer = MakeGroup();
    GameObject& middle = outer.Object().AddChild("Middle");
    GameObject& leaf = middle.AddChild("Leaf");
    auto& element = leaf.AddComponent<ScaleElement>();
    // A group on the element's own object is not the element's group.
    leaf.AddComponent<UIElementGroup>(loop);
    Show(outer, 0.25f);
    EXPECT_EQ(element.group, &outer);
    EXPECT_FLOAT_EQ(element.GetTransform().LocalScale().x, 0.25f);
}

TEST_F(Elements, ElementWithoutAGroupNeverChanges) {
    GameObject& lonely = root.AddChild("Lonely");
    Image& image = lonely.AddComponent<Image>();
    image.color = {1, 1, 1, 0.7f};
    auto& fade = lonely.AddComponent<FadeImageElement>();
    auto& scale = lonely.AddChild("Scaled").AddComponent<ScaleElement>();
    UIElementGroup& unrelated = MakeGroup(true);
    Frames(1);
    unrelated.TurnOff(0.1f);
    // Ten frames of 1/60 s last about 0.17 s, longer than the 0.1 given to TurnOff, so the other
    // group has had time to finish.
    Frames(10);
    EXPECT_EQ(fade.group, nullptr);
    EXPECT_EQ(image.color.a, 0.7f);
    EXPECT_TRUE(image.raycastTarget);
    EXPECT_EQ(scale.GetTransform().LocalScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace pelago::ui
