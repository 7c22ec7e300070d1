/*
 * Builds the tile shapes as CPU meshes: slabs with rounded corners, plain boxes and flat marks,
 * plus the normals and bounds they need. The face towards the camera is the one at negative z, and
 * it carries the top colour. RoundedSlab and Box share vertices between faces and finish with
 * RecalculateNormals, while Mark sets its normals itself. Nothing is uploaded here, and no state
 * is kept between calls.
 */
#include "presentation/tiles/tile_mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace brindle::tile_mesh {

namespace {

constexpr float Pi = 3.1415927f;

// Writes one vertex of the slab, with a uv that maps the full square onto the texture.
void SetVertex(render::MeshData& mesh, int index, glm::vec3 position, float side, glm::vec4 color) {
    render::Vertex& v = mesh.vertices[static_cast<std::size_t>(index)];
    v.position = position;
    // v runs against y: the corner at -side/2, +side/2 gets uv (0, 0).
    v.uv = {position.x / side + 0.5f, 0.5f - position.y / side};
    v.color = color;
}

}  // namespace

// Overwrites three existing entries and does not grow the vector, so it must already hold idx + 3
// elements.
void ApplyTriangle(std::vector<std::uint32_t>& triangles, int idx, Triangle triangle) {
    triangles[static_cast<std::size_t>(idx)] = static_cast<std::uint32_t>(triangle.a);
    triangles[static_cast<std::size_t>(idx) + 1] = static_cast<std::uint32_t>(triangle.b);
    triangles[static_cast<std::size_t>(idx) + 2] = static_cast<std::uint32_t>(triangle.c);
}

// One centre plus resolution + 1 arc points for each of four corners: 1 + 4 * 6 = 25 at resolution
// 5.
int VerticesPerFace(int roundResolution) {
    return 4 * std::max(roundResolution, 1) + 5;
}

// Each face is a fan around a centre vertex, and a wall joins the two rims. The -z face uses
// indices 0 to perFace - 1; the +z face repeats the same layout perFace higher, so a rim point's
// partner is always cur + perFace.
render::MeshData RoundedSlab(const TileMeshParameters& parameters, std::array<float, 4> radii, glm::vec4 top,
                             glm::vec4 side) {
    int resolution = parameters.roundResolution;
    if (resolution < 1) {
        core::LogWarning("tile_mesh::RoundedSlab(): roundResolution " + std::to_string(resolution) +
                         " is below 1; using 1");
        resolution = 1;
    }
    const float h = parameters.side * 0.5f;
    const float tip = parameters.TipRadius();
    const float halfThick = parameters.thickness * 0.5f;
    const int perFace = VerticesPerFace(resolution);

    render::MeshData mesh;
    mesh.vertices.resize(static_cast<std::size_t>(perFace) * 2);
    // Each of the 4 * (resolution + 1) rim points adds four triangles, or 12 indices: 24 * 12 =
    // 288 at resolution 5. The size must match the loop below, which writes by position.
    mesh.indices.resize(static_cast<std::size_t>(48 * resolution + 48));
    SetVertex(mesh, 0, {0.0f, 0.0f, -halfThick}, parameters.side, top);
    SetVertex(mesh, perFace, {0.0f, 0.0f, halfThick}, parameters.side, side);

    int idx = 1;
    int triangleIndex = 0;
    for (int q = 0; q < 4; ++q) {
        float r = radii[static_cast<std::size_t>(q)];
        // Written as a negated range test so that NaN, which fails both comparisons, is caught
        // too.
        if (!(r >= h && r <= tip)) {
            core::LogWarning("tile_mesh::RoundedSlab(): corner radius " + std::to_string(r) +
                             " lies outside [side/2, TipRadius]; clamped");
            // std::clamp would hand NaN straight back, so it is replaced by the tip radius first.
            r = std::isnan(r) ? tip : std::clamp(r, h, tip);
        }
        // The arc is centred on the tile, not on the corner, and runs between the points where its
        // circle cuts the two edges. With h = 0.5 and r = 0.6 the ratio is 0.833, alpha 33.6 and
        // beta 56.4 degrees, so it goes from (0.5, 0.33) to (0.33, 0.5). r = h gives a full
        // quarter circle; r = h * sqrt(2) collapses to a sharp corner at 45 degrees.
        const float ratio = std::min(h / r, 1.0f);
        const float alpha = std::acos(ratio);
        const float beta = std::asin(ratio);
        const float base = static_cast<float>(q) * Pi * 0.5f;
        // Both ends are included. The step from one quarter's last point to the next quarter's
        // first is the straight edge between corners.
        for (int i = 0; i <= resolution; ++i) {
            const float theta =
                base + alpha + static_cast<float>(i) * (beta - alpha) / static_cast<float>(resolution);
            const glm::vec3 p(std::cos(theta) * r, std::sin(theta) * r, 0.0f);
            const int cur = idx + i;
            SetVertex(mesh, cur, p - glm::vec3(0.0f, 0.0f, halfThick), parameters.side, top);
            SetVertex(mesh, cur + perFace, p + glm::vec3(0.0f, 0.0f, halfThick), parameters.side, side);

            // The rim closes on its first point, not on the centre: at resolution 5, 24 is
            // followed by 1, and 49 by 26 on the other face.
            const int next = cur + 1 == perFace ? 1 : cur + 1;
            const int topCur = cur + perFace;
            const int topNext = topCur + 1 == 2 * perFace ? perFace + 1 : topCur + 1;
            // The windings differ between the two fans so that each triangle's cross product
            // points outwards; RecalculateNormals depends on that.
            ApplyTriangle(mesh.indices, triangleIndex, {0, next, cur});
            ApplyTriangle(mesh.indices, triangleIndex + 3, {cur, topNext, topCur});
            ApplyTriangle(mesh.indices, triangleIndex + 6, {cur, next, topNext});
            ApplyTriangle(mesh.indices, triangleIndex + 9, {perFace, topCur, topNext});
            triangleIndex += 12;
        }
        idx += resolution + 1;
    }
    RecalculateNormals(mesh);
    return mesh;
}

render::MeshData Box(float width, float height, float thick, glm::vec4 top, glm::vec4 side) {
    const float w = width * 0.5f, h = height * 0.5f, t = thick * 0.5f;
    const glm::vec3 positions[8] = {{-w, h, t},  {w, h, t},  {w, -h, t},  {-w, -h, t},
                                    {-w, h, -t}, {w, h, -t}, {w, -h, -t}, {-w, -h, -t}};
    render::MeshData mesh;
    mesh.vertices.resize(8);
    for (int i = 0; i < 8; ++i) {
        render::Vertex& v = mesh.vertices[static_cast<std::size_t>(i)];
        v.position = positions[i];
        // A zero width or height would divide by zero, so the texture coordinate falls back to the
        // middle.
        v.uv = {width > 0.0f ? positions[i].x / width + 0.5f : 0.5f,
                height > 0.0f ? 0.5f - positions[i].y / height : 0.5f};
        // Corners 4 to 7 lie at -t, the camera side. Walls use corners of both faces, so their
        // colour blends from top to side.
        v.color = i >= 4 ? top : side;
    }
    // Each triangle is wound so that its normal points out of the box.
    mesh.indices = {0, 3, 2, 2, 1, 0, 4, 6, 7, 6, 4, 5, 0, 1, 5, 0, 5, 4,
                    1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    RecalculateNormals(mesh);
    return mesh;
}

render::MeshData Mark(TileMarkKind kind, float side, float thick, glm::vec4 color) {
    render::MeshData mesh;
    // Above the top face by half the thickness: clear of it in the depth buffer at any distance the
    // camera takes, and still flat on the tile to the eye.
    const float z = -thick;
    // A quad from four corners in tile units (x across, y along the running direction, side 1),
    // drawn on both faces so no winding is culled.
    auto quad = [&](glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (glm::vec2 p : {a, b, c, d}) {
            render::Vertex v;
            v.position = {p.x * side, p.y * side, z};
            // Set directly, because the two opposite windings of a quad cancel out in a summed
            // normal.
            v.normal = {0.0f, 0.0f, -1.0f};
            v.uv = {p.x + 0.5f, 0.5f - p.y};
            v.color = color;
            mesh.vertices.push_back(v);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u, 0u, 2u, 1u, 0u, 3u, 2u})
            mesh.indices.push_back(first + i);
    };
    switch (kind) {
        case TileMarkKind::Rabbit:
            // Two chevrons pointing the way the runner goes (+y).
            for (float base : {-0.27f, 0.03f}) {
                // The first chevron spans y from -0.40 to 0.03 and the second from -0.10 to 0.33.
                // They are 0.3 apart and 0.13 thick, which leaves 0.17 between them.
                const float rise = 0.3f, width = 0.13f;
                quad({-0.3f, base - width}, {-0.3f, base}, {0.0f, base + rise}, {0.0f, base + rise - width});
                quad({0.0f, base + rise - width}, {0.0f, base + rise}, {0.3f, base}, {0.3f, base - width});
            }
            break;
        case TileMarkKind::Narrow:
            quad({-0.05f, -0.42f}, {-0.05f, 0.42f}, {0.05f, 0.42f}, {0.05f, -0.42f});
            break;
        case TileMarkKind::End: {
            // Five squares across in two rows, every other one filled.
            const float cell = 0.18f;
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < 5; ++column) {
                    // Row 0 fills columns 0, 2 and 4, row 1 columns 1 and 3. The band spans x from
                    // -0.45 to 0.45 and y from -0.18 to 0.18.
                    if ((row + column) % 2 != 0) continue;
                    const float x = -0.45f + cell * static_cast<float>(column);
                    const float y = -cell + cell * static_cast<float>(row);
                    quad({x, y}, {x, y + cell}, {x + cell, y + cell}, {x + cell, y});
                }
            break;
        }
        case TileMarkKind::None:
            break;
    }
    return mesh;
}

// Sums the face normals at each vertex and normalizes them, so shared vertices get a smooth blend
// across edges. Existing normals are overwritten.
void RecalculateNormals(render::MeshData& mesh) {
    std::vector<glm::vec3> sums(mesh.vertices.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // A triangle that names a missing vertex is skipped whole; the loop bound likewise drops
        // an incomplete last triangle.
        if (a >= sums.size() || b >= sums.size() || c >= sums.size()) continue;
        const glm::vec3 pa = mesh.vertices[a].position;
        // The cross product's length is twice the area, so larger faces weigh more.
        const glm::vec3 n = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
        sums[a] += n;
        sums[b] += n;
        sums[c] += n;
    }
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const float len = glm::length(sums[i]);
        // A vertex with no area around it, unused or only in collapsed triangles, faces the camera
        // instead of dividing by zero.
        mesh.vertices[i].normal = len > 1e-12f ? sums[i] / len : glm::vec3(0.0f, 0.0f, -1.0f);
    }
}

// Returns the midpoint and half the size: a 1 x 1 x 0.1 box gives zero and {0.5, 0.5, 0.05}.
entities::RenderBounds Bounds(const render::MeshData& mesh) {
    // An empty mesh, such as the mark of None, has no first vertex to start from.
    if (mesh.vertices.empty()) return {};
    glm::vec3 lo = mesh.vertices.front().position, hi = lo;
    for (const render::Vertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace brindle::tile_mesh
