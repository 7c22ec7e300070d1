// brindle-art-preview --out DIR: writes every generated texture, and a shaded picture of every
// background and tile mesh, as PNG files for looking at the art without starting the game.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "art/art_library.h"
#include "art/palette.h"
#include "cli/command_line.h"
#include "engine/context/context.h"
#include "presentation/tiles/tile_mesh_shapes.h"

namespace {

using namespace brindle;

// Expects tightly packed rows of four bytes a pixel, so the stride is width times 4. A failure is
// reported here and returned, which lets the caller go on with the other pictures.
bool WritePng(const std::filesystem::path& path, const render::TextureDesc& texture) {
    if (stbi_write_png(path.c_str(), texture.width, texture.height, 4, texture.pixels.data(),
                       texture.width * 4) == 0) {
        std::fprintf(stderr, "brindle-art-preview: could not write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The picture laid over a flat backdrop, so white and soft pictures can be seen.
render::TextureDesc OnBackdrop(const render::TextureDesc& texture, glm::vec3 backdrop) {
    render::TextureDesc out = texture;
    // Testing i + 3 keeps the loop from reading past the end when the last pixel is incomplete.
    for (std::size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
        const float a = static_cast<float>(out.pixels[i + 3]) / 255.0f;
        for (int k = 0; k < 3; ++k) {
            const float c = static_cast<float>(out.pixels[i + k]) / 255.0f;
            // Plain alpha blending, rounded to the nearest byte. A white channel at alpha 128 over
            // 0.45 gives 0.502 + 0.45 * 0.498 = 0.726, stored as 185.
            out.pixels[i + k] =
                static_cast<std::uint8_t>(std::lround((c * a + backdrop[k] * (1.0f - a)) * 255.0f));
        }
        // The backdrop is already mixed in, so the result has to be opaque or a viewer would blend
        // it again.
        out.pixels[i + 3] = 255;
    }
    return out;
}

// A small z-buffered rasteriser: the meshes seen from the camera's side (-z), tilted down a little,
// lit like the game's lit shader, side by side in cells of `cell` pixels.
render::TextureDesc Shoot(const std::vector<const render::MeshData*>& meshes, int cell, float tiltDegrees) {
    // An empty list still gets one cell, so the picture never has zero width.
    const int width = cell * static_cast<int>(std::max<std::size_t>(meshes.size(), 1));
    render::TextureDesc out;
    out.width = width;
    out.height = cell;
    out.pixels.assign(static_cast<std::size_t>(width) * cell * 4, 0);
    // Starts farther away than the meshes are expected to reach. Smaller z is nearer, because the
    // viewer stands on the -z side.
    std::vector<float> depth(static_cast<std::size_t>(width) * cell, 1e9f);
    const float tilt = tiltDegrees * 3.1415927f / 180.0f;
    // Negated so that it points towards the light; a normal facing the light then has a positive
    // dot product. It is used with untilted normals, so the tilt changes the view but not the
    // shading.
    const glm::vec3 light = -glm::normalize(glm::vec3(0.35f, -0.6f, 0.7f));
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const render::MeshData& mesh = *meshes[m];
        // Turns a point about the x axis. At -15 degrees the point (0, 0, 1) moves to about y
        // 0.26, z 0.97, so parts farther away rise in the picture; a positive tilt lowers them.
        auto view = [&](glm::vec3 p) {
            return glm::vec3(p.x, p.y * std::cos(tilt) - p.z * std::sin(tilt),
                             p.y * std::sin(tilt) + p.z * std::cos(tilt));
        };
        // The bounds start inside out, so the first vertex replaces both.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const render::Vertex& v : mesh.vertices) {
            const glm::vec3 p = view(v.position);
            lo = glm::min(lo, glm::vec2(p));
            hi = glm::max(hi, glm::vec2(p));
        }
        // The longer side sets the scale for both axes, which keeps the proportions. The factor
        // 1.1 leaves a margin, and the small addend prevents a division by zero when all points
        // coincide in the view. Each mesh is fitted on its own, so sizes cannot be compared
        // between cells.
        const float extent = std::max(hi.x - lo.x, hi.y - lo.y) * 1.1f + 1e-3f;
        const glm::vec2 mid = (lo + hi) * 0.5f;
        // Centres the mesh in cell m: with cells of 256 pixels the middle of mesh 1 lands at x =
        // 256 * 1.5 = 384. The y axis is flipped because picture rows run downwards, while z stays
        // in view units for the depth test.
        auto toPixel = [&](glm::vec3 p) {
            const glm::vec3 q = view(p);
            return glm::vec3(
                (q.x - mid.x) / extent * static_cast<float>(cell) +
                    static_cast<float>(cell) * (static_cast<float>(m) + 0.5f),
                (mid.y - q.y) / extent * static_cast<float>(cell) + static_cast<float>(cell) * 0.5f, q.z);
        };
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const render::Vertex* v[3] = {&mesh.vertices[mesh.indices[i]],
                                          &mesh.vertices[mesh.indices[i + 1]],
                                          &mesh.vertices[mesh.indices[i + 2]]};
            const glm::vec3 a = toPixel(v[0]->position), b = toPixel(v[1]->position),
                            c = toPixel(v[2]->position);
            // Twice the signed area. The sign is kept because the weights below are divided by it,
            // so triangles of either winding are drawn.
            const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            // A triangle seen edge-on has almost no area and would make those divisions blow up.
            if (std::abs(area) < 1e-6f) continue;
            // Only the bounding box is scanned, clipped to the picture so the depth and pixel
            // indices stay in range.
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
            const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
            const int y1 = std::min(cell - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    // Barycentric weights at the pixel's centre; a negative one means the centre
                    // lies outside. For a = (0, 0), b = (10, 0), c = (0, 10) and pixel (2, 2),
                    // area is 100 and the weights are 0.5, 0.25 and 0.25.
                    const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                    const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                    const float w2 = 1.0f - w0 - w1;
                    if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                    const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                    float& d = depth[static_cast<std::size_t>(y) * width + x];
                    // At equal depth the triangle drawn first stays.
                    if (z >= d) continue;
                    d = z;
                    // A blend of unit normals is shorter than one, so it is normalised again
                    // before lighting.
                    const glm::vec3 n =
                        glm::normalize(w0 * v[0]->normal + w1 * v[1]->normal + w2 * v[2]->normal);
                    const glm::vec4 col = w0 * v[0]->color + w1 * v[1]->color + w2 * v[2]->color;
                    // Maps the dot product from -1..1 to 0..1, so light wraps around the edges. A
                    // surface side-on to the light has facing 0.5 and shade 0.55 + 0.25 = 0.8; one
                    // turned fully away keeps 0.55.
                    const float facing = glm::dot(n, light) * 0.5f + 0.5f;
                    const float shade = std::min(0.55f + facing * facing, 1.0f);
                    std::uint8_t* p = &out.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                    p[0] = static_cast<std::uint8_t>(std::clamp(col.r * shade, 0.0f, 1.0f) * 255.0f);
                    p[1] = static_cast<std::uint8_t>(std::clamp(col.g * shade, 0.0f, 1.0f) * 255.0f);
                    p[2] = static_cast<std::uint8_t>(std::clamp(col.b * shade, 0.0f, 1.0f) * 255.0f);
                    p[3] = 255;
                }
            }
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // The stage tables and stores live in the session of an engine context.
    brindle::engine::Context context;
    CLI::App app{"Writes Brindle's generated art as PNG files.", "brindle-art-preview"};
    brindle::cli::Prepare(app);
    std::string outDir;
    app.add_option("--out", outDir, "folder for the PNG files (created when missing)")
        ->required()
        ->type_name("DIR");
    if (const auto outcome = brindle::cli::Parse(app, argc, argv); !outcome.proceed)
        return brindle::cli::Report(outcome);

    std::error_code error;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(outDir, error);
    if (error) {
        std::fprintf(stderr, "brindle-art-preview: cannot create %s: %s\n", outDir.c_str(),
                     error.message().c_str());
        return 1;
    }
    const std::filesystem::path dir(outDir);
    const art::ArtSet set = art::ArtSet::Build();
    // Gathers the result of each write with &=, so one failed picture does not stop the rest but
    // still makes the exit code 1.
    bool ok = true;
    for (const art::SpriteSheet& sheet : set.sheets) {
        ok &= WritePng(dir / (sheet.name + ".png"), sheet.texture);
        ok &= WritePng(dir / (sheet.name + "_on_backdrop.png"),
                       OnBackdrop(sheet.texture, {0.45f, 0.45f, 0.55f}));
    }
    for (LevelGimmick::Gimmick gimmick : art::AllGimmicks) {
        // The enum value is the index into the set's arrays, which therefore have to follow the
        // enum's order.
        const auto i = static_cast<std::size_t>(gimmick);
        const std::string name(LevelGimmick::Name(gimmick));
        ok &= WritePng(dir / ("plain_" + name + ".png"), set.plains[i]);
        ok &= WritePng(dir / ("plain_high_contrast_" + name + ".png"), set.highContrastPlains[i]);
        ok &= WritePng(dir / ("portal_" + name + ".png"), set.portals[i]);
        std::vector<const render::MeshData*> meshes;
        // These pointers reach into the set, which outlives the Shoot call.
        for (const art::BackgroundMesh& mesh : set.backgroundMeshes[i]) meshes.push_back(&mesh.mesh);
        ok &= WritePng(dir / ("objects_" + name + ".png"), Shoot(meshes, 256, -15.0f));
    }

    const TileMeshParameters p;
    const float tip = p.TipRadius();
    const glm::vec4 top = art::palette::TileTop(), side = art::palette::TileSide();
    // A plain box and five slabs that differ only in their four corner radii, all in one row of
    // the picture.
    const std::vector<render::MeshData> tiles = {
        tile_mesh::Box(1.0f, 1.0f, 0.1f, top, side),
        tile_mesh::RoundedSlab(p, {tip, tip, tip, p.turnRadius}, top, side),
        tile_mesh::RoundedSlab(p, {tip, tip, p.turnRadius, tip}, top, side),
        tile_mesh::RoundedSlab(p, {p.jumpRadius, p.jumpRadius, tip, tip}, top, side),
        tile_mesh::RoundedSlab(p, {tip, tip, p.jumpRadius, p.jumpRadius}, top, side),
        tile_mesh::RoundedSlab(p, {p.jumpRadius, p.jumpRadius, p.jumpRadius, p.jumpRadius}, top, side),
    };
    // Taken once the tile list is complete; a growing vector could move its meshes and leave the
    // pointers dangling.
    std::vector<const render::MeshData*> tilePointers;
    for (const render::MeshData& mesh : tiles) tilePointers.push_back(&mesh);
    ok &= WritePng(dir / "tile_meshes.png", Shoot(tilePointers, 160, 35.0f));
    std::printf("brindle-art-preview: wrote the art to %s\n", outDir.c_str());
    return ok ? 0 : 1;
}
