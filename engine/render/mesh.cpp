/*
 * Checks CPU mesh data, builds quads, discs and boxes, and joins meshes. The builders leave the
 * submesh list empty, which Ranges() reads as one range over all indices. AppendMesh() makes
 * ranges explicit, so each appended mesh can have its own material slot. Validate() is a separate
 * step that the builders and AppendMesh() do not call.
 */
#include "engine/render/mesh.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace brindle::render {

// A mesh without indices still gives one range, with a count of 0.
std::vector<Submesh> MeshData::Ranges() const {
    if (!submeshes.empty()) return submeshes;
    return {Submesh{0, static_cast<std::uint32_t>(indices.size())}};
}

// Stops at the first problem found; error may be null and is left untouched on success.
bool MeshData::Validate(std::string* error) const {
    auto fail = [&](std::string message) {
        if (error != nullptr) *error = std::move(message);
        return false;
    };
    if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return fail("index " + std::to_string(i) + " points past the vertex list");
    for (const Submesh& range : submeshes) {
        // Added in 64 bits because a 32-bit sum could wrap: offset 4294967295 plus 3 would become
        // 2 and pass.
        if (std::uint64_t{range.indexOffset} + range.indexCount > indices.size())
            return fail("submesh range ends past the index list");
        // The offset must be a multiple of 3 too: offset 1 with count 3 would mix corners of two
        // triangles.
        if (range.indexOffset % 3 != 0 || range.indexCount % 3 != 0)
            return fail("submesh range splits a triangle");
    }
    return true;
}

MeshData MakeQuad(glm::vec2 size, glm::vec2 pivot, glm::vec4 color) {
    MeshData mesh;
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (glm::vec2 c : corners) {
        Vertex v;
        // The pivot is a fraction of the size and lands on the origin. Width 2 with pivot 0.5
        // spans x from -1 to 1; pivot 0 spans 0 to 2.
        v.position = glm::vec3((c - pivot) * size, 0.0f);
        v.uv = {c.x, 1.0f - c.y};  // v runs down the pixel rows
        v.color = color;
        mesh.vertices.push_back(v);
    }
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

MeshData MakeDisc(float radius, int segments, glm::vec4 color) {
    MeshData mesh;
    // Fewer than three rim points enclose no area.
    if (segments < 3) segments = 3;
    Vertex centre;
    centre.uv = {0.5f, 0.5f};
    centre.color = color;
    mesh.vertices.push_back(centre);
    for (int i = 0; i < segments; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        Vertex v;
        v.position = {radius * std::cos(angle), radius * std::sin(angle), 0.0f};
        v.uv = {0.5f + 0.5f * std::cos(angle), 0.5f - 0.5f * std::sin(angle)};
        v.color = color;
        mesh.vertices.push_back(v);
    }
    for (int i = 0; i < segments; ++i) {
        mesh.indices.push_back(0);
        mesh.indices.push_back(static_cast<std::uint32_t>(1 + i));
        // The modulo closes the fan: with 8 segments the last triangle is 0, 8, 1, reusing the
        // first rim vertex.
        mesh.indices.push_back(static_cast<std::uint32_t>(1 + (i + 1) % segments));
    }
    return mesh;
}

MeshData MakeBox(glm::vec3 size, glm::vec4 color) {
    MeshData mesh;
    const glm::vec3 h = size * 0.5f;
    // Each face: normal, and two axes spanning it.
    const glm::vec3 faces[6][3] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const auto& face : faces) {
        // Every face gets its own four vertices, 24 in all, because a shared corner could hold
        // only one normal.
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (glm::vec2 c : corners) {
            Vertex v;
            // The sum is a corner of the cube from -1 to 1, scaled by the half size. For size (2,
            // 4, 6) the first corner is (-1, -1, -1) times (1, 2, 3), so (-1, -2, -3). The two
            // axes are ordered so that their cross product is minus the normal on each face, which
            // keeps the winding consistent.
            v.position = (face[0] + face[1] * c.x + face[2] * c.y) * h;
            v.normal = face[0];
            v.uv = {c.x * 0.5f + 0.5f, 0.5f - c.y * 0.5f};
            v.color = color;
            mesh.vertices.push_back(v);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
    }
    return mesh;
}

// The source becomes a single new range even if it has several submeshes of its own.
void AppendMesh(MeshData& target, const MeshData& source, const glm::mat4& transform) {
    // Keep what the target already has as its own submesh before adding a second one.
    if (target.submeshes.empty() && !target.indices.empty())
        target.submeshes.push_back({0, static_cast<std::uint32_t>(target.indices.size())});
    const auto base = static_cast<std::uint32_t>(target.vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling; the
    // matrix alone would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (Vertex v : source.vertices) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normalMatrix * v.normal;
        // A zero normal stays zero, since normalising it would divide by zero.
        v.normal = glm::length(n) > 0.0f ? glm::normalize(n) : n;
        target.vertices.push_back(v);
    }
    const auto offset = static_cast<std::uint32_t>(target.indices.size());
    // Source indices count from the source's first vertex, so they shift by the vertices already
    // there: with 4 in the target, index 2 becomes 6.
    for (std::uint32_t i : source.indices) target.indices.push_back(base + i);
    target.submeshes.push_back({offset, static_cast<std::uint32_t>(source.indices.size())});
}

}  // namespace brindle::render
