/*
 * Exercises the renderer that draws nothing but still processes whole frames, so camera filtering,
 * handle checks and canvas order can be tested without a GL context. Tests submit to a shared
 * Frame, call Render, and read per-camera records, canvas records and totals. The fixture also
 * collects log lines to check refused resources.
 */
#include "engine/render/null_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/allocation_counter.h"

namespace brindle::render {
namespace {

class NullRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        core::SetLogSink([this](core::LogLevel, std::string_view line) { logs.emplace_back(line); });
        mesh = renderer.CreateMesh(MakeQuad({1, 1}));
        material = renderer.CreateMaterial({});
        TextureDesc pixel;
        pixel.width = pixel.height = 1;
        pixel.pixels = {255, 255, 255, 255};
        texture = renderer.CreateTexture(pixel);
    }
    void TearDown() override { core::SetLogSink({}); }

    // Each set bit in the mask is a layer the camera sees, so ~0u shows every layer. Depth orders
    // the cameras, lowest first.
    Camera CameraOn(std::uint32_t mask, int depth) {
        Camera camera;
        camera.layerMask = mask;
        camera.depth = depth;
        return camera;
    }

    NullRenderer renderer;
    Frame frame;
    MeshHandle mesh;
    MaterialHandle material;
    TextureHandle texture;
    std::vector<std::string> logs;
};

TEST_F(NullRendererTest, EachCameraDrawsOnlyItsLayersInDepthOrder) {
    // The camera with the higher depth is added first on purpose: the records must come out by
    // depth, not by submission.
    frame.AddCamera(CameraOn(1u << 1, 5));   // background
    frame.AddCamera(CameraOn(1u << 0, -1));  // game
    frame.DrawMesh(mesh, material, glm::mat4(1.0f), 0);
    frame.DrawMesh(mesh, material, glm::mat4(1.0f), 1);
    frame.BeginBatch(mesh, material, 0);
    for (int i = 0; i < 300; ++i) frame.AddInstance({});
    Sprite sprite;
    sprite.texture = texture;
    sprite.layer = 1;
    frame.DrawSprite(sprite);
    const glm::vec3 points[] = {{0, 0, 0}, {0, 0, -1}};
    frame.DrawLine(points, 0.05f, glm::vec4(1.0f), 0);
    renderer.Render(frame);

    const auto& records = renderer.CameraRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].depth, -1);
    // Two meshes were submitted on different layers, and each camera counts only the one it sees.
    EXPECT_EQ(records[0].meshDraws, 1);
    EXPECT_EQ(records[0].batches, 1);
    EXPECT_EQ(records[0].instances, 300);
    EXPECT_EQ(records[0].lines, 1);
    EXPECT_EQ(records[0].sprites, 0);
    EXPECT_EQ(records[1].depth, 5);
    EXPECT_EQ(records[1].meshDraws, 1);
    EXPECT_EQ(records[1].sprites, 1);
    EXPECT_EQ(records[1].batches, 0);
    // Only the game camera sees the batch on layer 0, so the total equals that camera's 300.
    EXPECT_EQ(renderer.Stats().instances, 300);
    EXPECT_EQ(renderer.Stats().rejected, 0);
}

TEST_F(NullRendererTest, DestroyedResourcesAreSkippedNotDrawn) {
    const MeshHandle stale = renderer.CreateMesh(MakeQuad({1, 1}));
    renderer.DestroyMesh(stale);
    // The slot is reused; the old handle must not reach the new mesh.
    const MeshHandle reused = renderer.CreateMesh(MakeQuad({1, 1}));
    // The slot index is the same but the handles differ, so a handle holds more than its index.
    // That difference is what lets the renderer detect the stale one.
    EXPECT_EQ(reused.index, stale.index);
    EXPECT_NE(reused, stale);

    const MaterialHandle goneMaterial = renderer.CreateMaterial({});
    renderer.DestroyMaterial(goneMaterial);
    frame.AddCamera(CameraOn(~0u, 0));
    frame.DrawMesh(stale, material, glm::mat4(1.0f));
    frame.DrawMesh(mesh, goneMaterial, glm::mat4(1.0f));
    frame.DrawMesh(reused, material, glm::mat4(1.0f));
    frame.DrawText("1", {}, glm::mat4(1.0f));  // no font
    renderer.Render(frame);
    EXPECT_EQ(renderer.Stats().meshDraws, 1);
    EXPECT_EQ(renderer.Stats().texts, 0);
    // The three are the destroyed mesh, the destroyed material and the text without a font. Only
    // the draw using the new mesh counts.
    EXPECT_EQ(renderer.Stats().rejected, 3);
}

TEST_F(NullRendererTest, InvalidResourcesAreRefusedWithALogLine) {
    MeshData broken = MakeQuad({1, 1});
    // Adds a seventh index with the value 9. It is past the quad's four vertices and also leaves a
    // partial triangle.
    broken.indices.push_back(9);
    TextureDesc short_;
    short_.width = short_.height = 2;
    // A 2 by 2 texture needs 16 bytes at four per pixel, but this holds only 4.
    short_.pixels.resize(4);
    EXPECT_FALSE(renderer.CreateMesh(broken).IsValid());
    EXPECT_FALSE(renderer.CreateTexture(short_).IsValid());
    EXPECT_FALSE(renderer.CreateFont(FontAtlas{}).IsValid());
    // One line per refusal. The valid resources created in SetUp must therefore log nothing.
    EXPECT_EQ(logs.size(), 3u);
    // There is no image to save, so the call reports failure.
    EXPECT_FALSE(renderer.Screenshot("/tmp/never.png"));
}

TEST_F(NullRendererTest, CanvasKeepsOrderAndBalancesMasksAndClips) {
    frame.PopMask();  // stray pop: dropped
    frame.CanvasImage({0, 0, 10, 10}, texture);
    frame.PushClip({0, 0, 100, 50});
    frame.CanvasImage({0, 0, 10, 10}, {});
    frame.PopClip();
    frame.PushCircleMask({160, 100}, 40, true);
    frame.CanvasImage({0, 0, 320, 200}, {}, {0, 0, 0, 1});
    frame.PushCircleMask({160, 100}, 10);
    frame.CanvasImage({0, 0, 320, 200}, {});
    // Both masks left open: closed by the renderer, innermost first.
    renderer.Render(frame);

    using K = CanvasCommandKind;
    // Each entry holds the command kind, the mask depth and whether a clip was active. Clips get
    // no record of their own and show only in the flag. Depth is taken after the change: the first
    // push records 1 and the second 2, then the two automatic pops record 1 and 0. The stray pop
    // at the start leaves no entry.
    const std::vector<std::tuple<K, int, bool>> expected = {
        {K::Image, 0, false},    {K::Image, 0, true},  {K::PushMask, 1, false}, {K::Image, 1, false},
        {K::PushMask, 2, false}, {K::Image, 2, false}, {K::PopMask, 1, false},  {K::PopMask, 0, false},
    };
    const auto& records = renderer.CanvasRecords();
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(records[i].kind, std::get<0>(expected[i])) << i;
        EXPECT_EQ(records[i].maskDepth, std::get<1>(expected[i])) << i;
        EXPECT_EQ(records[i].clipped, std::get<2>(expected[i])) << i;
    }
    // The stray pop counts once and the two masks left open count once each. Masks counts pushes,
    // so it is 2.
    EXPECT_EQ(renderer.Stats().unbalanced, 3);
    EXPECT_EQ(renderer.Stats().masks, 2);
}

TEST_F(NullRendererTest, FontsMeasureThroughTheRenderer) {
    FontAtlas atlas;
    atlas.pixelSize = 10;
    atlas.lineHeight = 12;
    Glyph glyph;
    // The atlas has this one glyph, so other characters can be measured only by falling back to
    // it.
    glyph.codepoint = U'?';
    glyph.advance = 6;
    atlas.glyphs.push_back(glyph);
    atlas.texture.width = atlas.texture.height = 1;
    atlas.texture.pixels = {255, 255, 255, 0};
    const FontHandle font = renderer.CreateFont(std::move(atlas));
    ASSERT_TRUE(font.IsValid());
    // The font's atlas takes a texture of its own beside the one from SetUp. Destroying the font
    // must release it again.
    EXPECT_EQ(renderer.TextureCount(), 2u);
    // Neither a nor b has a glyph, so both use the advance of the question mark. Size 20 over the
    // atlas size of 10 doubles that advance from 6 to 12, and two characters give 24.
    EXPECT_FLOAT_EQ(renderer.MeasureText(font, "ab", 20).x, 24.0f);
    renderer.DestroyFont(font);
    EXPECT_EQ(renderer.TextureCount(), 1u);
    // A destroyed font handle measures as zero instead of using old glyph data.
    EXPECT_EQ(renderer.MeasureText(font, "ab", 20), glm::vec2(0.0f));
}

TEST_F(NullRendererTest, SteadyFramesAllocateNothing) {
    auto submit = [&] {
        frame.Clear();
        frame.AddCamera(CameraOn(~0u, 0));
        frame.DrawMesh(mesh, material, glm::mat4(1.0f));
        frame.BeginBatch(mesh, material);
        for (int i = 0; i < 300; ++i) frame.AddInstance({});
        frame.PushCircleMask({10, 10}, 5);
        frame.CanvasImage({0, 0, 10, 10}, texture);
        frame.CanvasText("12", {0, 0}, {});
        frame.PopMask();
        renderer.Render(frame);
    };
    submit();  // the first frame may grow the renderer's own lists
    // Created after the first submit, because allocations count from its construction onwards.
    test_support::CountAllocations counter;
    for (int i = 0; i < 3; ++i) submit();
    EXPECT_EQ(counter.Count(), 0u) << counter.FirstAllocation();
}

}  // namespace
}  // namespace brindle::render
