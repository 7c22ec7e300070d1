/*
 * Draws the ground textures, portal swirls and stage buttons of the gimmicks from code, with the
 * colours taken from a GimmickPalette. The two textures are worked out pixel by pixel on an Image,
 * from position and noise or angle, and then turned into a TextureDesc. The buttons are layered
 * from shapes on Canvas cells that a SheetBuilder hands out, frame first and icon on top. A
 * gimmick value without a case of its own is drawn as Basic.
 */
#include "art/gimmick_pictures.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "art/noise.h"
#include "art/palette.h"

// Sections: [plain] [portal] [buttons]

namespace brindle::art {

namespace {

using G = LevelGimmick::Gimmick;

// The edges may be given in falling order, which turns the ramp round: Smoothstep(0.3, 0.22, 0.26)
// has t = -0.04 / -0.08 = 0.5 and gives 0.5, while 0.22 and below give 1. Equal edges would divide
// by zero.
float Smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Coverage of a line pattern: 1 on the line, fading over about one pixel.
float LineCoverage(float distancePixels, float halfWidthPixels) {
    // With a half width of 0.6, a pixel centre 0.5 away gets 0.6 and one 1.1 or more away gets 0.
    return std::clamp(halfWidthPixels + 0.5f - distancePixels, 0.0f, 1.0f);
}

// Distance in pixels to the nearest multiple of `period` pixels.
float GridDistance(float v, float period) {
    // Expects v of zero or more, since fmod keeps the sign. With period 32, v = 31.5 lies 0.5 from
    // the next line, not 31.5 from the last one.
    const float m = std::fmod(v, period);
    return std::min(m, period - m);
}

}  // namespace

// ---- [plain] ---------------------------------------------------------------------------------

render::TextureDesc MakePlainTexture(LevelGimmick::Gimmick gimmick, int size) {
    return MakePlainTexture(gimmick, PaletteOf(gimmick), size);
}

// Each pixel starts as a noise blend of the two ground colours, is then repainted or overlaid by
// its gimmick's case, and gets its grain last. The texture repeats, so a pattern must fit a whole
// number of times into 0..1 of u and v; a fraction would show as a seam at the tile's edge.
render::TextureDesc MakePlainTexture(LevelGimmick::Gimmick gimmick, const GimmickPalette& pal, int size) {
    // The seed depends on the gimmick alone, so the same pattern comes out whichever palette is
    // passed in.
    const auto seed =
        static_cast<std::uint32_t>(LevelGimmick::IsMember(gimmick) ? static_cast<int>(gimmick) : 0);
    const TileableNoise noise(0xB41Du + seed * 131u, 4);
    Image image(size, size);
    const float s = static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Sampling at pixel centres keeps the last and first columns exactly one pixel step
            // apart across the seam.
            const float u = (static_cast<float>(x) + 0.5f) / s, v = (static_cast<float>(y) + 0.5f) / s;
            // u * 4 runs through the noise's period of 4 exactly once per tile. Other scales must
            // be multiples of 4 too, such as the 8 used further down, which runs through it twice.
            const float n = noise.Fractal(u * 4.0f, v * 4.0f, 4);
            const float grain =
                Hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) - 0.5f;
            glm::vec4 c = Mix(pal.ground, pal.groundAlt, Smoothstep(0.35f, 0.65f, n));
            switch (LevelGimmick::IsMember(gimmick) ? gimmick : G::Basic) {
                case G::Zoom: {
                    // Dune bands: four per tile, bent by the noise.
                    const float band =
                        0.5f + 0.5f * std::sin((v * 4.0f + (n - 0.5f) * 1.2f) * glm::two_pi<float>());
                    c = Mix(pal.ground, pal.groundAlt, Smoothstep(0.2f, 0.8f, band) * 0.8f + n * 0.2f);
                    break;
                }
                case G::Fast: {
                    c = Mix(pal.ground, pal.groundAlt, n * 0.5f);
                    // Eight grid cells per tile, 32 pixels each at size 256. The centres on either
                    // side of a line are 0.5 pixels from it, so they get a coverage of 0.6 and an
                    // accent share of 0.21; the next ones, at 1.5, get none.
                    const float period = s / 8.0f;
                    const float d = std::min(GridDistance(static_cast<float>(x) + 0.5f, period),
                                             GridDistance(static_cast<float>(y) + 0.5f, period));
                    c = Mix(c, pal.accentAlt, LineCoverage(d, 0.6f) * 0.35f);
                    break;
                }
                case G::Small: {
                    // The offsets move this sample away from the base noise, so the spots don't
                    // follow the ground blend. A shift leaves the wrapping intact.
                    const float spots = noise.Fractal(u * 8.0f + 3.1f, v * 8.0f + 1.7f, 2);
                    c = Mix(c, Shade(pal.ground, 0.8f), Smoothstep(0.62f, 0.7f, spots) * 0.6f);
                    // Falling edges: the light patches are strongest where the noise is below
                    // 0.22. Values from 0.3 to 0.62 get neither overlay.
                    c = Mix(c, Shade(pal.ground, 1.15f), Smoothstep(0.3f, 0.22f, spots) * 0.4f);
                    break;
                }
                case G::Roll: {
                    // Wave lines: six per tile, each a gentle sine across.
                    const float wave =
                        v * 6.0f + 0.12f * std::sin(u * glm::two_pi<float>() * 2.0f) + (n - 0.5f) * 0.3f;
                    // The distance to the nearest whole number is in wave spacings; s / 6 turns it
                    // into pixels, about 42.7 per spacing at size 256. This keeps the lines
                    // equally thin at any texture size.
                    const float d = std::abs(wave - std::round(wave)) * s / 6.0f;
                    c = Mix(c, Shade(pal.ground, 1.3f), LineCoverage(d, 1.0f) * 0.45f);
                    break;
                }
                case G::Rabbit: {
                    // Furrows of soil between rows of straw.
                    const float row =
                        0.5f + 0.5f * std::sin((u * 6.0f + (n - 0.5f) * 0.5f) * glm::two_pi<float>());
                    // The rows vary with u, so the furrows run along v. This replaces the base
                    // blend instead of adding to it.
                    c = Mix(pal.ground, pal.groundAlt, Smoothstep(0.45f, 0.75f, row));
                    break;
                }
                case G::Narrow: {
                    const float frost = noise.Fractal(u * 8.0f, v * 8.0f, 3);
                    c = Mix(pal.ground, pal.groundAlt, Smoothstep(0.45f, 0.75f, n) * 0.8f);
                    c = Mix(c, glm::vec4(1.0f), Smoothstep(0.6f, 0.8f, frost) * 0.5f);
                    break;
                }
                default:
                    break;
            }
            // The grain lies between -0.5 and 0.5, so the brightness factor stays within 0.97 and
            // 1.03.
            c = Shade(c, 1.0f + grain * 0.06f);
            c.a = 1.0f;
            image.Set(x, y, c);
        }
    }
    return image.ToTexture(render::TextureWrap::Repeat);
}

// ---- [portal] --------------------------------------------------------------------------------

render::TextureDesc MakePortalTexture(LevelGimmick::Gimmick gimmick, int size) {
    const glm::vec4 swirl = PaletteOf(gimmick).swirl;
    const glm::vec4 dark = Shade(swirl, 0.55f), light = Shade(swirl, 1.45f);
    Image image(size, size);
    const float s = static_cast<float>(size);
    // A fraction of the texture's side. The 0.02 left over is about 5 pixels at size 256, room for
    // the soft rim to fade before the border.
    const float radius = 0.48f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p((static_cast<float>(x) + 0.5f) / s - 0.5f,
                              (static_cast<float>(y) + 0.5f) / s - 0.5f);
            const float r = glm::length(p);
            // Scaling by s puts the distance in pixels, so the edge fades over one pixel at any
            // size: 0.5 on the rim, 1 half a pixel inside it.
            const float coverage = std::clamp(0.5f - (r - radius) * s, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            // The angle jumps by a full turn at the negative x axis. The arm count multiplies it,
            // so it must stay a whole number or a cut shows there. The radius adds up to 22.4
            // radians of phase, which winds each of the three arms about 1.2 turns between centre
            // and rim.
            const float angle = std::atan2(p.y, p.x);
            // Three arms wound tighter towards the middle.
            const float arms = 0.5f + 0.5f * std::sin(3.0f * angle + 14.0f * std::sqrt(r / radius) * 1.6f);
            glm::vec4 c = Mix(dark, swirl, Smoothstep(0.2f, 0.8f, arms));
            c = Mix(c, light, Smoothstep(0.75f, 0.95f, arms) * 0.6f);
            c = Mix(c, glm::vec4(1.0f), Smoothstep(0.25f, 0.0f, r / radius) * 0.85f);  // bright eye
            c = Mix(c, dark, Smoothstep(0.8f, 1.0f, r / radius) * 0.6f);               // darker rim
            // Keeps the colour opaque, so that coverage alone decides how the rim fades.
            c.a = 1.0f;
            image.Blend(x, y, c, coverage);
        }
    }
    return image.ToTexture();
}

// ---- [buttons] -------------------------------------------------------------------------------

namespace {

// Positions are fractions of the cell with y growing downwards. Later fills cover earlier ones, so
// the order of the calls is the depth order.
void DrawButtonIcon(Canvas& c, G gimmick, const GimmickPalette& pal) {
    switch (gimmick) {
        case G::Zoom:
            c.Fill(Capsule{{0.5f, 0.86f}, {0.5f, 0.42f}, 0.08f}, pal.accent);
            c.Fill(Capsule{{0.5f, 0.7f}, {0.34f, 0.66f}, 0.05f}, pal.accent);
            c.Fill(Capsule{{0.34f, 0.66f}, {0.34f, 0.52f}, 0.05f}, pal.accent);
            c.Fill(Capsule{{0.5f, 0.62f}, {0.66f, 0.6f}, 0.05f}, pal.accent);
            c.Fill(Capsule{{0.66f, 0.6f}, {0.66f, 0.46f}, 0.05f}, pal.accent);
            break;
        case G::Fast:
            c.Fill(RoundedBox{{0.36f, 0.64f}, {0.1f, 0.26f}, 0.02f}, pal.accent);
            c.Fill(RoundedBox{{0.6f, 0.7f}, {0.12f, 0.2f}, 0.02f}, pal.accentAlt);
            for (int i = 0; i < 4; ++i)
                c.Fill(RoundedBox{{0.36f, 0.46f + 0.1f * static_cast<float>(i)}, {0.05f, 0.02f}},
                       Hex("#FFE66D"));
            break;
        case G::Small:
            c.Fill(RoundedBox{{0.5f, 0.74f}, {0.08f, 0.14f}, 0.05f}, Hex("#F4EBDD"));
            // The box ends at y = 0.62, the ellipse's middle, so only its upper half is left: a
            // dome with a flat underside over the stem's top.
            c.Fill(Intersect<Ellipse, RoundedBox>{{{0.5f, 0.62f}, {0.28f, 0.22f}},
                                                  {{0.5f, 0.5f}, {0.3f, 0.12f}}},
                   pal.accent);
            c.Fill(Circle{{0.4f, 0.5f}, 0.04f}, glm::vec4(1.0f));
            c.Fill(Circle{{0.58f, 0.46f}, 0.05f}, glm::vec4(1.0f));
            break;
        case G::Roll:
            c.Fill(Intersect<Ellipse, RoundedBox>{{{0.5f, 0.8f}, {0.3f, 0.14f}},
                                                  {{0.5f, 0.73f}, {0.32f, 0.07f}}},
                   pal.accent);
            c.Fill(Capsule{{0.52f, 0.74f}, {0.56f, 0.46f}, 0.025f}, Hex("#8B6A4E"));
            for (glm::vec2 tip : {glm::vec2(0.36f, 0.5f), glm::vec2(0.74f, 0.5f), glm::vec2(0.5f, 0.36f),
                                  glm::vec2(0.68f, 0.4f)})
                c.Fill(Capsule{{0.56f, 0.46f}, tip, 0.035f}, pal.accentAlt);
            // Wave crests: the upper halves of two rings.
            for (float x : {0.3f, 0.7f})
                c.Fill(Intersect<Stroke<Circle>, RoundedBox>{{{{x, 0.93f}, 0.08f}, 0.025f},
                                                             {{x, 0.87f}, {0.12f, 0.06f}}},
                       Shade(pal.ground, 1.4f));
            break;
        case G::Rabbit:
            for (glm::vec2 tip : {glm::vec2(0.42f, 0.3f), glm::vec2(0.5f, 0.27f), glm::vec2(0.58f, 0.3f)})
                c.Fill(Capsule{{0.5f, 0.44f}, tip, 0.03f}, Hex("#4CAF50"));
            // Drawn after the leaves, so the body hides where they meet.
            c.Fill(Polygon({{0.4f, 0.44f}, {0.6f, 0.44f}, {0.52f, 0.86f}, {0.48f, 0.86f}}, 0.03f),
                   pal.accent);
            break;
        case G::Narrow:
            c.Fill(Polygon({{0.18f, 0.86f}, {0.42f, 0.42f}, {0.66f, 0.86f}}), pal.accentAlt);
            c.Fill(Polygon({{0.4f, 0.86f}, {0.64f, 0.36f}, {0.88f, 0.86f}}), Shade(pal.accentAlt, 0.85f));
            // The lower corners follow the slope: at y = 0.53 the near mountain's left side is at
            // x = 0.56. The last point sits higher, at 0.5, and notches the cap's underside.
            c.Fill(Polygon({{0.56f, 0.53f}, {0.64f, 0.36f}, {0.72f, 0.53f}, {0.64f, 0.5f}}), glm::vec4(1.0f));
            c.Fill(Polygon({{0.35f, 0.52f}, {0.42f, 0.42f}, {0.49f, 0.52f}, {0.42f, 0.5f}}), glm::vec4(1.0f));
            break;
        case G::Basic:
        default: {
            // A tree: a brown trunk under a three-lobed crown, darker than the meadow and rimmed in
            // light, so it reads as a tree and not as a patch of the button's own green.
            const glm::vec4 crown = Shade(pal.accent, 0.72f);
            // Joined into one shape so that the outline runs around the whole crown and not
            // between the lobes.
            const auto lobes = Union<Union<Circle, Circle>, Circle>{
                {Circle{{0.4f, 0.46f}, 0.13f}, Circle{{0.6f, 0.46f}, 0.13f}}, Circle{{0.5f, 0.33f}, 0.15f}};
            c.Fill(RoundedBox{{0.5f, 0.64f}, {0.05f, 0.12f}, 0.02f}, Hex("#8B6A4E"));
            c.FillOutlined(lobes, crown, Shade(pal.ground, 1.45f), 0.025f);
            c.Fill(Circle{{0.44f, 0.3f}, 0.05f}, Shade(crown, 1.35f));
            c.Fill(Circle{{0.36f, 0.44f}, 0.035f}, Shade(crown, 1.3f));
            break;
        }
    }
}

// The shadow is the same box 0.02 lower, so it shows only below the frame. The gradient spans the
// frame's own height, 0.04 to 0.96, and the light line is set in by 0.02 to lie on the tile.
void DrawButtonFrame(Canvas& c, glm::vec4 top, glm::vec4 bottom) {
    const RoundedBox frame{{0.5f, 0.5f}, {0.46f, 0.46f}, 0.14f};
    c.Fill(RoundedBox{{0.5f, 0.52f}, {0.46f, 0.46f}, 0.14f}, glm::vec4(0.0f, 0.0f, 0.0f, 0.25f));
    c.Fill(frame,
           [&](glm::vec2 p) { return Mix(top, bottom, std::clamp((p.y - 0.04f) / 0.92f, 0.0f, 1.0f)); });
    c.Fill(Stroke<Inflate<RoundedBox>>{{frame, -0.02f}, 0.02f}, glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
}

}  // namespace

// The seven gimmicks drawn above and the locked button take eight cells, as many as the 4 by 2
// grid has. One more gimmick needs a larger grid.
SpriteSheet MakeStageButtonSheet(int cellSize) {
    SheetBuilder sheet("stage_buttons", cellSize, 4, 2);
    for (G gimmick : AllGimmicks) {
        const GimmickPalette pal = PaletteOf(gimmick);
        Canvas c = sheet.NextCell("button_" + std::string(LevelGimmick::Name(gimmick)));
        DrawButtonFrame(c, Shade(pal.ground, 1.12f), pal.groundAlt);
        DrawButtonIcon(c, gimmick, pal);
    }
    Canvas locked = sheet.NextCell("button_locked");
    DrawButtonFrame(locked, Hex("#B9B4C4"), Hex("#8E889C"));
    const glm::vec4 lockColor = Hex("#5A5468");
    locked.Fill(
        Stroke<Subtract<Circle, RoundedBox>>{{{{0.5f, 0.44f}, 0.12f}, {{0.5f, 0.6f}, {0.2f, 0.14f}}}, 0.05f},
        lockColor);
    // The two legs stand at the circle's sides, 0.5 -/+ 0.12, and reach y = 0.52. The body starts
    // at 0.5 and is drawn after them, so it covers their ends.
    locked.Fill(Capsule{{0.38f, 0.44f}, {0.38f, 0.52f}, 0.025f}, lockColor);
    locked.Fill(Capsule{{0.62f, 0.44f}, {0.62f, 0.52f}, 0.025f}, lockColor);
    locked.Fill(RoundedBox{{0.5f, 0.64f}, {0.19f, 0.14f}, 0.04f}, lockColor);
    locked.Fill(Capsule{{0.5f, 0.62f}, {0.5f, 0.68f}, 0.025f}, Hex("#B9B4C4"));
    return sheet.Finish();
}

}  // namespace brindle::art
