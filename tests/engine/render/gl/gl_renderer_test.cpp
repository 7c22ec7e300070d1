/*
 * Draws small scenes through the GL renderer into a hidden window and checks what comes out:
 * pixels read back, the renderer's counters, heap allocations and a saved PNG. The fixture opens
 * the window, then the renderer, then builds one quad and a camera that the tests share. A test
 * fills the frame, renders it and looks up colours at pixels found by projecting world points
 * through that same camera. The stb_image implementation is compiled here too, so no other source
 * linked into the same program may define it again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/platform/sdl/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/ttf/font_rasterizer.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/temp_directory.h"

namespace brindle::render {
namespace {

constexpr int Width = 320, Height = 200;
// Differs from every colour the tests draw, so an uncovered pixel can be told from a drawn one; as
// bytes it is 26, 26, 77.
const glm::vec4 Background{0.1f, 0.1f, 0.3f, 1.0f};

using Rgb = std::array<int, 3>;

// Renders into a hidden 320x200 window on whatever display there is (Xvfb with llvmpipe in CI).
class GlRendererTest : public ::testing::Test {
protected:
    // The order matters: the renderer needs the window's GL context, and the mesh needs the
    // renderer. A failed ASSERT leaves SetUp early, and GoogleTest then skips the test body.
    void SetUp() override {
        platform::WindowOptions options;
        options.width = Width;
        options.height = Height;
        options.hidden = true;
        options.resizable = false;
        options.vsync = false;
        window = platform::Window::TryOpen(options);
        ASSERT_NE(window, nullptr) << "no GL 3.3 core context; run through xvfb-run";
        const platform::Size drawable = window->DrawableSize();
        // The tests use fixed pixel coordinates and At uses Width as its row length, so a drawable
        // scaled by the display would make every lookup wrong.
        ASSERT_EQ(drawable, (platform::Size{Width, Height}));
        renderer = GlRenderer::TryCreate(drawable.width, drawable.height);
        ASSERT_NE(renderer, nullptr);
        quad = renderer->CreateMesh(MakeQuad({2.0f, 2.0f}));
        camera.position = {0, 0, -10};
        camera.fieldOfView = 60;
        camera.clearColorValue = Background;
    }

    MaterialHandle Unlit(glm::vec4 color, BlendMode blend = BlendMode::Opaque) {
        MaterialDesc material;
        material.shader = ShaderKind::UnlitColor;
        material.blend = blend;
        material.SetColor(properties::Color(), color);
        return renderer->CreateMaterial(material);
    }

    // Maps a world point to the pixel it lands on, flipping y because NDC points up and rows count
    // down. The fixture's camera, 10 units away with a 60 degree view, gives about 17.3 pixels per
    // unit at z = 0, so {-4, 2, 0} lands on (90, 65). The casts truncate, and a point outside the
    // view gives coordinates outside the image.
    glm::ivec2 PixelOf(glm::vec3 world) const {
        const glm::vec4 ndc = ProjectToClip(camera, static_cast<float>(Width) / Height, world);
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * Width),
                static_cast<int>((0.5f - ndc.y * 0.5f) * Height)};
    }

    // Expects four bytes per pixel with the top row first, and drops alpha. There is no bounds
    // check: x must be in 0..319 and y in 0..199, and RenderAndRead must have filled the pixels.
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    Rgb At(glm::ivec2 p) const { return At(p.x, p.y); }

    // Rounds the expected channel to a byte and allows 3 steps either way for differences between
    // drivers; 0.1 becomes 26, so 23 to 29 pass. Alpha is not compared.
    static void ExpectNear(Rgb actual, glm::vec4 expected, const char* what) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(actual[static_cast<std::size_t>(c)], static_cast<int>(expected[c] * 255.0f + 0.5f), 3)
                << what << " channel " << c;
    }

    // Does not clear the frame, so a test that renders more than once has to empty it itself.
    void RenderAndRead() {
        renderer->Render(frame);
        ASSERT_TRUE(renderer->ReadPixels(pixels));
    }

    // Declared before the renderer so that it is destroyed after it: members go in reverse order,
    // and the renderer's GL objects need the context while they are released.
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<GlRenderer> renderer;
    Frame frame;
    Camera camera;
    MeshHandle quad;
    std::vector<std::uint8_t> pixels;
};

// Puts each feature in its own part of the screen, so one render can check them all without one
// drawing hiding another.
TEST_F(GlRendererTest, KnownSceneLandsOnKnownPixels) {
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, yellow{1, 1, 0, 1}, magenta{1, 0, 1, 1};
    frame.AddCamera(camera);
    frame.DrawMesh(quad, Unlit(red), glm::translate(glm::mat4(1.0f), {-4, 2, 0}));

    // The batch material is white so that the instance colours come through unchanged. At scale
    // 0.4 the tiles stand 2 units apart with background between them, which the midpoint check
    // relies on.
    frame.BeginBatch(quad, Unlit(glm::vec4(1.0f)));
    const glm::vec3 tiles[] = {{2, -2, 0}, {4, -2, 0}, {6, -2, 0}};
    Instance instance;
    instance.model = glm::scale(glm::translate(glm::mat4(1.0f), tiles[0]), glm::vec3(0.4f));
    instance.color = green;
    frame.AddInstance(instance);
    instance.model = glm::scale(glm::translate(glm::mat4(1.0f), tiles[1]), glm::vec3(0.4f));
    instance.color = yellow;
    frame.AddInstance(instance);
    instance.model = glm::scale(glm::translate(glm::mat4(1.0f), tiles[2]), glm::vec3(0.4f));
    instance.color = green;
    instance.highlight = 1.0f;  // fully highlighted: white
    frame.AddInstance(instance);

    FontAtlas atlas;
    ASSERT_TRUE(RasterizeFont(DejaVuSansBold, 48, atlas));
    TextStyle style;
    style.font = renderer->CreateFont(std::move(atlas));
    style.size = 40;
    style.color = glm::vec4(1.0f);
    frame.CanvasText("88", {10, 10}, style);
    // Measured at the same size as the text is drawn, because the result bounds where ink may
    // appear below.
    const glm::vec2 textSize = renderer->MeasureText(style.font, "88", 40);

    // A round mask: only the disc of the full-screen image shows.
    frame.PushCircleMask({240, 60}, 30);
    frame.CanvasImage({0, 0, Width, Height}, {}, magenta);
    frame.PopMask();
    // An iris in a clip: black everywhere in the clip except the hole.
    frame.PushClip({0, 120, 120, 80});
    // The last argument inverts the mask, so the circle becomes the hole. The mask sits inside the
    // clip and is popped before it.
    frame.PushCircleMask({60, 160}, 20, true);
    frame.CanvasImage({0, 0, Width, Height}, {}, {0, 0, 0, 1});
    frame.PopMask();
    frame.PopClip();
    RenderAndRead();

    ExpectNear(At(PixelOf({-4, 2, 0})), red, "quad");
    ExpectNear(At(PixelOf({-6, 2, 0}) + glm::ivec2(-20, 0)), Background, "left of the quad");
    ExpectNear(At(PixelOf(tiles[0])), green, "first instance");
    ExpectNear(At(PixelOf(tiles[1])), yellow, "second instance");
    ExpectNear(At(PixelOf(tiles[2])), glm::vec4(1.0f), "highlighted instance");
    ExpectNear(At(PixelOf((tiles[0] + tiles[1]) * 0.5f)), Background, "between instances");

    int inked = 0, strayInk = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 120; ++x) {
            // The scanned area also holds part of the red quad, so a pixel counts as ink only when
            // all three channels are bright. Ink outside the measured box means that the text was
            // misplaced or measured too small.
            const bool white = At(x, y)[0] > 200 && At(x, y)[2] > 200 && At(x, y)[1] > 200;
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const bool inBox = fx >= 10 && fx < 10 + textSize.x && fy >= 10 && fy < 10 + textSize.y;
            (inBox ? inked : strayInk) += white;
        }
    EXPECT_GT(inked, 200);
    EXPECT_EQ(strayInk, 0);

    ExpectNear(At(240, 60), magenta, "inside the mask");
    // The probes at 25 and 35 pixels from the centre stay 5 pixels clear of the radius of 30, so
    // softening at the rim cannot affect them.
    ExpectNear(At(240, 60 + 25), magenta, "inside the mask near its rim");
    ExpectNear(At(240, 60 + 35), Background, "outside the mask");
    ExpectNear(At(240 + 35, 60), Background, "outside the mask, right");

    ExpectNear(At(60, 160), Background, "iris hole");
    // About 58 pixels from the hole's centre, far beyond its radius of 20, yet still within the
    // clip. The next probe, at x = 150, is past the clip's right edge at 120.
    ExpectNear(At(10, 190), glm::vec4(0, 0, 0, 1), "iris cover");
    ExpectNear(At(150, 190), Background, "outside the clip");

    EXPECT_EQ(renderer->Stats().batches, 1);
    EXPECT_EQ(renderer->Stats().instances, 3);
    EXPECT_EQ(renderer->Stats().rejected, 0);
    EXPECT_EQ(renderer->Stats().unbalanced, 0);
}

// The second pass expects exactly 300 instances, not 301, so this also requires the counters to
// start again with each render.
TEST_F(GlRendererTest, ABatchCostsOneDrawCallWhateverItsSize) {
    const MaterialHandle material = Unlit(glm::vec4(1.0f));
    for (int count : {1, 300}) {
        frame.Clear();
        frame.AddCamera(camera);
        frame.BeginBatch(quad, material);
        for (int i = 0; i < count; ++i) frame.AddInstance({});
        RenderAndRead();
        EXPECT_EQ(renderer->Stats().drawCalls, 1) << count;
        EXPECT_EQ(renderer->Stats().instances, count);
    }
}

TEST_F(GlRendererTest, SteadyFramesAllocateNothing) {
    const MaterialHandle material = Unlit(glm::vec4(1.0f));
    FontAtlas atlas;
    ASSERT_TRUE(RasterizeFont(DejaVuSans, 24, atlas));
    TextStyle style;
    style.font = renderer->CreateFont(std::move(atlas));
    style.size = 20;
    style.outline = 0.1f;
    TextureDesc pixel;
    pixel.width = pixel.height = 1;
    pixel.pixels = {255, 255, 255, 255};
    const TextureHandle texture = renderer->CreateTexture(pixel);
    const glm::vec3 line[] = {{0, 0, 0}, {0, 0, -1}};
    // Builds and renders a whole frame using meshes, overrides, a batch, a sprite, a line, text,
    // clips and masks, so allocations in submission count as well as those in rendering. It skips
    // the pixel read-back, which is not part of a normal frame.
    auto submit = [&] {
        frame.Clear();
        frame.AddCamera(camera);
        MeshDraw draw;
        draw.mesh = quad;
        draw.material = material;
        draw.overrides.Color(properties::Color(), {1, 0, 0, 1});
        frame.DrawMesh(draw);
        frame.BeginBatch(quad, material);
        for (int i = 0; i < 300; ++i) frame.AddInstance({});
        Sprite sprite;
        sprite.texture = texture;
        frame.DrawSprite(sprite);
        frame.DrawLine(line, 0.05f, glm::vec4(1.0f));
        frame.DrawText("12", style, glm::mat4(1.0f));
        frame.PushClip({0, 0, 100, 100});
        frame.PushCircleMask({50, 50}, 20);
        frame.CanvasImage({0, 0, 100, 100}, texture, glm::vec4(1.0f), {0, 0, 1, 1}, {1, 1, 1, 1});
        frame.CanvasText("Stage 12", {0, 0}, style);
        frame.PopMask();
        frame.PopClip();
        renderer->Render(frame);
    };
    // Warm-up: our scratch lists grow and uniforms are looked up; llvmpipe compiles its state
    // variants (in C++, so through the counted operator new) during the first frames too.
    for (int i = 0; i < 8; ++i) submit();
    // Created only after the warm-up, so it sees just the three frames below.
    test_support::CountAllocations counter;
    for (int i = 0; i < 3; ++i) submit();
    EXPECT_EQ(counter.Count(), 0u) << counter.FirstAllocation();
}

TEST_F(GlRendererTest, TransparentDrawsBlendOverOpaqueOnes) {
    frame.AddCamera(camera);
    // Submitted first, nearer the camera: must still draw after the opaque quad behind it.
    frame.DrawMesh(quad, Unlit({1, 1, 1, 0.5f}, BlendMode::Transparent),
                   glm::translate(glm::mat4(1.0f), {0, 0, -1}));
    frame.DrawMesh(quad, Unlit({0, 0, 1, 1}), glm::mat4(1.0f));
    RenderAndRead();
    // Half of white plus half of blue: red and green are 0.5 * 1 + 0.5 * 0 = 0.5, and blue is 0.5
    // * 1 + 0.5 * 1 = 1.
    ExpectNear(At(PixelOf({0, 0, 0})), {0.5f, 0.5f, 1.0f, 1.0f}, "half white over blue");
}

// Both draws share one material and the plain one is submitted second, so an override that leaked
// into the material or into later draws would turn it green.
TEST_F(GlRendererTest, PerDrawOverrideTintsOnlyItsOwnDraw) {
    const MaterialHandle material = Unlit({1, 1, 1, 1});
    frame.AddCamera(camera);
    MeshDraw tinted;
    tinted.mesh = quad;
    tinted.material = material;
    tinted.model = glm::translate(glm::mat4(1.0f), {-3, 0, 0});
    tinted.overrides.Color(properties::Color(), {0, 1, 0, 1});
    frame.DrawMesh(tinted);
    frame.DrawMesh(quad, material, glm::translate(glm::mat4(1.0f), {3, 0, 0}));
    RenderAndRead();
    ExpectNear(At(PixelOf({-3, 0, 0})), {0, 1, 0, 1}, "overridden");
    ExpectNear(At(PixelOf({3, 0, 0})), {1, 1, 1, 1}, "material colour");
}

TEST_F(GlRendererTest, ScreenshotWritesANonUniformPng) {
    frame.AddCamera(camera);
    frame.DrawMesh(quad, Unlit({1, 0.5f, 0, 1}), glm::mat4(1.0f));
    renderer->Render(frame);
    const test_support::TempDirectory dir("render");
    const std::filesystem::path path = dir / "shot.png";
    ASSERT_TRUE(renderer->Screenshot(path));
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels fixes the stride at 4 bytes per pixel, whatever the file stores.
    stbi_uc* image = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(w, Width);
    EXPECT_EQ(h, Height);
    int distinct = 0;
    // Counts the pixels whose RGB differs from the first pixel, not the number of different
    // colours. A blank image gives 0, while the quad covers far more than 100 pixels.
    for (int i = 4; i < w * h * 4; i += 4) distinct += std::memcmp(image + i, image, 3) != 0;
    EXPECT_GT(distinct, 100);
    // Top-left is background: the image is not upside down relative to the screen.
    EXPECT_NEAR(image[0], static_cast<int>(Background.r * 255 + 0.5f), 3);
    stbi_image_free(image);
    std::filesystem::remove(path);
    // A file that cannot be created must be reported through the return value.
    EXPECT_FALSE(renderer->Screenshot("/nonexistent-dir/shot.png"));
}

// A cross-fade resting on its first picture is drawn more cheaply, with that picture alone: exactly
// it, and only there.
TEST_F(GlRendererTest, ACrossFadeAtEitherEndIsExactlyThatPicture) {
    // Makes a repeatable noise texture from a linear congruential generator that relies on
    // unsigned wrap-around. The top byte is used because the low bits of such a generator repeat
    // after short cycles.
    const auto noise = [&](std::uint32_t seed) {
        TextureDesc texture;
        texture.width = texture.height = 32;
        texture.wrap = TextureWrap::Repeat;
        texture.mipmaps = true;
        for (int i = 0; i < 32 * 32 * 4; ++i) {
            seed = seed * 1664525u + 1013904223u;
            texture.pixels.push_back(static_cast<std::uint8_t>(seed >> 24));
        }
        return renderer->CreateTexture(texture);
    };
    const TextureHandle first = noise(1), second = noise(2);
    const PropertyId fading = PropertyId::Of("_Fading"), secondSlot = PropertyId::Of("_MainTex2");
    const auto picture = [&](ShaderKind shader, TextureHandle main, std::optional<float> fade) {
        MaterialDesc material;
        material.shader = shader;
        material.SetColor(properties::Color(), {0.9f, 0.8f, 1.0f, 1.0f});
        material.SetTexture(properties::MainTexture(), main);
        // Set for the plain shader as well, so the materials being compared differ only in their
        // shader.
        material.SetTexture(secondSlot, second);
        MeshDraw draw;
        draw.mesh = quad;
        draw.material = renderer->CreateMaterial(material);
        // Turned and far larger than the view, so every pixel is filtered from several texels.
        draw.model = glm::scale(glm::rotate(glm::mat4(1.0f), 0.3f, {0, 0, 1}), glm::vec3(7.3f));
        if (fade) draw.overrides.Float(fading, *fade);
        frame = Frame();
        frame.AddCamera(camera);
        frame.DrawMesh(draw);
        renderer->Render(frame);
        std::vector<std::uint8_t> read;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(renderer->ReadPixels(read));
        return read;
    };
    const std::vector<std::uint8_t> onlyFirst = picture(ShaderKind::UnlitTexture, first, {});
    struct Case {
        float fading;
        bool onlyFirstShows;
    };
    // Values at or below zero must match the plain picture byte for byte. At 0.001 the shift is
    // tiny, about 0.2 of a byte step where the pictures differ by 200, but over 64,000 noisy
    // pixels some round differently. That catches a shortcut taken for values merely close to
    // zero.
    const Case cases[] = {{0.0f, true}, {-1.0f, true}, {0.001f, false}, {0.5f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> shown = picture(ShaderKind::UnlitTextureBlend, first, c.fading);
        if (c.onlyFirstShows)
            EXPECT_TRUE(shown == onlyFirst) << "fading " << c.fading;
        else
            EXPECT_FALSE(shown == onlyFirst) << "fading " << c.fading;
    }
}

}  // namespace
}  // namespace brindle::render
