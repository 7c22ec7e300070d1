/*
 * Builds the low-poly background props for each gimmick out of a few simple solids.
 * MakeBackgroundMeshes picks a scenery function, which makes three named props, each with its own
 * seeded LowPoly that collects triangles until Take moves the mesh out. Colour and shape variation
 * comes from hashing the seed with running counters, so the same calls in the same order give the
 * same mesh. Props stand on or near y = 0 with y up, and their detailed side faces -z, where the
 * camera is.
 */
#include "art/background_meshes.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <utility>

#include "art/image.h"
#include "art/noise.h"
#include "art/palette.h"

// Sections: [builder] [per gimmick]

namespace brindle::art {

namespace {

using G = LevelGimmick::Gimmick;

// ---- [builder] -------------------------------------------------------------------------------

// Appends flat-shaded triangles: every face gets its own vertices, so the facets read at a distance.
class LowPoly {
public:
    // Within one prop the order of calls matters: a Frustum or Ball inserted early changes the
    // facet colours of the ones after it, and an extra Ball also changes the lumps of later balls.
    // Separate props do not affect each other.
    explicit LowPoly(std::uint32_t seed) : _seed(seed) {}

    // The order of the corners decides which way the normal points: along the cross product of b -
    // a and c - a.
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // The length is twice the triangle's area. Corners that coincide or lie on one line give
        // about zero, and dividing by that would spoil the normal, so such triangles are dropped.
        if (len <= 1e-9f) return;
        n /= len;
        // The index of the first of the three new vertices, taken before they are added. Vertices
        // are not shared between triangles, so the indices simply run on.
        const auto base = static_cast<std::uint32_t>(_mesh.vertices.size());
        for (glm::vec3 p : {a, b, c}) {
            render::Vertex v;
            v.position = p;
            v.normal = n;
            v.color = color;
            _mesh.vertices.push_back(v);
        }
        _mesh.indices.insert(_mesh.indices.end(), {base, base + 1, base + 2});
    }
    // Split along the a-c diagonal, with the corners given in order round the edge. Each half gets
    // its own normal, so four corners that are not in one plane show as two facets.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
        Triangle(a, b, c, color);
        Triangle(a, c, d, color);
    }

    // A frustum about the y axis through `base`, from radius r0 at the bottom to r1 at the top
    // (0 makes a cone); `twist` turns the ring so stacked pieces do not line up.
    void Frustum(glm::vec3 base, float r0, float r1, float height, int sides, glm::vec4 color,
                 float twist = 0.0f, bool bottomCap = false) {
        const glm::vec3 top = base + glm::vec3(0.0f, height, 0.0f);
        // Each side spans 360 / sides degrees, so 6 sides give 60 degree steps. Going round from
        // +x towards +z, the corner orders below make the side normals point outwards, the top
        // normal up and the bottom normal down.
        for (int i = 0; i < sides; ++i) {
            const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides) + twist;
            const float a1 =
                glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(sides) + twist;
            const glm::vec3 d0(std::cos(a0), 0.0f, std::sin(a0)), d1(std::cos(a1), 0.0f, std::sin(a1));
            // One variation per side, not per triangle, so the two halves of a side keep one
            // colour.
            const glm::vec4 facet = Vary(color, 0.06f);
            if (r1 > 0.0f) {
                Quad(base + d0 * r0, top + d0 * r1, top + d1 * r1, base + d1 * r0, facet);
                Triangle(top, top + d1 * r1, top + d0 * r1, Shade(facet, 1.06f));
            } else {
                Triangle(base + d0 * r0, top, base + d1 * r0, facet);
            }
            // Without `bottomCap` the underside stays open, which suits pieces that stand on the
            // ground or on another piece.
            if (bottomCap) Triangle(base, base + d0 * r0, base + d1 * r0, Mix(color, Hex("#F4EBDD"), 0.6f));
        }
    }

    // An axis-aligned box standing on `base`, optionally turned about y.
    void Box(glm::vec3 base, glm::vec3 size, glm::vec4 color, float turn = 0.0f) {
        const float c = std::cos(turn), s = std::sin(turn);
        // Maps unit corners to the box: x and z run from -1 to 1 over half the size, y from 0 to 1
        // over the full height. Size {1, 3.6, 1} at the origin thus spans -0.5 to 0.5 sideways and
        // 0 to 3.6 upwards. The turn, in radians, goes round the vertical line through `base`.
        auto at = [&](float x, float y, float z) {
            const glm::vec3 local(x * size.x * 0.5f, y * size.y, z * size.z * 0.5f);
            return base + glm::vec3(c * local.x - s * local.z, local.y, s * local.x + c * local.z);
        };
        const glm::vec3 p000 = at(-1, 0, -1), p100 = at(1, 0, -1), p110 = at(1, 1, -1), p010 = at(-1, 1, -1);
        const glm::vec3 p001 = at(-1, 0, 1), p101 = at(1, 0, 1), p111 = at(1, 1, 1), p011 = at(-1, 1, 1);
        // Each face lists its corners so that the normal points outwards, given positive sizes.
        // There is no bottom face. The shades are fixed per side, so a box does not advance the
        // variation counter.
        Quad(p000, p010, p110, p100, color);                // front (-z)
        Quad(p101, p111, p011, p001, Shade(color, 0.9f));   // back
        Quad(p100, p110, p111, p101, Shade(color, 0.92f));  // +x
        Quad(p001, p011, p010, p000, Shade(color, 0.96f));  // -x
        Quad(p010, p011, p111, p110, Shade(color, 1.08f));  // top
    }

    // A lumpy ball: a coarse sphere with its rim points pushed in and out.
    void Ball(glm::vec3 centre, glm::vec3 radii, glm::vec4 color, float lumpiness = 0.12f) {
        constexpr int Rings = 4, Segments = 7;
        glm::vec3 points[Rings + 1][Segments];
        // Gives each ball of a prop its own lumps, even when size and lumpiness are the same.
        const std::uint32_t ballSeed = _seed + _balls++ * 977u;
        for (int r = 0; r <= Rings; ++r) {
            const float polar = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(Rings);
            for (int s = 0; s < Segments; ++s) {
                // Odd rings are turned by half a segment, about 25.7 of 51.4 degrees, so the
                // corners of neighbouring rings are staggered.
                const float azimuth = glm::two_pi<float>() *
                                      (static_cast<float>(s) + 0.5f * static_cast<float>(r % 2)) /
                                      static_cast<float>(Segments);
                // All seven points of a pole ring stand for one place, so they must not be
                // jittered apart. This also keeps the lowest and highest points at exactly the
                // centre height minus and plus the y radius.
                const bool pole = r == 0 || r == Rings;
                // Scales the distance from the centre: at the default lumpiness a hash of 0 gives
                // 0.88, 0.5 gives 1 and 1 gives 1.12.
                const float jitter = pole
                                         ? 1.0f
                                         : 1.0f + lumpiness * (Hash01(ballSeed, static_cast<std::uint32_t>(r),
                                                                      static_cast<std::uint32_t>(s)) *
                                                                   2.0f -
                                                               1.0f);
                // The minus sign puts ring 0 at the bottom and the last ring at the top; the
                // corner orders below rely on this for outward normals.
                const glm::vec3 dir(std::sin(polar) * std::cos(azimuth), -std::cos(polar),
                                    std::sin(polar) * std::sin(azimuth));
                points[r][s] = centre + dir * radii * jitter;
            }
        }
        for (int r = 0; r < Rings; ++r) {
            for (int s = 0; s < Segments; ++s) {
                // Wraps the last segment back to the first, which closes the ring.
                const int n = (s + 1) % Segments;
                const glm::vec4 facet = Vary(color, 0.07f);
                // The end rings collapse to a point and need one triangle per segment; the two
                // middle bands need quads. That makes 7 + 14 + 14 + 7 = 42 triangles for each
                // ball.
                if (r == 0)
                    Triangle(points[0][0], points[1][s], points[1][n], facet);
                else if (r == Rings - 1)
                    Triangle(points[r][s], points[Rings][0], points[r][n], facet);
                else
                    Quad(points[r][s], points[r + 1][s], points[r + 1][n], points[r][n], facet);
            }
        }
    }

    // A flat leaf from `root` to `tip`, `width` wide, bent a little towards the camera. One-sided
    // (the renderer does not cull), wound to face the camera.
    void Leaf(glm::vec3 root, glm::vec3 tip, float width, glm::vec4 color) {
        const glm::vec3 along = tip - root;
        // Crossing with z keeps the width in the x-y plane, broadside to the camera. From the
        // origin to (0, 1, 0) with width 0.4, the side corners land at (0.2, 0.45, -0.05) and
        // (-0.2, 0.45, -0.05).
        glm::vec3 side = glm::cross(along, glm::vec3(0.0f, 0.0f, 1.0f));
        // A leaf that points straight along z has no such side direction, and normalizing the zero
        // vector would break it, so x is used instead.
        if (glm::length(side) < 1e-6f) side = glm::vec3(1.0f, 0.0f, 0.0f);
        side = glm::normalize(side) * (width * 0.5f);
        const glm::vec3 mid = root + along * 0.45f + glm::vec3(0.0f, 0.0f, -0.05f);
        Outward(root, mid + side, tip, color, glm::vec3(0.0f, 0.0f, -1.0f));
        // The second half is darker, so the fold from root to tip can be seen.
        Outward(root, tip, mid - side, Shade(color, 0.88f), glm::vec3(0.0f, 0.0f, -1.0f));
    }

    // A triangle wound so its normal has a positive part along `outward`.
    void Outward(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color, glm::vec3 outward) {
        // Swapping two corners reverses the normal. The corners are copies, so callers may pass
        // them in either order and are not affected.
        if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
        Triangle(a, b, c, color);
    }

    // Call this last: the mesh is moved out, while the counters keep their values. A new prop
    // needs a new LowPoly.
    render::MeshData Take() { return std::move(_mesh); }

private:
    // Passes Shade a factor between 1 - amount and 1 + amount: for 0.06 a hash of 0 gives 0.94 and
    // a hash of 1 gives 1.06. Each call uses up one counter value, so neighbouring facets differ.
    glm::vec4 Vary(glm::vec4 color, float amount) {
        return Shade(color, 1.0f + amount * (Hash01(_seed, _variations++) * 2.0f - 1.0f));
    }

    render::MeshData _mesh;
    std::uint32_t _seed;
    std::uint32_t _variations = 0;
    std::uint32_t _balls = 0;
};

constexpr glm::vec3 Origin(0.0f);
glm::vec3 Up(float y) {
    return {0.0f, y, 0.0f};
}

// ---- [per gimmick] ---------------------------------------------------------------------------

std::vector<BackgroundMesh> Meadow() {
    const glm::vec4 trunk = Hex("#8B6A4E"), leaves = Hex("#3F9F4F"), light = Hex("#6CC46A");
    std::vector<BackgroundMesh> out;
    {
        LowPoly m(11);
        m.Frustum(Origin, 0.18f, 0.13f, 1.1f, 5, trunk);
        // The ball's lowest point is 1.9 - 1.05 = 0.85, below the trunk top at 1.1, so crown and
        // trunk overlap without a gap.
        m.Ball(Up(1.9f), {0.95f, 1.05f, 0.95f}, leaves);
        m.Ball(Up(2.6f) + glm::vec3(0.2f, 0.0f, -0.1f), {0.6f, 0.6f, 0.6f}, light);
        out.push_back({"tree", m.Take()});
    }
    {
        LowPoly m(12);
        // Reaches down to 0.45 - 0.5 = -0.05, so the rounded underside sinks a little into the
        // ground instead of touching it at a point.
        m.Ball(Up(0.45f), {0.7f, 0.5f, 0.6f}, leaves, 0.18f);
        m.Ball(glm::vec3(0.55f, 0.35f, -0.1f), {0.45f, 0.38f, 0.45f}, light, 0.18f);
        m.Ball(glm::vec3(-0.5f, 0.3f, 0.05f), {0.4f, 0.32f, 0.4f}, leaves, 0.18f);
        out.push_back({"bush", m.Take()});
    }
    {
        LowPoly m(13);
        m.Ball(Up(0.35f), {0.8f, 0.5f, 0.6f}, Hex("#9A9AA6"), 0.22f);
        m.Ball(glm::vec3(0.6f, 0.2f, -0.2f), {0.35f, 0.25f, 0.3f}, Hex("#B3B3BD"), 0.2f);
        out.push_back({"rock", m.Take()});
    }
    return out;
}

std::vector<BackgroundMesh> Desert() {
    const glm::vec4 cactus = Hex("#5E9E4F");
    std::vector<BackgroundMesh> out;
    {
        LowPoly m(21);
        m.Frustum(Origin, 0.28f, 0.24f, 2.4f, 6, cactus);
        // The ball has the radius of the trunk top and is centred on it, which rounds off the flat
        // end.
        m.Ball(Up(2.4f), {0.24f, 0.18f, 0.24f}, cactus, 0.05f);
        // The arm spans x from 0.17 to 0.67, so its inner end is buried in the trunk, whose radius
        // is about 0.26 here. The upright piece after it starts at the same height and hides the
        // outer part.
        m.Box(glm::vec3(0.42f, 0.9f, 0.0f), {0.5f, 0.2f, 0.22f}, cactus);
        m.Frustum(glm::vec3(0.6f, 0.9f, 0.0f), 0.14f, 0.12f, 0.8f, 5, Shade(cactus, 1.08f));
        m.Box(glm::vec3(-0.38f, 1.3f, 0.0f), {0.4f, 0.18f, 0.2f}, cactus);
        m.Frustum(glm::vec3(-0.55f, 1.3f, 0.0f), 0.12f, 0.1f, 0.6f, 5, Shade(cactus, 1.08f));
        out.push_back({"cactus", m.Take()});
    }
    {
        LowPoly m(22);
        const glm::vec4 rock = Hex("#C46A3C"), band = Hex("#D98A55"), top = Hex("#E4A76A");
        // Each layer starts at the height and radius where the one below ends, and all three share
        // 7 sides and a twist of 0.2. The corners meet, so the slope runs on without steps.
        m.Frustum(Origin, 2.0f, 1.75f, 0.7f, 7, rock, 0.2f);
        m.Frustum(Up(0.7f), 1.75f, 1.55f, 0.5f, 7, band, 0.2f);
        m.Frustum(Up(1.2f), 1.55f, 1.45f, 0.4f, 7, top, 0.2f);
        out.push_back({"mesa", m.Take()});
    }
    {
        LowPoly m(23);
        m.Ball(Up(0.25f), {0.6f, 0.35f, 0.5f}, Hex("#D9A066"), 0.2f);
        out.push_back({"boulder", m.Take()});
    }
    return out;
}

std::vector<BackgroundMesh> City() {
    const glm::vec4 magenta = Hex("#FF4FA3"), cyan = Hex("#3FE0FF"), window = Hex("#FFE66D"),
                    dark = Hex("#2A2F66");
    std::vector<BackgroundMesh> out;
    {
        LowPoly m(31);
        m.Box(Origin, {1.0f, 3.6f, 1.0f}, dark);
        // Lit window rows on the side that faces the camera.
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 3; ++col)
                m.Box(glm::vec3(-0.3f + 0.3f * static_cast<float>(col),
                                0.35f + 0.45f * static_cast<float>(row), -0.51f),
                      {0.16f, 0.22f, 0.02f}, (row + col) % 3 == 0 ? cyan : window);
        // Sits on the tower roof at 3.6 and ends at 3.9, where the mast starts.
        m.Box(Up(3.6f), {0.6f, 0.3f, 0.6f}, magenta);
        m.Frustum(Up(3.9f), 0.05f, 0.0f, 0.7f, 4, magenta);
        out.push_back({"tower", m.Take()});
    }
    {
        LowPoly m(32);
        m.Box(Origin, {1.6f, 1.4f, 1.4f}, Shade(dark, 1.1f));
        // The front wall is at z = -0.7 and the strip reaches from there to -0.72, far enough out
        // not to flicker against the wall.
        m.Box(glm::vec3(0.0f, 1.2f, -0.71f), {1.5f, 0.12f, 0.02f}, cyan);
        m.Box(glm::vec3(0.0f, 0.6f, -0.71f), {1.2f, 0.1f, 0.02f}, magenta);
        out.push_back({"block", m.Take()});
    }
    {
        LowPoly m(33);
        m.Frustum(Origin, 0.6f, 0.45f, 2.4f, 6, Shade(magenta, 0.55f), 0.3f);
        m.Frustum(Up(2.4f), 0.5f, 0.5f, 0.15f, 6, cyan, 0.3f);
        m.Frustum(Up(2.55f), 0.4f, 0.0f, 0.6f, 6, magenta, 0.3f);
        out.push_back({"spire", m.Take()});
    }
    return out;
}

std::vector<BackgroundMesh> MushroomWood() {
    std::vector<BackgroundMesh> out;
    // `cap` is the cap radius and also scales the stem width, cap thickness and spots; only the
    // stem height is given apart from it.
    auto mushroom = [&](const char* name, std::uint32_t seed, float height, float cap, glm::vec4 capColor) {
        LowPoly m(seed);
        m.Frustum(Origin, 0.22f * cap, 0.16f * cap, height, 6, Hex("#F4EBDD"));
        // Starts 0.1 below the stem top to hide the joint. With height 1.4 and cap 1, the
        // underside is at 1.3, the rim ends at 1.55 and the tip is at 2.0. The underside can be
        // seen past the stem, so it is closed.
        m.Frustum(Up(height - 0.1f), cap, cap * 0.75f, 0.25f * cap, 8, capColor, 0.0f, true);
        m.Frustum(Up(height + 0.25f * cap - 0.1f), cap * 0.75f, 0.0f, 0.45f * cap, 8, capColor);
        for (int i = 0; i < 4; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / 4.0f + 0.4f;
            // For cap 1 the spot centre is 0.55 from the axis, where the cone's radius is about
            // 0.5, so each spot is partly sunk into the cap.
            const glm::vec3 at(std::cos(a) * cap * 0.55f, height + 0.3f * cap,
                               std::sin(a) * cap * 0.55f - 0.05f);
            m.Ball(at, glm::vec3(0.12f * cap), glm::vec4(1.0f), 0.05f);
        }
        out.push_back({name, m.Take()});
    };
    mushroom("mushroom", 41, 1.4f, 1.0f, Hex("#E5484D"));
    mushroom("toadstool", 42, 0.8f, 0.6f, Hex("#C2378A"));
    {
        LowPoly m(43);
        const glm::vec4 fern = Hex("#5FA35A");
        for (int i = 0; i < 6; ++i) {
            // Spreads the six leaves from 21.6 to 158.4 degrees, which keeps them all above the
            // ground. The alternating z of the tips keeps neighbours out of one plane.
            const float a = glm::pi<float>() * (0.12f + 0.76f * static_cast<float>(i) / 5.0f);
            const glm::vec3 tip(std::cos(a) * 1.1f, 0.5f + std::sin(a) * 0.9f,
                                -0.1f * static_cast<float>(i % 2));
            m.Leaf(Origin, tip, 0.35f, Shade(fern, 0.9f + 0.04f * static_cast<float>(i)));
        }
        out.push_back({"fern", m.Take()});
    }
    return out;
}

std::vector<BackgroundMesh> Sea() {
    std::vector<BackgroundMesh> out;
    const glm::vec4 sand = Hex("#F2D49B"), grass = Hex("#3FAF5A"), trunk = Hex("#A0764E"),
                    frond = Hex("#3FA34D");
    {
        LowPoly m(51);
        // Starts below y = 0, so the base has no visible lower edge when water or ground lies at
        // that height.
        m.Frustum(Up(-0.3f), 2.2f, 1.7f, 0.6f, 8, sand, 0.1f);
        m.Frustum(Up(0.3f), 1.4f, 0.9f, 0.4f, 7, grass, 0.3f);
        out.push_back({"island", m.Take()});
    }
    {
        LowPoly m(52);
        glm::vec3 at = Origin;
        for (int i = 0; i < 5; ++i) {
            // Each piece is 0.58 tall but the next starts only 0.5 higher, which leaves 0.08 of
            // overlap to cover the bend.
            const glm::vec3 next = at + glm::vec3(0.05f, 0.5f, 0.0f);  // overlapping pieces, leaning
            m.Frustum(at, 0.16f - 0.015f * static_cast<float>(i), 0.15f - 0.015f * static_cast<float>(i),
                      0.58f, 5, Shade(trunk, i % 2 == 0 ? 1.0f : 0.88f), 0.2f * static_cast<float>(i));
            at = next;
        }
        // `at` is now (0.25, 2.5, 0), just inside the trunk top at 2.58, and serves as the root of
        // the fronds. Their tips hang 0.22 to 0.48 below it, and their depth is less than half
        // their reach because leaves are seen from the front.
        for (int i = 0; i < 6; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.0f;
            const glm::vec3 tip =
                at + glm::vec3(std::cos(a) * 1.2f, -0.35f + 0.15f * std::sin(a * 2.0f), std::sin(a) * 0.5f);
            m.Leaf(at, tip, 0.4f, Shade(frond, 0.9f + 0.05f * static_cast<float>(i % 3)));
        }
        m.Ball(at + glm::vec3(0.1f, -0.1f, -0.1f), glm::vec3(0.12f), Hex("#6B4A2E"), 0.05f);
        out.push_back({"palm", m.Take()});
    }
    {
        LowPoly m(53);
        const glm::vec4 red = Hex("#E5484D"), white = Hex("#F5F5F5");
        m.Frustum(Up(-0.2f), 0.5f, 0.45f, 0.4f, 8, red);
        m.Frustum(Up(0.2f), 0.45f, 0.32f, 0.35f, 8, white);
        m.Frustum(Up(0.55f), 0.32f, 0.2f, 0.35f, 8, red);
        m.Frustum(Up(0.9f), 0.06f, 0.06f, 0.4f, 4, Hex("#444444"));
        // Lumpiness 0 gives an even lamp. Its lowest point, 1.25, is inside the pole, which ends
        // at 1.3.
        m.Ball(Up(1.35f), glm::vec3(0.1f), Hex("#FFE66D"), 0.0f);
        out.push_back({"buoy", m.Take()});
    }
    return out;
}

std::vector<BackgroundMesh> Farm() {
    std::vector<BackgroundMesh> out;
    {
        LowPoly m(61);
        const glm::vec4 orange = Hex("#F28C28"), green = Hex("#4CAF50");
        // Upside-down cone: the root points into the ground, the top stands out of it.
        m.Frustum(Up(0.0f), 0.08f, 0.45f, 1.5f, 7, orange);
        for (int i = 0; i < 3; ++i)
            m.Leaf(Up(1.5f),
                   glm::vec3(-0.35f + 0.35f * static_cast<float>(i), 2.3f - 0.1f * static_cast<float>(i % 2),
                             -0.05f),
                   0.25f, green);
        out.push_back({"carrot", m.Take()});
    }
    {
        LowPoly m(62);
        const glm::vec4 straw = Hex("#F2C46B");
        // A round bale lying on its side, its axis along x so the camera sees the rolled straw.
        constexpr int Sides = 8;
        const float r = 0.7f, half = 0.8f;
        // Raising the axis by one radius makes the bale rest on y = 0.
        const glm::vec3 axis(0.0f, r, 0.0f);
        for (int i = 0; i < Sides; ++i) {
            const float a0 = glm::two_pi<float>() * static_cast<float>(i) / Sides;
            const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / Sides;
            const glm::vec3 p0(0.0f, r + std::sin(a0) * r, std::cos(a0) * r),
                p1(0.0f, r + std::sin(a1) * r, std::cos(a1) * r);
            const glm::vec3 left(-half, 0.0f, 0.0f), right(half, 0.0f, 0.0f);
            const glm::vec4 band = Shade(straw, 0.9f + 0.04f * static_cast<float>(i % 3));
            // Points from the axis through the middle of this side, so Outward can turn both wall
            // triangles the right way.
            const glm::vec3 away = (p0 + p1) * 0.5f - axis;
            m.Outward(p0 + left, p1 + left, p1 + right, band, away);
            m.Outward(p0 + left, p1 + right, p0 + right, band, away);
            m.Outward(axis + left, p0 + left, p1 + left, Shade(straw, 1.08f), glm::vec3(-1.0f, 0.0f, 0.0f));
            m.Outward(axis + right, p0 + right, p1 + right, Shade(straw, 1.08f), glm::vec3(1.0f, 0.0f, 0.0f));
        }
        // The twine round the middle.
        for (int i = 0; i < Sides; ++i) {
            const float a0 = glm::two_pi<float>() * static_cast<float>(i) / Sides;
            const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / Sides;
            // The twine lies 2 percent outside the straw so the two do not flicker. It must use
            // the same side count and angles: with other angles the straw's corners at 0.7 would
            // poke through the flat twine, whose middles are only about 0.66 from the axis.
            const float rr = r * 1.02f;
            const glm::vec3 p0(0.0f, r + std::sin(a0) * rr, std::cos(a0) * rr),
                p1(0.0f, r + std::sin(a1) * rr, std::cos(a1) * rr);
            const glm::vec3 w(0.06f, 0.0f, 0.0f);
            const glm::vec3 away = (p0 + p1) * 0.5f - axis;
            m.Outward(p0 - w, p1 - w, p1 + w, Hex("#C0392B"), away);
            m.Outward(p0 - w, p1 + w, p0 + w, Hex("#C0392B"), away);
        }
        out.push_back({"hay_bale", m.Take()});
    }
    {
        LowPoly m(63);
        const glm::vec4 wood = Hex("#8A5A36");
        for (int i = 0; i < 3; ++i)
            m.Box(glm::vec3(-1.0f + 1.0f * static_cast<float>(i), 0.0f, 0.0f), {0.16f, 1.0f, 0.16f}, wood);
        // The rails reach from z = -0.13 to -0.07 and the post fronts are at -0.08, so the rails
        // bite 0.01 into the posts and stand out 0.05 in front.
        m.Box(glm::vec3(0.0f, 0.3f, -0.1f), {2.2f, 0.14f, 0.06f}, Shade(wood, 1.12f));
        m.Box(glm::vec3(0.0f, 0.7f, -0.1f), {2.2f, 0.14f, 0.06f}, Shade(wood, 1.12f));
        out.push_back({"fence", m.Take()});
    }
    return out;
}

std::vector<BackgroundMesh> SnowPeaks() {
    std::vector<BackgroundMesh> out;
    const glm::vec4 pine = Hex("#2F6B4F"), snow = Hex("#F7FBFF"), rock = Hex("#7C8AA0"), ice = Hex("#9CC8EC");
    {
        LowPoly m(71);
        m.Frustum(Origin, 0.15f, 0.12f, 0.5f, 5, Hex("#6B4A2E"));
        // The three cones span 0.4 to 1.7, 1.1 to 2.2 and 1.8 to 2.6, so each hides the base of
        // the next one up. Their different twists keep the corners from lining up.
        m.Frustum(Up(0.4f), 0.9f, 0.0f, 1.3f, 7, pine);
        m.Frustum(Up(1.1f), 0.7f, 0.0f, 1.1f, 7, Shade(pine, 1.1f), 0.4f);
        m.Frustum(Up(1.8f), 0.45f, 0.0f, 0.8f, 7, snow, 0.8f);
        out.push_back({"pine", m.Take()});
    }
    {
        LowPoly m(72);
        m.Frustum(Origin, 2.0f, 0.75f, 2.2f, 6, rock, 0.3f);
        // Shares radius, side count and twist with the top of the rock, so the snow carries on its
        // edges.
        m.Frustum(Up(2.2f), 0.75f, 0.0f, 1.1f, 6, snow, 0.3f);
        out.push_back({"peak", m.Take()});
    }
    {
        LowPoly m(73);
        m.Box(Origin, {0.9f, 0.8f, 0.8f}, ice, 0.3f);
        m.Box(glm::vec3(0.6f, 0.0f, -0.3f), {0.6f, 0.5f, 0.5f}, Shade(ice, 1.1f), -0.4f);
        m.Box(glm::vec3(0.2f, 0.8f, 0.0f), {0.5f, 0.45f, 0.5f}, Shade(ice, 1.2f), 0.7f);
        out.push_back({"ice_block", m.Take()});
    }
    return out;
}

}  // namespace

// Values without a case of their own, including ones outside the enumeration, get the meadow, so
// the result is never empty. Each call builds new meshes from local state only.
std::vector<BackgroundMesh> MakeBackgroundMeshes(LevelGimmick::Gimmick gimmick) {
    switch (gimmick) {
        case G::Zoom:
            return Desert();
        case G::Fast:
            return City();
        case G::Small:
            return MushroomWood();
        case G::Roll:
            return Sea();
        case G::Rabbit:
            return Farm();
        case G::Narrow:
            return SnowPeaks();
        case G::Basic:
        default:
            return Meadow();
    }
}

}  // namespace brindle::art
