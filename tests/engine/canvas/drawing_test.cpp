/*
 * Builds small canvases in a scene and checks the draw commands they turn into: their order,
 * screen pixels, text sizes, masks and scales. A test sets up objects through the fixture, draws
 * them into the one shared frame and reads the commands back from it. Where clipping or the
 * balance of pushes and pops matters, the same frame then goes to the null renderer, whose records
 * and counts are read. The last test holds a menu at rest to no allocations per frame.
 */
#include <gmock/gmock.h>

#include "engine/canvas/canvas_drawing.h"
#include "engine/canvas/mask.h"
#include "engine/render/frame.h"
#include "engine/render/null_renderer.h"
#include "tests/engine/canvas/canvas_fixture.h"
#include "tests/support/allocation_counter.h"

namespace brindle::canvas {
namespace {

using render::CanvasCommandKind;
using testing::CanvasFixture;
using ::testing::ElementsAre;

class Drawing : public CanvasFixture {
protected:
    render::Frame frame;
    render::NullRenderer renderer;

    // The list returned lives in the frame and is refilled by the next Draw, so read it before
    // drawing again. No renderer is passed, so text is placed without font measurements.
    const std::vector<render::CanvasCommand>& Draw() {
        frame.Clear();
        DrawCanvases(frame);
        return frame.Canvas();
    }
    // This draws as well, so afterwards the frame holds the very commands whose kinds were
    // returned, and a test can go on to check their rects.
    std::vector<CanvasCommandKind> Kinds() {
        std::vector<CanvasCommandKind> kinds;
        for (const auto& c : Draw()) kinds.push_back(c.kind);
        return kinds;
    }
};

TEST_F(Drawing, SubmitsInHierarchyOrderInScreenPixels) {
    Image& back = AddImage(root, "Back", {0, 0}, {800, 600});
    back.color = {0, 0, 1, 1};
    Image& icon = AddImage(back.Object(), "Icon", {10, 20}, {30, 40});
    Text& label = back.Object().AddChild("Label").AddComponent<Text>();
    Place(label.Object(), {100, 500}, {200, 50});
    label.text = "Stage 1";
    label.alignment = render::TextAlign::Left;
    AddImage(root, "Front", {0, 0}, {10, 10});
    (void)icon;

    // A parent comes before its children and siblings follow in the order they were added: Back,
    // Icon, Label, Front. Whatever comes later in the list is painted on top.
    const auto& commands = Draw();
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].color, glm::vec4(0, 0, 1, 1));
    // y flips: a 40 high rect 20 above the bottom of a 600 high screen starts at 540.
    EXPECT_EQ(commands[1].rect.x, 10.0f);
    EXPECT_EQ(commands[1].rect.y, 540.0f);
    EXPECT_EQ(commands[1].rect.height, 40.0f);
    EXPECT_EQ(commands[2].kind, CanvasCommandKind::Text);
    EXPECT_EQ(frame.TextOf(commands[2]), "Stage 1");
    // The label spans 500 to 550 above the bottom of the screen, so its top edge is at 600 - 550 =
    // 50.
    EXPECT_EQ(commands[2].rect.x, 100.0f);
    EXPECT_EQ(commands[2].rect.y, 50.0f);  // no font given: hangs from the rect's top
    EXPECT_EQ(commands[3].rect.width, 10.0f);
}

TEST_F(Drawing, TextIsCentredVerticallyWhenItsFontIsKnown) {
    render::FontAtlas atlas;
    atlas.pixelSize = 10.0f;
    atlas.lineHeight = 12.0f;
    atlas.glyphs.push_back({U'?', {0, 0}, {5, 10}, 6.0f, {0, 0}, {1, 1}});
    atlas.texture.width = atlas.texture.height = 1;
    atlas.texture.pixels.assign(4, 255);
    const render::FontHandle font = renderer.CreateFont(std::move(atlas));
    ASSERT_TRUE(font.IsValid());

    Text& label = root.AddChild("Label").AddComponent<Text>();
    Place(label.Object(), {100, 400}, {200, 100});  // screen y 100 to 200
    label.text = "12";
    label.font = font;
    label.fontSize = 20.0f;  // one line of 24 pixels
    label.alignment = render::TextAlign::Right;
    frame.Clear();
    DrawCanvases(frame, &renderer);
    ASSERT_EQ(frame.Canvas().size(), 1u);
    // For right-aligned text the command's x is the right edge of the rect, 100 + 200 = 300, not
    // the left end of the text.
    EXPECT_EQ(frame.Canvas()[0].rect.x, 300.0f);
    // A line height of 12 at atlas size 10 becomes 24 at size 20. That leaves 76 of the rect's 100
    // pixels, and half of it above the line puts the text at y = 138.
    EXPECT_EQ(frame.Canvas()[0].rect.y, 100.0f + (100.0f - 24.0f) * 0.5f);
    EXPECT_EQ(frame.Canvas()[0].style.size, 20.0f);
}

// The player's text size grows a text as far as its rect has room (a margin kept), never below its own
// size, and a text drawn with the scale at 1, or without fonts to measure with, keeps its size.
TEST_F(Drawing, TheTextSizeGrowsATextAsFarAsItsRectHasRoom) {
    render::FontAtlas atlas;
    atlas.pixelSize = 10.0f;
    atlas.lineHeight = 12.0f;
    // This is the atlas's only glyph, so both characters of "12" are measured as '?'. With an
    // advance of 6 at atlas size 10, the text is 2 * 6 * 20 / 10 = 24 wide at size 20.
    atlas.glyphs.push_back({U'?', {0, 0}, {5, 10}, 6.0f, {0, 0}, {1, 1}});
    atlas.texture.width = atlas.texture.height = 1;
    atlas.texture.pixels.assign(4, 255);
    Text text;
    text.font = renderer.CreateFont(std::move(atlas));
    text.text = "12";  // at 20 pixels: 24 wide, one line of 24
    struct Case {
        const char* what;
        glm::vec2 rect;
        float drawn;
    };
    // At a scale of 1.5 the wanted size is 30, which makes the text 36 wide and 36 tall. The
    // narrow rect stops it at 22, where it is 2 * 6 * 22 / 10 = 26.4 wide and a margin of the 30
    // is left. A rect of 24 is filled by one line at size 20 already, so nothing grows there.
    const Case cases[] = {
        {"room to spare", {200.0f, 100.0f}, 30.0f},
        {"as tall as the line", {200.0f, 24.0f}, 20.0f},
        {"narrow", {30.0f, 100.0f}, 22.0f},
        {"too small already", {10.0f, 10.0f}, 20.0f},
    };
    SetTextScale(1.5f);
    for (const Case& c : cases) {
        EXPECT_NEAR(ScaledTextSize(&renderer, text, 20.0f, c.rect), c.drawn, 0.01f) << c.what;
        const glm::vec2 measured = renderer.MeasureText(text.font, text.text, c.drawn);
        // Only a text that grew must fit its rect. One left at its own size may stick out, as size
        // 20 does in the 10 x 10 rect, because the scale never shrinks a text.
        if (c.drawn > 20.0f) {
            EXPECT_LE(measured.x, c.rect.x) << c.what;
            EXPECT_LE(measured.y, c.rect.y) << c.what;
        }
    }
    EXPECT_EQ(ScaledTextSize(nullptr, text, 20.0f, {200.0f, 100.0f}), 20.0f);
    SetTextScale(1.0f);
    EXPECT_EQ(ScaledTextSize(&renderer, text, 20.0f, {200.0f, 100.0f}), 20.0f);

    // Drawn through the canvas at that size.
    SetTextScale(1.5f);
    Text& label = root.AddChild("Label").AddComponent<Text>();
    Place(label.Object(), {100, 400}, {200, 100});
    label.text = text.text;
    label.font = text.font;
    label.fontSize = 20.0f;
    frame.Clear();
    DrawCanvases(frame, &renderer);
    ASSERT_EQ(frame.Canvas().size(), 1u);
    EXPECT_NEAR(frame.Canvas()[0].style.size, 30.0f, 0.01f);
}

TEST_F(Drawing, SkipsWhatCannotShow) {
    AddImage(root, "Inactive", {0, 0}, {10, 10}).Object().SetActive(false);
    AddImage(root, "Disabled", {0, 0}, {10, 10}).SetEnabled(false);
    AddImage(root, "Transparent", {0, 0}, {10, 10}).color.a = 0.0f;
    // One side of zero is enough to drop an image, even though the other is 10.
    AddImage(root, "Empty", {0, 0}, {0, 10});
    scene::GameObject& hidden = Child(root, "HiddenParent", {0, 0}, {10, 10});
    hidden.SetActive(false);
    // This image is active and enabled itself; the inactive parent alone has to keep it out of the
    // list.
    AddImage(hidden, "UnderHidden", {0, 0}, {10, 10});
    EXPECT_TRUE(Draw().empty());
}

TEST_F(Drawing, CanvasesDrawBySortOrder) {
    scene::GameObject& overlayRoot = scene.CreateObject("Overlay");
    MakeCanvas(overlayRoot).sortOrder = 5;
    // Top is added before Bottom and still has to come out last: the sort order of the canvas
    // decides, not the order in which images were made.
    AddImage(overlayRoot, "Top", {0, 0}, {10, 10}).color = {1, 0, 0, 1};
    AddImage(root, "Bottom", {0, 0}, {10, 10}).color = {0, 1, 0, 1};
    const auto& commands = Draw();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(commands[1].color, glm::vec4(1, 0, 0, 1));
}

TEST_F(Drawing, MasksWrapTheirChildrenAndTheRendererClipsThem) {
    Image& viewport = AddImage(root, "Viewport", {0, 0}, {100, 100});
    viewport.Object().AddComponent<Mask>().showMaskGraphic = false;
    AddImage(viewport.Object(), "Inside", {0, 0}, {200, 10});
    Image& iris = AddImage(root, "Iris", {300, 200}, {100, 200});
    Mask& circle = iris.Object().AddComponent<Mask>();
    circle.shape = Mask::Shape::Circle;
    circle.invert = true;
    AddImage(iris.Object(), "Overlay", {0, 0}, {10, 10});
    AddImage(root, "After", {0, 0}, {10, 10});

    // A rectangular mask becomes a clip and a circular one a mask, each closed after its children.
    // Viewport hides its own graphic, so the list opens with the push. The iris keeps its graphic,
    // which is drawn before its mask begins and so is not cut by it.
    EXPECT_THAT(Kinds(),
                ElementsAre(CanvasCommandKind::PushClip, CanvasCommandKind::Image, CanvasCommandKind::PopClip,
                            CanvasCommandKind::Image, CanvasCommandKind::PushMask, CanvasCommandKind::Image,
                            CanvasCommandKind::PopMask, CanvasCommandKind::Image));
    const auto& commands = frame.Canvas();
    // In a circle mask's command the rect holds the centre in x and y and the radius in width. The
    // iris spans 300 to 400 across and 200 to 400 up, so the centre is (350, 300).
    EXPECT_EQ(commands[4].rect.x, 350.0f);  // circle centre
    EXPECT_EQ(commands[4].rect.y, 300.0f);
    EXPECT_EQ(commands[4].rect.width, 50.0f);  // radius: half the shorter side
    EXPECT_TRUE(commands[4].invertMask);

    renderer.Render(frame);
    const auto& records = renderer.CanvasRecords();
    ASSERT_GE(records.size(), 2u);
    EXPECT_TRUE(records[0].clipped);
    EXPECT_EQ(renderer.Stats().unbalanced, 0);
}

TEST_F(Drawing, ScaleShrinksASubtreeAboutThePivot) {
    scene::GameObject& mask = Child(root, "Mask", {300, 200}, {200, 200});
    auto& rt = *mask.GetComponent<RectTransform>();
    rt.SetPivot({0.5f, 0.5f});
    // The object covers 300 to 500 across and 200 to 400 up. Halved about its centre it covers 350
    // to 450 and 250 to 350, so the child runs from 350 to 400 and from 250 to 300. Its top edge
    // at 300 is also 300 from the top of the screen.
    rt.SetAnchoredPosition({400, 300});  // centred at (400, 300)
    mask.GetTransform().SetLocalScale(glm::vec3(0.5f));
    AddImage(mask, "Child", {0, 0}, {100, 100});  // the lower-left quarter of the mask
    const auto& commands = Draw();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].rect.x, 350.0f);
    EXPECT_EQ(commands[0].rect.y, 300.0f);
    EXPECT_EQ(commands[0].rect.width, 50.0f);
}

// A button's show animation scales its container: the label must shrink with the button, or
// "RESTART" spills out of it half-way through.
TEST_F(Drawing, ALabelShrinksWithTheScaleOfItsButton) {
    scene::GameObject& buttons = Child(root, "Buttons", {0, 0}, {800, 600});
    scene::GameObject& button = Child(buttons, "Button", {300, 250}, {200, 100});
    Text& label = button.AddChild("Label").AddComponent<Text>();
    Place(label.Object(), {0, 0}, {200, 100});
    label.text = "RESTART";
    label.fontSize = 40.0f;
    for (const float scale : {1.0f, 0.5f, 0.1f}) {
        SCOPED_TRACE(scale);
        // The scale sits two levels above the label, so it has to reach the text through the
        // unscaled button between them.
        buttons.GetTransform().SetLocalScale(glm::vec3(scale));
        const auto& commands = Draw();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_FLOAT_EQ(commands[0].style.size, 40.0f * scale);
    }
}

// What a screen pixel shows after the canvas pass: the colour of the last image over it that every
// enclosing circle mask lets through, or nothing (alpha 0).
glm::vec4 ShownAt(const std::vector<render::CanvasCommand>& commands, glm::vec2 pixel) {
    // The stack holds the circle masks open at the current command. Its entries point into the
    // list passed in, which must not change during the walk.
    std::vector<const render::CanvasCommand*> masks;
    glm::vec4 shown{0.0f};
    for (const auto& c : commands) {
        if (c.kind == CanvasCommandKind::PushMask) masks.push_back(&c);
        if (c.kind == CanvasCommandKind::PopMask) masks.pop_back();
        if (c.kind != CanvasCommandKind::Image) continue;
        const bool onImage = pixel.x >= c.rect.x && pixel.x <= c.rect.x + c.rect.width &&
                             pixel.y >= c.rect.y && pixel.y <= c.rect.y + c.rect.height;
        bool passes = onImage;
        for (const auto* m : masks) {
            // The comparison is strict, so with a radius of 0 not even the centre counts as
            // inside. An inverted mask of no size therefore lets every pixel through, which is
            // what a closed wipe relies on.
            const bool inside = glm::length(pixel - glm::vec2(m->rect.x, m->rect.y)) < m->rect.width;
            passes = passes && inside != m->invertMask;
        }
        // A later image replaces an earlier one outright; alpha is not blended.
        if (passes) shown = c.color;
    }
    return shown;
}

TEST_F(Drawing, TheWipesIrisShrinksOverACoverThatStaysFullScreen) {
    const glm::vec4 dark{0.1f, 0.1f, 0.1f, 1.0f};
    // At scale 1 the hole's radius is half the 800 x 600 screen's diagonal: 500.
    scene::GameObject& iris = AddWipe(root, 1000.0f, dark);
    struct Case {
        float scale;
        glm::vec2 pixel;
        bool dark;
    };
    // At scale 0.5 the radius is 250: a pixel at x = 640 is 240 from the centre and still in the
    // hole, while one at 660 is 260 away and covered. At scale 1 the corner pixel (1, 1) is about
    // 498.6 from the centre, just within 500.
    const std::vector<Case> cases = {
        {1.0f, {400, 300}, false}, {1.0f, {1, 1}, false},     {1.0f, {799, 599}, false},
        {0.5f, {400, 300}, false}, {0.5f, {640, 300}, false}, {0.5f, {660, 300}, true},
        {0.5f, {1, 1}, true},      {0.0f, {400, 300}, true},  {0.0f, {1, 1}, true},
        {0.0f, {799, 599}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " at " << c.pixel.x << ", " << c.pixel.y);
        iris.GetTransform().SetLocalScale(glm::vec3(c.scale));
        EXPECT_EQ(ShownAt(Draw(), c.pixel) == dark, c.dark);
    }

    // Closed: a full-screen cover under an inverted circle of no size.
    iris.GetTransform().SetLocalScale(glm::vec3(0.0f));
    // A scale of 0 must not drop the iris as something that cannot show, or the screen would be
    // bare at the moment the wipe is fully closed.
    EXPECT_THAT(Kinds(), ElementsAre(CanvasCommandKind::PushMask, CanvasCommandKind::Image,
                                     CanvasCommandKind::PopMask));
    const auto& commands = frame.Canvas();
    EXPECT_TRUE(commands[0].invertMask);
    EXPECT_EQ(commands[0].rect.width, 0.0f);
    // The cover keeps the iris's unscaled 1000 x 1000 around the screen's centre, so it reaches
    // from -100 to 900 across and from -200 to 800 down. That is why its edges are compared as
    // bounds and not as exact values.
    EXPECT_LE(commands[1].rect.x, 0.0f);
    EXPECT_LE(commands[1].rect.y, 0.0f);
    EXPECT_GE(commands[1].rect.x + commands[1].rect.width, 800.0f);
    EXPECT_GE(commands[1].rect.y + commands[1].rect.height, 600.0f);
    renderer.Render(frame);
    EXPECT_EQ(renderer.Stats().canvasImages, 1);
    EXPECT_EQ(renderer.Stats().unbalanced, 0);
}

TEST_F(Drawing, AScaledMaskStillScalesItsChildrenByDefault) {
    Image& viewport = AddImage(root, "Viewport", {0, 0}, {200, 200});
    viewport.Object().AddComponent<Mask>();
    viewport.Object().GetTransform().SetLocalScale(glm::vec3(0.5f));  // about its lower-left pivot
    AddImage(viewport.Object(), "Inside", {0, 0}, {200, 200});
    const auto& commands = Draw();
    // The four commands are the viewport's own image, the push, the inner image and the pop.
    // Unlike the wipe, which turns scaleChildren off, the clip and the child both shrink from 200
    // to 100 here.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[1].kind, CanvasCommandKind::PushClip);
    EXPECT_EQ(commands[1].rect.width, 100.0f);
    EXPECT_EQ(commands[2].rect.width, 100.0f);
}

TEST_F(Drawing, NineSliceBordersFollowTheCanvasScale) {
    canvas.scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    // The screen size is set on the Canvas class, not on this canvas; the fixture's constructor
    // puts it back to 800 x 600 for the next test. At twice that size the 100-wide panel draws 200
    // wide and its borders get a scale of 2.
    Canvas::SetScreenSize({1600, 1200});
    Image& panel = AddImage(root, "Panel", {0, 0}, {100, 100});
    panel.sprite.border = {8, 8, 8, 8, 1.0f};
    const auto& commands = Draw();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].nineSlice.scale, 2.0f);
    EXPECT_EQ(commands[0].rect.width, 200.0f);
}

TEST_F(Drawing, AMenuAtRestAllocatesNothingPerFrame) {
    for (int i = 0; i < 20; ++i) {
        Image& button = AddImage(root, "Button", {10.0f * static_cast<float>(i), 0}, {10, 10});
        Text& label = button.Object().AddChild("Label").AddComponent<Text>();
        label.Object().AddComponent<RectTransform>().Stretch();
        label.text = "12";
    }
    root.AddChild("Clip").AddComponent<Mask>();
    // Frames, a draw and a render run once before the counting starts, so that lists which grow on
    // first use already have their room.
    Frames(2);
    Draw();
    renderer.Render(frame);

    test_support::CountAllocations counter;
    for (int i = 0; i < 10; ++i) {
        // Each round covers a whole frame of a resting menu: the scene's update, the walk over the
        // canvases, the renderer and a pointer move. An allocation in any of them fails the test.
        driver.Run(1);
        Draw();
        renderer.Render(frame);
        router.PointerMove({5, 5});
    }
    EXPECT_EQ(counter.Count(), 0u) << counter.FirstAllocation();
}

}  // namespace
}  // namespace brindle::canvas
