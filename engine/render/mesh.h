#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace brindle::render {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 0.0f, -1.0f};  // -z faces the camera
    glm::vec2 uv{0.0f};                   // v = 0 is the first (top) row of a texture's pixels
    glm::vec4 color{1.0f};
};

// A range of the index list drawn with one material slot.
struct Submesh {
    std::uint32_t indexOffset = 0;
    std::uint32_t indexCount = 0;
};

enum class IndexFormat { UInt16, UInt32 };

// Mesh data on the CPU. Indices are kept as 32-bit here; the backend uploads 16-bit ones
// whenever every index fits.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Submesh> submeshes;  // empty = one submesh over all indices

    IndexFormat Format() const {
        return vertices.size() <= 65536 ? IndexFormat::UInt16 : IndexFormat::UInt32;
    }
    // Submeshes, or one covering everything when none were given.
    std::vector<Submesh> Ranges() const;
    // False (with the reason) for out-of-range indices, ranges past the end or partial triangles.
    bool Validate(std::string* error = nullptr) const;
};

// Builders for the shapes the engine itself needs; game art builds its own on top of these.
// All lie in the x-y plane facing -z (towards the camera).
MeshData MakeQuad(glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}, glm::vec4 color = glm::vec4(1.0f));
MeshData MakeDisc(float radius, int segments, glm::vec4 color = glm::vec4(1.0f));
// An axis-aligned box centred on the origin with flat per-face normals.
MeshData MakeBox(glm::vec3 size, glm::vec4 color = glm::vec4(1.0f));
// Appends `source` moved by `transform` to `target` as a new submesh.
void AppendMesh(MeshData& target, const MeshData& source, const glm::mat4& transform = glm::mat4(1.0f));

}  // namespace brindle::render
