/*
 * Pins down the geometry of the tile meshes and the way they are shared. The RoundedSlab tests
 * build slabs straight from parameters and four corner radii, then check counts, rim points,
 * winding, normals and the handling of values out of range. The Dictionary tests build the whole
 * set into a null renderer and check that each kind maps to its own mesh and that a second build
 * changes nothing. The last test checks how a flat mesh is given thickness.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "art/palette.h"
#include "engine/render/null_renderer.h"
#include "presentation/tiles/quad_expander.h"
#include "presentation/tiles/tile_data_dictionary.h"
#include "presentation/tiles/tile_mesh_shapes.h"
#include "tests/support/log_expectation.h"

namespace brindle {
namespace {

const glm::vec4 Top = art::palette::TileTop();
const glm::vec4 Side = art::palette::TileSide();

// The radii go by corner, counter-clockwise: 0 is at (+x, +y), 1 at (-x, +y), 2 at (-x, -y) and 3
// at (+x, -y). A radius equal to TipRadius() leaves the corner square, a smaller one rounds it.
render::MeshData Slab(const TileMeshParameters& p, std::array<float, 4> radii) {
    return tile_mesh::RoundedSlab(p, radii, Top, Side);
}

// The rim point i of corner q on face A (the face towards the camera).
glm::vec2 Rim(const render::MeshData& mesh, int resolution, int q, int i) {
    // Vertex 0 is the hub of the face's triangle fan, and each corner then has resolution + 1
    // points. At resolution 5, point 0 of corner 3 is vertex 1 + 3 * 6 + 0 = 19.
    return glm::vec2(mesh.vertices[static_cast<std::size_t>(1 + q * (resolution + 1) + i)].position);
}

TEST(RoundedSlab, VertexAndIndexCountsFollowTheResolution) {
    for (int resolution : {1, 2, 5, 9}) {
        TileMeshParameters p;
        p.roundResolution = resolution;
        const float tip = p.TipRadius();
        const render::MeshData mesh = Slab(p, {tip, p.jumpRadius, p.turnRadius, tip});
        SCOPED_TRACE(resolution);
        // With resolution r a face has one hub and 4 * (r + 1) rim points, so 4r + 5 vertices, and
        // there are two faces. Each of the 4r + 4 rim edges takes 12 indices, enough for a
        // triangle on either face and two on the wall between them. For r = 5 that makes 50
        // vertices and 288 indices.
        EXPECT_EQ(mesh.vertices.size(), static_cast<std::size_t>(2 * (4 * resolution + 5)));
        EXPECT_EQ(mesh.indices.size(), static_cast<std::size_t>(48 * resolution + 48));
        std::string error;
        EXPECT_TRUE(mesh.Validate(&error)) << error;
    }
}

TEST(RoundedSlab, DefaultsGiveFiftyVerticesAndTheBoxEight) {
    const TileMeshParameters p;
    EXPECT_EQ(Slab(p, {p.jumpRadius, p.jumpRadius, p.jumpRadius, p.jumpRadius}).vertices.size(), 50u);
    EXPECT_EQ(Slab(p, {p.jumpRadius, p.jumpRadius, p.jumpRadius, p.jumpRadius}).indices.size(), 288u);
    const render::MeshData box = tile_mesh::Box(1.0f, 1.0f, 0.1f, Top, Side);
    EXPECT_EQ(box.vertices.size(), 8u);
    // The size check is fatal because the slice below reads the first six indices. Their exact
    // order fixes the winding, and the two opposite corners show that the box is centred on the
    // origin, reaching half of 1, 1 and 0.1 each way.
    ASSERT_EQ(box.indices.size(), 36u);
    const std::vector<std::uint32_t> firstTwo(box.indices.begin(), box.indices.begin() + 6);
    EXPECT_EQ(firstTwo, (std::vector<std::uint32_t>{0, 3, 2, 2, 1, 0}));
    EXPECT_EQ(box.vertices[0].position, glm::vec3(-0.5f, 0.5f, 0.05f));
    EXPECT_EQ(box.vertices[6].position, glm::vec3(0.5f, -0.5f, -0.05f));
}

TEST(RoundedSlab, LeftTurnOuterCornerHasTheSixRimPoints) {
    const TileMeshParameters p;
    const float tip = p.TipRadius();
    const render::MeshData mesh = Slab(p, {tip, tip, tip, p.turnRadius});
    // The arc has radius 0.6 about the slab's centre, so it meets the edge y = -0.5 at x =
    // sqrt(0.36 - 0.25) = 0.3317. The last point is the same one with the axes exchanged, on the
    // edge x = 0.5.
    const glm::vec2 expected[6] = {{0.3317f, -0.5f},    {0.3705f, -0.4719f}, {0.4070f, -0.4409f},
                                   {0.4409f, -0.4070f}, {0.4719f, -0.3705f}, {0.5f, -0.3317f}};
    for (int i = 0; i < 6; ++i) {
        const glm::vec2 point = Rim(mesh, 5, 3, i);
        EXPECT_NEAR(point.x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(point.y, expected[i].y, 1e-4f) << i;
        float degrees = std::atan2(point.y, point.x) * 57.29578f;
        // atan2 returns negative angles below the x axis; the first point's -56.44 degrees becomes
        // 303.56. Five equal steps of 4.577 degrees then lead to the last point at about 326.44.
        if (degrees < 0.0f) degrees += 360.0f;
        EXPECT_NEAR(degrees, 303.56f + 4.577f * static_cast<float>(i), 0.01f) << i;
    }
    // The three square corners collapse onto their tips.
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(glm::length(Rim(mesh, 5, 0, i) - glm::vec2(0.5f, 0.5f)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(Rim(mesh, 5, 2, i) - glm::vec2(-0.5f, -0.5f)), 0.0f, 1e-5f);
    }
}

TEST(RoundedSlab, RightTurnRoundsCornerTwoAndJumpSingleIsACircle) {
    const TileMeshParameters p;
    const float tip = p.TipRadius();
    const render::MeshData right = Slab(p, {tip, tip, p.turnRadius, tip});
    for (int i = 0; i <= 5; ++i) {
        const glm::vec2 point = Rim(right, 5, 2, i);
        EXPECT_NEAR(glm::length(point), 0.6f, 1e-5f);
        EXPECT_LT(point.x, 0.0f);
        EXPECT_LT(point.y, 0.0f);
    }
    // 0.5 is half the side, the lower end of the allowed range. Each arc then reaches to the
    // middle of its two edges, and the four together make a full circle.
    const render::MeshData disc = Slab(p, {0.5f, 0.5f, 0.5f, 0.5f});
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i <= 5; ++i) EXPECT_NEAR(glm::length(Rim(disc, 5, q, i)), 0.5f, 1e-5f);
    // Straight sides of zero length: each corner ends where the next begins.
    for (int q = 0; q < 4; ++q)
        EXPECT_NEAR(glm::length(Rim(disc, 5, q, 5) - Rim(disc, 5, (q + 1) % 4, 0)), 0.0f, 1e-5f) << q;
}

TEST(RoundedSlab, RimClosesAndFacesPointAwayFromTheSlab) {
    const TileMeshParameters p;
    const render::MeshData mesh = Slab(p, {0.5f, 0.6f, 0.5f, 0.6f});
    const int perFace = tile_mesh::VerticesPerFace(5);
    // The last corner's last triangle on face A wraps back to the first rim vertex.
    const std::size_t last = mesh.indices.size() - 12;
    // The last rim edge's 12 indices start with its triangle on face A: the hub 0, the first rim
    // vertex 1 and the last rim vertex 24. An index of 25 would already belong to the other face,
    // and a missing triangle would leave the rim open.
    EXPECT_EQ(mesh.indices[last], 0u);
    EXPECT_EQ(mesh.indices[last + 1], 1u);
    EXPECT_EQ(mesh.indices[last + 2], static_cast<std::uint32_t>(perFace - 1));
    // Face A looks towards -z, where the camera is. The second face's vertices start at index
    // perFace and look the other way.
    EXPECT_NEAR(mesh.vertices[0].normal.z, -1.0f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[static_cast<std::size_t>(perFace)].normal.z, 1.0f, 1e-5f);
    // Rim normals lean outwards, so the edges catch the light.
    const glm::vec3 rim = mesh.vertices[3].normal;
    EXPECT_GT(glm::dot(glm::vec2(rim), glm::vec2(mesh.vertices[3].position)), 0.0f);
    EXPECT_EQ(mesh.vertices[0].color, Top);
    EXPECT_EQ(mesh.vertices[static_cast<std::size_t>(perFace)].color, Side);
}

TEST(RoundedSlab, RadiiAndResolutionOutsideTheirRangeStayFinite) {
    struct Case {
        float radius;
        int resolution;
        float expectedRadius;
    };
    const TileMeshParameters defaults;
    // NaN makes every ordered comparison false, so a range check written with < and > alone would
    // let it through. It has to end at the tip radius, like a radius that is too large.
    const Case cases[] = {
        {0.2f, 5, 0.5f},                  // below half the side: the arc angles are undefined
        {2.0f, 5, defaults.TipRadius()},  // past the tip: would run outside the square
        {std::nanf(""), 5, defaults.TipRadius()},
        {0.5f, 0, 0.5f},  // no segments: would divide by zero
    };
    // Both expectations exist before the loop, because the warnings are logged while the slabs are
    // being built.
    test_support::ExpectLog clamped(core::LogLevel::Warning, "lies outside [side/2, TipRadius]; clamped");
    test_support::ExpectLog noSegments(core::LogLevel::Warning, "roundResolution 0 is below 1");
    for (const Case& c : cases) {
        TileMeshParameters p;
        p.roundResolution = c.resolution;
        const render::MeshData mesh = Slab(p, {c.radius, c.radius, c.radius, c.radius});
        // Follows the builder's lower limit of one segment: the row with resolution 0 must give 2
        // * (4 + 5) = 18 vertices. The fatal count check then keeps the Rim lookup below inside
        // the vertex array.
        const int resolution = std::max(c.resolution, 1);
        ASSERT_EQ(mesh.vertices.size(), static_cast<std::size_t>(2 * (4 * resolution + 5)));
        for (const render::Vertex& v : mesh.vertices) {
            ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y)) << c.radius;
            ASSERT_TRUE(std::isfinite(v.normal.x) && std::isfinite(v.normal.z)) << c.radius;
        }
        // All four corners got the same radius, so one point of one corner is enough.
        EXPECT_NEAR(glm::length(Rim(mesh, resolution, 1, 0)), c.expectedRadius, 1e-5f) << c.radius;
    }
}

// The mesh set is reached through static functions and outlives the object that built it.
// Resetting it on both sides keeps a test from finding handles that belong to another test's
// renderer.
class Dictionary : public ::testing::Test {
protected:
    Dictionary() { TileDataDictionary::Reset(); }
    ~Dictionary() override { TileDataDictionary::Reset(); }
    render::NullRenderer renderer;
};

TEST_F(Dictionary, BuildsTheSharedMeshesOnceAndMapsEveryChoice) {
    TileDataDictionary first;
    first.tileMaterial = renderer.CreateMaterial({});
    ASSERT_TRUE(first.Build(renderer));
    // Seven shapes (normal from the box), four widths and the three marks.
    EXPECT_EQ(renderer.MeshCount(), 14u);

    std::set<std::uint32_t> handles;
    const TileMesh* all[] = {
        &TileDataDictionary::NormalTileMesh(),    &TileDataDictionary::LeftTurnTileMesh(),
        &TileDataDictionary::RightTurnTileMesh(), &TileDataDictionary::JumpStartTileMesh(),
        &TileDataDictionary::JumpEndTileMesh(),   &TileDataDictionary::JumpSingleTileMesh(),
        &TileDataDictionary::StartTileMesh()};
    for (const TileMesh* mesh : all) handles.insert(mesh->handle.index);
    for (const TileMesh& mesh : TileDataDictionary::NarrowTileMeshes()) handles.insert(mesh.handle.index);
    // Seven shapes and four widths must give eleven different handles; a shape mapped to another's
    // mesh would make the set smaller.
    EXPECT_EQ(handles.size(), 11u);

    // Extents are half sizes: 1.5 means a start tile 3 wide, and each narrow tile is compared with
    // half of its width.
    EXPECT_NEAR(TileDataDictionary::StartTileMesh().bounds.extents.x, 1.5f, 1e-6f);
    EXPECT_NEAR(TileDataDictionary::StartTileMesh().bounds.extents.z, 0.1f, 1e-6f);
    for (int level = 0; level < 4; ++level)
        EXPECT_NEAR(TileDataDictionary::NarrowTileMeshes()[static_cast<std::size_t>(level)].bounds.extents.x,
                    Tile::GetWidth(level) * 0.5f, 1e-6f);
    EXPECT_EQ(TileDataDictionary::MeshFor({TileMeshKind::Narrow, 2}).handle,
              TileDataDictionary::NarrowTileMeshes()[2].handle);
    EXPECT_EQ(TileDataDictionary::MeshFor({TileMeshKind::JumpEnd}).handle,
              TileDataDictionary::JumpEndTileMesh().handle);
    EXPECT_EQ(TileDataDictionary::TileMaterial(), first.tileMaterial);
    // Each mark lies on the narrowest tile's top, in front of it (towards the camera, -z).
    EXPECT_FALSE(TileDataDictionary::MarkMesh(TileMarkKind::None).handle.IsValid());
    for (TileMarkKind kind : {TileMarkKind::Rabbit, TileMarkKind::Narrow, TileMarkKind::End}) {
        const entities::RenderBounds& b = TileDataDictionary::MarkMesh(kind).bounds;
        // The distance of the centre from zero plus the extent is the far edge of the mark. A
        // narrow mark must fit on width level 3, the others on a full tile, whose half side is
        // 0.5.
        const float narrowest = kind == TileMarkKind::Narrow ? Tile::GetWidth(3) * 0.5f : 0.5f;
        EXPECT_LE(std::abs(b.center.x) + b.extents.x, narrowest) << static_cast<int>(kind);
        EXPECT_LE(std::abs(b.center.y) + b.extents.y, 0.5f) << static_cast<int>(kind);
        // Centre plus extent in z is the side of the mark furthest from the camera, and even this
        // must lie in front of the slab's face at -thickness / 2.
        EXPECT_LT(b.center.z + b.extents.z, -first.thickness * 0.5f) << static_cast<int>(kind);
    }

    // A later game scene finds the set built and keeps it.
    TileDataDictionary second;
    // Another side length would make a rebuild visible in the start tile's size, so an unchanged
    // 1.5 shows that the first set still stands.
    second.side = 2.0f;
    EXPECT_FALSE(second.Build(renderer));
    EXPECT_EQ(renderer.MeshCount(), 14u);
    EXPECT_NEAR(TileDataDictionary::StartTileMesh().bounds.extents.x, 1.5f, 1e-6f);
}

TEST_F(Dictionary, TheSceneSetNormalMeshIsUsedAsItIs) {
    TileDataDictionary dictionary;
    // Set before Build, this mesh takes the place of the box for normal tiles, so the total stays
    // the same.
    dictionary.originalTileMesh = {renderer.CreateMesh(render::MakeQuad({1.0f, 1.0f})), {}};
    ASSERT_TRUE(dictionary.Build(renderer));
    EXPECT_EQ(TileDataDictionary::NormalTileMesh().handle, dictionary.originalTileMesh.handle);
    EXPECT_EQ(renderer.MeshCount(), 14u);  // the quad and the thirteen built ones
}

TEST(QuadExpanderMesh, TwoFacesWithReversedWindingJoinedAlongTheOutline) {
    QuadExpander expander;
    expander.thickness = 0.2f;
    expander.originalMesh = render::MakeQuad({1.0f, 1.0f});  // 4 vertices, triangles 0 1 2 and 0 2 3
    const render::MeshData mesh = expander.Expand();
    ASSERT_EQ(mesh.vertices.size(), 8u);
    // Six indices for the front, six for the back, then six for each side quad. Being fatal, the
    // check also guards the slices taken below.
    ASSERT_EQ(mesh.indices.size(), 6u + 6u + 6u * 3u);
    EXPECT_TRUE(mesh.Validate());
    EXPECT_NEAR(mesh.vertices[0].position.z, -0.1f, 1e-6f);
    EXPECT_NEAR(mesh.vertices[4].position.z, 0.1f, 1e-6f);
    EXPECT_EQ(mesh.vertices[4].uv, mesh.vertices[0].uv);
    const std::vector<std::uint32_t> back(mesh.indices.begin() + 6, mesh.indices.begin() + 12);
    // Back vertices are the front ones plus 4, with the last two of each triangle swapped: 0 1 2
    // becomes 4 6 5, and 0 2 3 becomes 4 7 6. Without the swap the back would face the same way as
    // the front.
    EXPECT_EQ(back, (std::vector<std::uint32_t>{4, 6, 5, 4, 7, 6}));
    const std::vector<std::uint32_t> firstSide(mesh.indices.begin() + 12, mesh.indices.begin() + 18);
    // The quad over the outline edge from 0 to 1 uses their back copies 4 and 5.
    EXPECT_EQ(firstSide, (std::vector<std::uint32_t>{1, 5, 4, 1, 4, 0}));
}

}  // namespace
}  // namespace brindle
