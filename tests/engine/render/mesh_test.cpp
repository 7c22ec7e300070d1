/*
 * Checks mesh validation, the choice of index width, and the functions that build and join meshes.
 * The builders return plain MeshData, which the tests pass through Validate before measuring
 * positions, normals and counts. AppendMesh extends an existing mesh while keeping the parts as
 * separate submeshes.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace brindle::render {
namespace {

TEST(MeshData, ValidateRejectsBrokenMeshes) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> indices;
        std::vector<Submesh> submeshes;
        bool valid;
    } cases[] = {
        {"quad", {0, 1, 2, 0, 2, 3}, {}, true},
        {"index past the vertices", {0, 1, 4}, {}, false},
        {"partial triangle", {0, 1, 2, 0}, {}, false},
        {"range past the end", {0, 1, 2}, {{0, 6}}, false},
        {"range splits a triangle", {0, 1, 2, 0, 2, 3}, {{1, 3}}, false},
        {"two ranges", {0, 1, 2, 0, 2, 3}, {{0, 3}, {3, 3}}, true},
    };
    // Each case replaces the indices and submeshes of a four-vertex quad, so 4 is the first index
    // out of range. The error text must be filled exactly when validation fails.
    for (const Case& c : cases) {
        MeshData mesh = MakeQuad({1, 1});
        mesh.indices = c.indices;
        mesh.submeshes = c.submeshes;
        std::string error;
        EXPECT_EQ(mesh.Validate(&error), c.valid) << c.name;
        EXPECT_EQ(error.empty(), c.valid) << c.name;
    }
}

TEST(MeshData, IndexFormatSwitchesTo32BitAbove65536Vertices) {
    MeshData mesh;
    // With 65536 vertices the highest index is 65535, which still fits in 16 bits. One more vertex
    // needs index 65536.
    mesh.vertices.resize(65536);
    EXPECT_EQ(mesh.Format(), IndexFormat::UInt16);
    mesh.vertices.resize(65537);
    EXPECT_EQ(mesh.Format(), IndexFormat::UInt32);
}

TEST(MeshBuilders, QuadHonoursSizeAndPivot) {
    const MeshData quad = MakeQuad({2.0f, 4.0f}, {0.5f, 0.0f});
    ASSERT_TRUE(quad.Validate());
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : quad.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    // The pivot is a fraction of the size: x runs from (0 - 0.5) * 2 = -1 to 1, and y from 0 to 4.
    EXPECT_EQ(lo, glm::vec3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(hi, glm::vec3(1.0f, 4.0f, 0.0f));
}

TEST(MeshBuilders, BoxHasOutwardFlatNormals) {
    const MeshData box = MakeBox({2.0f, 1.0f, 0.2f});
    ASSERT_TRUE(box.Validate());
    // Each of the six faces has its own four vertices, since corners shared between faces could
    // not hold a flat normal for each. Two triangles per face give 6 * 2 * 3 = 36 indices.
    EXPECT_EQ(box.vertices.size(), 24u);
    EXPECT_EQ(box.indices.size(), 36u);
    for (const Vertex& v : box.vertices) {
        // Outward: the vertex lies on the half-extent along its normal.
        EXPECT_GT(glm::dot(v.position, v.normal), 0.0f);
        EXPECT_FLOAT_EQ(glm::length(v.normal), 1.0f);
    }
}

TEST(MeshBuilders, DiscIsAFanOnTheRadius) {
    const MeshData disc = MakeDisc(0.5f, 16);
    ASSERT_TRUE(disc.Validate());
    // One centre vertex plus 16 on the rim, and 16 triangles of three indices. The loop below
    // starts at 1 to skip the centre.
    EXPECT_EQ(disc.vertices.size(), 17u);
    EXPECT_EQ(disc.indices.size(), 48u);
    for (std::size_t i = 1; i < disc.vertices.size(); ++i)
        EXPECT_NEAR(glm::length(disc.vertices[i].position), 0.5f, 1e-5f);
    // One segment is raised to three, giving a centre and three rim vertices.
    EXPECT_EQ(MakeDisc(1.0f, 1).vertices.size(), 4u);  // fewer than 3 segments is clamped
}

TEST(MeshBuilders, AppendKeepsBothPartsAsSubmeshesAndMovesTheSecond) {
    MeshData mesh = MakeQuad({1, 1});
    // The rotation on the right applies first. In the other order the 5 unit shift would itself be
    // turned onto the z axis.
    const glm::mat4 move = glm::translate(glm::mat4(1.0f), {5, 0, 0}) *
                           glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0));
    AppendMesh(mesh, MakeQuad({1, 1}), move);
    ASSERT_TRUE(mesh.Validate());
    ASSERT_EQ(mesh.submeshes.size(), 2u);
    EXPECT_EQ(mesh.submeshes[0].indexOffset, 0u);
    // The first quad has six indices, so the second range starts at 6.
    EXPECT_EQ(mesh.submeshes[1].indexOffset, 6u);
    EXPECT_EQ(mesh.indices[6], 4u);  // second part's indices are offset past the first's vertices
    // The turn moves the flat quad into the plane x = 0, and the shift then puts all its vertices
    // at x = 5.
    EXPECT_NEAR(mesh.vertices[4].position.x, 5.0f, 1e-5f);
    // The -z normal turned 90 degrees about y points along -x.
    EXPECT_NEAR(mesh.vertices[4].normal.x, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace brindle::render
