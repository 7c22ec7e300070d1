/*
 * Builds the game's pictures and meshes in memory and checks them by their raw data: RGBA bytes,
 * sheet regions, vertex positions, normals and colours. Most tests read one set shared through
 * Set(), which is made on first use and never changed afterwards; the tests about repeatability
 * and the random generator build a second one of their own. Canvas and Hex are tested by
 * themselves on small inputs. The last test loads an ArtLibrary into a NullRenderer, so uploads,
 * lookups and release are checked by counts and handles with nothing drawn on a screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "art/art_library.h"
#include "art/gimmick_pictures.h"
#include "art/image.h"
#include "art/item_button_pictures.h"
#include "art/palette.h"
#include "art/shapes.h"
#include "art/sprites.h"
#include "art/ui_pictures.h"
#include "engine/random/random.h"
#include "engine/render/null_renderer.h"
#include "presentation/background_object_dictionary.h"
#include "tests/support/log_expectation.h"

namespace brindle::art {
namespace {

using G = LevelGimmick::Gimmick;

// Built once: every test reads the same set.
const ArtSet& Set() {
    // A function-local static is built at the first call, so a run filtered to the Canvas or Hex
    // tests does not pay for the art. It lives until the process ends, which keeps pointers into
    // it valid.
    static const ArtSet set = ArtSet::Build();
    return set;
}

// Hashes byte by byte: xor the byte in, then multiply modulo 2^64, so the order of the bytes
// counts as well as their values. The pinned value below rests on exactly this start value and
// multiplier; changing either moves the pin although the picture is the same.
std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// Pixels are stored row by row with four bytes each, alpha last. At width 64, the pixel x = 2, y =
// 1 has its alpha at (1 * 64 + 2) * 4 + 3 = 267. Nothing checks the range, so x and y must lie
// inside the texture.
std::uint8_t Alpha(const render::TextureDesc& t, int x, int y) {
    return t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4 + 3];
}

// A texture with a label for failure messages. The pointer is borrowed from Set(), which outlives
// every test.
struct Named {
    std::string name;
    const render::TextureDesc* texture;
};

// Lists each sheet and then three pictures per world. The value of the gimmick is used directly as
// the array index, so the enumeration has to run from 0 without gaps and in the order the arrays
// are filled.
std::vector<Named> AllTextures() {
    std::vector<Named> all;
    for (const SpriteSheet& sheet : Set().sheets) all.push_back({sheet.name, &sheet.texture});
    for (G gimmick : AllGimmicks) {
        const auto i = static_cast<std::size_t>(gimmick);
        all.push_back({"plain " + std::string(LevelGimmick::Name(gimmick)), &Set().plains[i]});
        all.push_back({"high-contrast plain " + std::string(LevelGimmick::Name(gimmick)),
                       &Set().highContrastPlains[i]});
        all.push_back({"portal " + std::string(LevelGimmick::Name(gimmick)), &Set().portals[i]});
    }
    return all;
}

// Compares a second build with the shared one, which catches anything that depends on leftover
// state, such as a generator that is not reseeded or memory that is not initialised.
TEST(ArtSet, BuildsTheSameBytesTwice) {
    const ArtSet again = ArtSet::Build();
    for (int s = 0; s < SheetCount; ++s) {
        EXPECT_EQ(again.sheets[s].texture.pixels, Set().sheets[s].texture.pixels) << Set().sheets[s].name;
        ASSERT_EQ(again.sheets[s].regions.size(), Set().sheets[s].regions.size());
    }
    // The 7 is the number of worlds and must follow the arrays of ArtSet; the library test below
    // counts on the same number.
    for (std::size_t g = 0; g < 7; ++g) {
        EXPECT_EQ(again.plains[g].pixels, Set().plains[g].pixels) << g;
        EXPECT_EQ(again.highContrastPlains[g].pixels, Set().highContrastPlains[g].pixels) << g;
        EXPECT_EQ(again.portals[g].pixels, Set().portals[g].pixels) << g;
        // Sizes are asserted, not just expected, because the loops below index both lists with one
        // counter and would read past the end of the shorter one.
        ASSERT_EQ(again.backgroundMeshes[g].size(), Set().backgroundMeshes[g].size());
        for (std::size_t m = 0; m < again.backgroundMeshes[g].size(); ++m) {
            const auto& a = again.backgroundMeshes[g][m].mesh.vertices;
            const auto& b = Set().backgroundMeshes[g][m].mesh.vertices;
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t v = 0; v < a.size(); ++v) ASSERT_EQ(a[v].position, b[v].position);
        }
    }
}

// Pinned so a change of the drawing code, the noise or the byte conversion shows up; update the
// value only together with a deliberate change of the look (or a new compiler or maths library).
TEST(ArtSet, ItemSheetBytesArePinned) {
    // When this fails, the message prints both numbers; the computed one is the value to pin after
    // a deliberate change.
    EXPECT_EQ(Fnv1a(Set().Of(Sheet::Items).texture.pixels), 13727393570961294943ull);
}

// Stages are generated from the one process-wide generator; art built in between must not shift it.
TEST(ArtSet, LeavesTheGamesGeneratorAlone) {
    // Takes the first number after seeding as the reference, then seeds again and builds the art
    // before drawing. A single draw inside Build would move the sequence on by one, and the second
    // number would then be the next in line.
    random::Random::InitState(1234);
    const int32_t undisturbed = random::Random::RangeInt(0, 1 << 30);
    random::Random::InitState(1234);
    // Calls Build directly, since Set() may already have been filled by an earlier test and would
    // then do no work between the seed and the draw.
    const ArtSet set = ArtSet::Build();
    EXPECT_EQ(random::Random::RangeInt(0, 1 << 30), undisturbed);
}

// Guards against pictures that came out blank or nearly flat: a valid texture must show at least
// 16 different RGBA values among the sampled pixels.
TEST(ArtSet, EveryTextureIsValidAndNotUniform) {
    for (const Named& t : AllTextures()) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(t.texture->IsValid());
        std::set<std::uint32_t> colours;
        // Steps 28 bytes, that is every seventh pixel, and stops once 64 colours are found. A 64
        // by 64 picture has 16384 bytes, so at most 586 pixels are looked at.
        for (std::size_t i = 0; i + 3 < t.texture->pixels.size() && colours.size() < 64; i += 4 * 7) {
            const auto* p = &t.texture->pixels[i];
            // The first byte is widened to unsigned before the shift: as a plain int, a value of
            // 128 or more shifted by 24 would run into the sign bit.
            colours.insert(static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
        }
        EXPECT_GE(colours.size(), 16u);
    }
}

// Each listed region must have four fully transparent corners and a fair number of
// half-transparent pixels. A picture that fills its rectangle, or spills over from a neighbour on
// the sheet, fails at the corners; one drawn with hard edges fails the count.
TEST(ArtSet, RoundPicturesAreClearAtTheirCornersAndSoftAtTheirEdges) {
    struct Case {
        Sheet sheet;
        std::string region;
    };
    std::vector<Case> cases = {{Sheet::Items, regions::Star},
                               {Sheet::Items, regions::Gem},
                               {Sheet::Items, regions::Shadow},
                               {Sheet::Items, regions::Carrot},
                               {Sheet::Ui, regions::Iris},
                               {Sheet::Ui, regions::StarMark},
                               {Sheet::Ui, regions::Panel},
                               {Sheet::Ui, regions::Button},
                               {Sheet::Markers, regions::TurnLeft},
                               {Sheet::Markers, regions::Jump},
                               {Sheet::Costumes, regions::TurtleBack},
                               {Sheet::StageButtons, "button_locked"},
                               {Sheet::ItemButtons, regions::TurtleItem},
                               {Sheet::ItemButtons, regions::TurtleVideo},
                               {Sheet::ItemButtons, regions::SkipStage}};
    for (int f = 0; f < regions::RunFrames; ++f)
        cases.push_back({Sheet::Runner, regions::RunnerFrame(true, f)});
    for (int f = 0; f < regions::SmokeFrames; ++f) cases.push_back({Sheet::Smoke, regions::SmokeFrame(f)});
    for (G gimmick : AllGimmicks)
        cases.push_back({Sheet::StageButtons, "button_" + std::string(LevelGimmick::Name(gimmick))});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        const SpriteSheet& sheet = Set().Of(c.sheet);
        const SpriteRegion* r = sheet.Find(c.region);
        // Stops the test on an unknown region name, because the pointer is read on the next line.
        ASSERT_NE(r, nullptr);
        // The last pixel inside the region, hence the minus 1: a region at x = 128 that is 64 wide
        // ends at 191, and 192 would already belong to whatever lies beside it.
        const int x1 = r->x + r->width - 1, y1 = r->y + r->height - 1;
        EXPECT_EQ(Alpha(sheet.texture, r->x, r->y), 0);
        EXPECT_EQ(Alpha(sheet.texture, x1, r->y), 0);
        EXPECT_EQ(Alpha(sheet.texture, r->x, y1), 0);
        EXPECT_EQ(Alpha(sheet.texture, x1, y1), 0);
        int partial = 0;
        for (int y = r->y; y <= y1; ++y)
            for (int x = r->x; x <= x1; ++x) {
                const std::uint8_t a = Alpha(sheet.texture, x, y);
                partial += a > 0 && a < 255 ? 1 : 0;
            }
        // The bound grows with the size of the region: one that is 128 wide needs more than 64
        // pixels with an alpha between 1 and 254. A hard-edged shape has none.
        EXPECT_GT(partial, r->width / 2) << "edges are not anti-aliased";
    }
    // Portals are textures of their own, not regions of a sheet, so the corners of the whole image
    // are read. The centre must be opaque, so an empty picture cannot pass.
    for (G gimmick : AllGimmicks) {
        const render::TextureDesc& portal = Set().portals[static_cast<std::size_t>(gimmick)];
        EXPECT_EQ(Alpha(portal, 0, 0), 0);
        EXPECT_EQ(Alpha(portal, portal.width - 1, portal.height - 1), 0);
        EXPECT_EQ(Alpha(portal, portal.width / 2, portal.height / 2), 255);
    }
}

// Reads every pixel of each normal ground: alpha must be full, the left and right edges must join
// when the texture repeats, and the average colour must stay near the world's palette.
TEST(ArtSet, GroundTexturesAreOpaqueTileAndCarryTheirWorldsColours) {
    for (G gimmick : AllGimmicks) {
        SCOPED_TRACE(std::string(LevelGimmick::Name(gimmick)));
        const render::TextureDesc& t = Set().plains[static_cast<std::size_t>(gimmick)];
        EXPECT_EQ(t.wrap, render::TextureWrap::Repeat);
        auto at = [&](int x, int y, int k) {
            return static_cast<float>(t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4 + k]) / 255.0f;
        };
        glm::vec3 mean(0.0f);
        float seam = 0.0f, inside = 0.0f;
        for (int y = 0; y < t.height; ++y) {
            for (int x = 0; x < t.width; ++x) {
                // Comparing floats exactly is sound here, as 255 / 255.0f is exactly 1 and any
                // lower byte gives less.
                ASSERT_EQ(at(x, y, 3), 1.0f);
                for (int k = 0; k < 3; ++k) mean[k] += at(x, y, k);
            }
            // Across the wrap the step should be no larger than between neighbouring columns.
            for (int k = 0; k < 3; ++k) {
                // Adds up the colour step from the last column back to the first, and beside it
                // the step between two neighbouring columns in the middle as a measure of the
                // ordinary grain. The limit is twice that plus 1, so a nearly flat ground with
                // almost no grain still has some room.
                seam += std::abs(at(t.width - 1, y, k) - at(0, y, k));
                inside += std::abs(at(t.width / 2, y, k) - at(t.width / 2 + 1, y, k));
            }
        }
        EXPECT_LT(seam, inside * 2.0f + 1.0f);
        mean /= static_cast<float>(t.width * t.height);
        const GimmickPalette pal = PaletteOf(gimmick);
        // The pattern is expected to average out halfway between the two ground colours. The
        // tolerance of 0.1 is about 25 steps of a byte, enough for grain and shading but not for
        // another world's colour.
        const glm::vec3 expected = glm::vec3(pal.ground + pal.groundAlt) * 0.5f;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(mean[k], expected[k], 0.1f) << k;
    }
}

// The high-contrast ground against its track and rabbit tiles, pixel by pixel: the darkest and the
// lightest pixel of the picture stand 7 : 1 or more from both tile colours, taken as lit tops show
// them (about 0.95 of the colour). The window test measures the drawn frame; this one finds a
// pattern or grain that lifts a part of the ground too near the tiles.
TEST(ArtSet, HighContrastGroundsStandSevenToOneFromTheirTiles) {
    for (G gimmick : AllGimmicks) {
        SCOPED_TRACE(std::string(LevelGimmick::Name(gimmick)));
        const GimmickPalette pal = HighContrastPaletteOf(gimmick);
        const render::TextureDesc& t = Set().highContrastPlains[static_cast<std::size_t>(gimmick)];
        // Both start at the far end of the range, so the first pixel replaces them and no special
        // case is needed.
        float darkest = 1.0f, lightest = 0.0f;
        for (std::size_t p = 0; p + 3 < t.pixels.size(); p += 4) {
            const glm::vec4 c(t.pixels[p] / 255.0f, t.pixels[p + 1] / 255.0f, t.pixels[p + 2] / 255.0f, 1.0f);
            const float l = RelativeLuminance(c);
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
        for (glm::vec4 tile : {pal.track, pal.rabbit}) {
            const float lit = RelativeLuminance(glm::vec4(glm::vec3(tile) * 0.95f, 1.0f));
            // Only the ground pixel nearest to the tile matters: the lightest one if the tile is
            // lighter than the whole ground, else the darkest. A tile at 0.5 over a ground that
            // reaches 0.02 gives 0.55 / 0.07, about 7.9, and passes. A tile at 0.3 inside a ground
            // from 0.1 to 0.4 gives 0.15 / 0.35, below 1, and fails as it should.
            const float worst =
                lit > lightest ? (lit + 0.05f) / (lightest + 0.05f) : (darkest + 0.05f) / (lit + 0.05f);
            EXPECT_GE(worst, 7.0f) << "tile luminance " << lit << ", ground " << darkest << " to "
                                   << lightest;
        }
        // The marks stand out from the tiles they are drawn on.
        EXPECT_GE(ContrastRatio(MarkColorOn(pal.track), pal.track), 7.0f);
        // The mark on the rabbit tile is held to 4.5 : 1, a lower bound than the 7 : 1 asked on
        // the track.
        EXPECT_GE(ContrastRatio(MarkColorOn(pal.rabbit), pal.rabbit), 4.5f);
    }
}

// Filling with opaque white leaves each pixel's coverage in its alpha, so the sum is the area in
// pixels. The radius is a fraction of the image: 0.3 * 64 = 19.2 pixels, an area of about 1158,
// and the sum may be off by about 12.
TEST(Canvas, CoverageOfADiscMatchesItsArea) {
    Image image(64, 64);
    Canvas canvas(image);
    canvas.Fill(Circle{{0.5f, 0.5f}, 0.3f}, glm::vec4(1.0f));
    float covered = 0.0f;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) covered += image.Get(x, y).a;
    const float expected = 3.1415927f * (0.3f * 64.0f) * (0.3f * 64.0f);
    EXPECT_NEAR(covered, expected, expected * 0.01f);
}

// Six hex digits are accepted in either case and with or without the leading #; D2 is 210 and 3F
// is 63. A wrong length, a digit outside the range or a null pointer gives opaque magenta, a
// colour that stands out on screen.
TEST(Hex, ParsesColoursAndFlagsMalformedText) {
    struct Case {
        const char* text;
        glm::vec4 expected;
    };
    const glm::vec4 magenta(1.0f, 0.0f, 1.0f, 1.0f);
    const Case cases[] = {{"#FFD23F", {1.0f, 210.0f / 255.0f, 63.0f / 255.0f, 1.0f}},
                          {"4ce0d2", {76.0f / 255.0f, 224.0f / 255.0f, 210.0f / 255.0f, 1.0f}},
                          {"#FFD2", magenta},
                          {"#FFD23F00", magenta},
                          {"#GGGGGG", magenta},
                          {nullptr, magenta}};
    for (const Case& c : cases) EXPECT_EQ(Hex(c.text), c.expected) << (c.text ? c.text : "null");
}

TEST(BackgroundMeshes, EachWorldHasTwoToFourStandingColouredKinds) {
    for (G gimmick : AllGimmicks) {
        const auto& meshes = Set().backgroundMeshes[static_cast<std::size_t>(gimmick)];
        SCOPED_TRACE(std::string(LevelGimmick::Name(gimmick)));
        EXPECT_GE(meshes.size(), 2u);
        EXPECT_LE(meshes.size(), 4u);
        for (const BackgroundMesh& m : meshes) {
            SCOPED_TRACE(m.name);
            std::string error;
            ASSERT_TRUE(m.mesh.Validate(&error)) << error;
            ASSERT_FALSE(m.mesh.indices.empty());
            glm::vec3 lo(1e9f), hi(-1e9f), centre(0.0f);
            std::set<std::uint32_t> colours;
            for (const render::Vertex& v : m.mesh.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
                centre += v.position;
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
                // Colours are cut to whole bytes before they are counted, so tiny float
                // differences between vertices do not pass for separate facet colours.
                colours.insert(static_cast<std::uint32_t>(v.color.r * 255.0f) << 16 |
                               static_cast<std::uint32_t>(v.color.g * 255.0f) << 8 |
                               static_cast<std::uint32_t>(v.color.b * 255.0f));
            }
            // This is the mean of the vertices, not the centre of volume, so parts with many
            // vertices pull it towards them. The winding check below needs only a rough middle.
            centre /= static_cast<float>(m.mesh.vertices.size());
            // The foot may sink up to 0.35 below the ground or float 0.05 above it, so the object
            // neither hovers nor disappears. Its height must lie between 0.5 and 6.
            EXPECT_GE(lo.y, -0.35f);
            EXPECT_LE(lo.y, 0.05f);
            EXPECT_GT(hi.y - lo.y, 0.5f);
            EXPECT_LT(hi.y - lo.y, 6.0f);
            EXPECT_GE(colours.size(), 2u) << "flat shading needs facet colours";
            // Wound outwards: most of the surface faces away from the middle of the mesh, unless the
            // mesh is a card of leaves that all face the camera.
            float outward = 0.0f, total = 0.0f;
            bool card = true;
            for (std::size_t i = 0; i + 2 < m.mesh.indices.size(); i += 3) {
                const glm::vec3 a = m.mesh.vertices[m.mesh.indices[i]].position;
                const glm::vec3 b = m.mesh.vertices[m.mesh.indices[i + 1]].position;
                const glm::vec3 c = m.mesh.vertices[m.mesh.indices[i + 2]].position;
                // The length of the cross product is twice the triangle's area. The factor does
                // not matter, as the outward share and the total are measured the same way.
                const glm::vec3 n = glm::cross(b - a, c - a);
                const float area = glm::length(n);
                total += area;
                // Stays true only while no triangle has a normal pointing towards +z. One that
                // does makes the mesh a solid, which must pass the winding check.
                card = card && n.z <= 0.0f;
                if (glm::dot(n, (a + b + c) / 3.0f - centre) > 0.0f) outward += area;
            }
            if (!card) {
                // Asks for 60 percent of the area and not all of it, since hollows and separate
                // parts can have well-wound faces that point back at the middle. A mesh wound
                // inside out falls far below that.
                EXPECT_GT(outward, total * 0.6f);
            }
        }
    }
}

// Follows one library from Load to Release. The renderer starts empty, so its counts show exactly
// what the library uploaded and whether all of it was given back.
TEST(ArtLibrary, UploadsEverythingAndFillsTheArtTables) {
    render::NullRenderer renderer;
    ArtLibrary library;
    ASSERT_TRUE(library.Load(renderer));
    // The sheets, and for each world its ground, its high-contrast ground and its portal.
    EXPECT_EQ(renderer.TextureCount(), static_cast<std::size_t>(SheetCount + 3 * 7));
    const auto data = BackgroundObjectDictionary::DataFrom(library);
    ASSERT_EQ(data.size(), 7u);
    std::set<std::uint32_t> plains;
    for (const auto& entry : data) {
        EXPECT_GE(entry.objectList.size(), 2u);
        for (const MeshMaterialPair& pair : entry.objectList) {
            EXPECT_TRUE(pair.mesh.IsValid());
            EXPECT_EQ(pair.material, library.BackgroundMaterial());
        }
        EXPECT_TRUE(entry.portalSprite.texture.IsValid());
        EXPECT_TRUE(entry.buttonSprite.texture.IsValid());
        plains.insert(entry.plainSprite.texture.index);
        plains.insert(entry.highContrastPlainSprite.texture.index);
    }
    // Normal and high-contrast grounds go into one set of texture indices, so 7 + 7 = 14 entries
    // mean that no two worlds or variants share a texture.
    EXPECT_EQ(plains.size(), 14u);

    // Values outside the enumeration answer the Basic art.
    const auto outside = static_cast<G>(9);
    EXPECT_EQ(library.PlainTexture(outside), library.PlainTexture(G::Basic));
    EXPECT_EQ(library.ButtonSprite(outside).uvRect, library.ButtonSprite(G::Basic).uvRect);
    // Shows that the button lookup does tell worlds apart; without it, the equalities above would
    // also hold for a library that gave Basic for everything.
    EXPECT_NE(library.ButtonSprite(G::Fast).uvRect, library.ButtonSprite(G::Basic).uvRect);

    const SpriteRef star = library.Sprite(Sheet::Items, regions::Star);
    EXPECT_TRUE(star.IsValid());
    EXPECT_EQ(star.uvRect, glm::vec4(0.0f, 0.0f, 0.5f, 0.5f));
    // Has to be declared before the lookup below, so that it is already in place when the error is
    // logged.
    test_support::ExpectLog missing(core::LogLevel::Error, "no region \"no such picture\"");
    EXPECT_FALSE(library.Sprite(Sheet::Items, "no such picture").IsValid());
    EXPECT_TRUE(library.LockedButtonSprite().IsValid());
    const render::MaterialDesc* rabbit = renderer.FindMaterial(library.RabbitTileMaterial());
    ASSERT_NE(rabbit, nullptr);
    const render::PropertyValue* tint = rabbit->Find(render::properties::Color());
    ASSERT_NE(tint, nullptr);
    const glm::vec4 shown = tint->value * palette::TileTop();  // cream vertices times the tint
    EXPECT_NEAR(shown.r, palette::RabbitTile().r, 1e-5f);
    EXPECT_NEAR(shown.g, palette::RabbitTile().g, 1e-5f);

    library.Release();
    EXPECT_EQ(renderer.TextureCount(), 0u);
    EXPECT_EQ(renderer.MeshCount(), 0u);
}

}  // namespace
}  // namespace brindle::art
