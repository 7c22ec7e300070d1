/*
 * Draws the cells of the "gems" sheet: cut gems, a stone in its stages of breaking, chips of that
 * stone, two white light effects and a badge. MakeGemSheet takes one named cell after another from
 * the sheet builder and passes its canvas to a drawing function. Gems are data, an outline with a
 * colour, and share one routine that derives facets, table and sparkle from the outline; the other
 * pictures are drawn from fixed shapes. Positions are fractions of a cell with y pointing down,
 * and later fills cover earlier ones.
 */
#include "art/gem_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "art/image.h"
#include "art/palette.h"

namespace brindle::art {

// Gem(3) gives "gem_3". The sheet's cells are registered under the names these functions build, so
// a lookup that uses them too cannot drift from the sheet.
std::string gem_regions::Gem(int look) {
    return "gem_" + std::to_string(look);
}

std::string gem_regions::Stone(int hitsLeft) {
    return "gem_stone_" + std::to_string(hitsLeft);
}

std::string gem_regions::StoneChip(int shape) {
    return "gem_stone_chip_" + std::to_string(shape);
}

namespace {

// The shapes are given in fractions of a cell, so changing this alters the resolution and not the
// drawings.
constexpr int Cell = 128;
constexpr float Pi = glm::pi<float>();
const glm::vec2 Centre{0.5f, 0.5f};
// Light comes from the top left, as on every other picture of the game.
const glm::vec2 LightFrom = glm::normalize(glm::vec2(-0.6f, -0.8f));

// The table is the outline itself, shrunk and shifted, so each outline point has exactly one
// partner on the table. Keep the outline within Polygon::MaxPoints points; the heart, the longest
// here, has 16.
struct Cut {
    std::vector<glm::vec2> outline;  // around the centre, either winding
    float table;                     // the inner flat face, as a fraction of the outline
    glm::vec2 tableShift{0.0f};
};

// With y pointing down, angle 0 is to the right, Pi / 2 is the bottom and -Pi / 2 the top.
glm::vec2 Polar(float angle, glm::vec2 radii) {
    return Centre + glm::vec2(std::cos(angle) * radii.x, std::sin(angle) * radii.y);
}

// Unequal radii stretch the shape. Three sides with radius 0.44 and a turn of -Pi / 2 put the
// first corner at the top, (0.5, 0.06). A turn of half a step, such as Pi / 12 for twelve sides,
// puts a flat edge at the top instead of a corner.
std::vector<glm::vec2> RegularOutline(int sides, glm::vec2 radii, float turn = 0.0f) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < sides; ++i)
        points.push_back(Polar(turn + 2.0f * Pi * static_cast<float>(i) / static_cast<float>(sides), radii));
    return points;
}

// A Polygon has room for a fixed number of points, and further ones are dropped without notice,
// which would cut a piece off the shape.
Polygon ToPolygon(const std::vector<glm::vec2>& points, float round = 0.0f) {
    Polygon p;
    for (glm::vec2 q : points)
        if (p.count < Polygon::MaxPoints) p.points[p.count++] = q;
    p.radius = round;
    return p;
}

// A faceted stone: an outlined body, one facet between each outline edge and the table, shaded by
// how much that facet faces the light, the table itself, and a sparkle.
void DrawCut(Canvas& c, const Cut& cut, glm::vec4 colour) {
    const glm::vec4 outline = Shade(colour, 0.35f);
    const Polygon body = ToPolygon(cut.outline, 0.01f);
    // The widened shape goes down first and the body covers its middle, which leaves a dark rim
    // 0.035 wide. The alpha is set to 1 so the rim is opaque whatever Shade returns for it.
    c.Fill(Inflate<Polygon>{body, 0.035f}, glm::vec4(outline.r, outline.g, outline.b, 1.0f));
    c.Fill(body, Shade(colour, 0.8f));

    const std::size_t n = cut.outline.size();
    std::vector<glm::vec2> inner(n);
    const glm::vec2 tableCentre = Centre + cut.tableShift;
    // For the wide hexagon the point (0.92, 0.5) lies 0.42 from the centre; a table of 0.5 halves
    // that and gives (0.71, 0.5). A shift then moves the whole table without changing its size.
    for (std::size_t i = 0; i < n; ++i) inner[i] = tableCentre + (cut.outline[i] - Centre) * cut.table;
    for (std::size_t i = 0; i < n; ++i) {
        // The wrap joins the last point to the first, so the ring of facets closes.
        const std::size_t j = (i + 1) % n;
        const glm::vec2 mid = (cut.outline[i] + cut.outline[j]) * 0.5f - Centre;
        // The direction from the centre to the middle of the edge stands for the way the facet
        // faces, so the winding of the outline does not matter. An edge whose middle is the centre
        // has no direction, and normalising it would give NaN.
        const float facing = glm::length(mid) > 0.0f ? glm::dot(glm::normalize(mid), LightFrom) : 0.0f;
        // Facing the light: brighter; away from it: deeper colour. Alternate facets differ a little,
        // which reads as a cut rather than a smooth dome.
        const float shade = 1.0f + 0.45f * facing + ((i % 2 == 0) ? 0.08f : -0.06f);
        // The shade runs from 0.49 (1 - 0.45 - 0.06) for an odd facet facing away to 1.53 (1 +
        // 0.45 + 0.08) for an even one facing the light. With an odd number of sides the first and
        // last facets are neighbours and both get the brighter step.
        c.Fill(Polygon({cut.outline[i], cut.outline[j], inner[j], inner[i]}), Shade(colour, shade));
    }
    // Painted after the facets, so the table and its pale edge cover the seams where the facets
    // end.
    c.Fill(ToPolygon(inner), Shade(colour, 1.18f));
    c.Fill(Stroke<Polygon>{ToPolygon(inner), 0.012f}, glm::vec4(1.0f, 1.0f, 1.0f, 0.45f));
    // The sparkle: a four-pointed glint on the lit side of the table.
    const glm::vec2 glint = tableCentre + LightFrom * 0.09f;
    // Eight points alternate between tips 0.07 from the middle and waists at 0.015, which makes
    // the thin cross. LightFrom moves it up and to the left: with an unshifted table its middle is
    // at about (0.446, 0.428).
    c.Fill(Polygon({glint + glm::vec2(0.0f, -0.07f), glint + glm::vec2(0.015f, -0.015f),
                    glint + glm::vec2(0.07f, 0.0f), glint + glm::vec2(0.015f, 0.015f),
                    glint + glm::vec2(0.0f, 0.07f), glint + glm::vec2(-0.015f, 0.015f),
                    glint + glm::vec2(-0.07f, 0.0f), glint + glm::vec2(-0.015f, -0.015f)}),
           glm::vec4(1.0f, 1.0f, 1.0f, 0.9f));
}

// Samples the well-known heart curve at 16 angles, with y negated because the curve's y points up.
// At t = 0 the curve gives y = 5, which lands on the notch at (0.5, 0.41); at t = Pi it gives -17,
// the lower tip at about (0.5, 0.94).
std::vector<glm::vec2> Heart() {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 16; ++i) {
        const float t = 2.0f * Pi * static_cast<float>(i) / 16.0f;
        const float x = 16.0f * std::pow(std::sin(t), 3.0f);
        const float y =
            13.0f * std::cos(t) - 5.0f * std::cos(2.0f * t) - 2.0f * std::cos(3.0f * t) - std::cos(4.0f * t);
        points.push_back(Centre + glm::vec2(x, -y) * 0.024f + glm::vec2(0.0f, 0.03f));
    }
    return points;
}

std::vector<glm::vec2> Pear() {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 14; ++i) {
        const float t = 2.0f * Pi * static_cast<float>(i) / 14.0f;
        // Round at the bottom, drawn to a point at the top.
        const float narrow = 0.5f + 0.5f * std::sin(t);
        points.push_back(Centre + glm::vec2(std::cos(t) * (0.16f + 0.2f * narrow), std::sin(t) * 0.4f));
    }
    return points;
}

// Even steps give tips and odd steps the notches between them, so seven points make 14 corners.
// The quarter turn back puts the first tip straight up, at (0.5, 0.07) for an outer radius of
// 0.43.
std::vector<glm::vec2> StarOutline(int points, float outer, float inner) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float a = Pi * static_cast<float>(i) / static_cast<float>(points) - Pi * 0.5f;
        const float r = i % 2 == 0 ? outer : inner;
        out.push_back(Centre + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return out;
}

std::vector<glm::vec2> Octagon(glm::vec2 half, float corner) {
    return {{0.5f - half.x + corner, 0.5f - half.y}, {0.5f + half.x - corner, 0.5f - half.y},
            {0.5f + half.x, 0.5f - half.y + corner}, {0.5f + half.x, 0.5f + half.y - corner},
            {0.5f + half.x - corner, 0.5f + half.y}, {0.5f - half.x + corner, 0.5f + half.y},
            {0.5f - half.x, 0.5f + half.y - corner}, {0.5f - half.x, 0.5f - half.y + corner}};
}

struct GemLook {
    Cut cut;
    const char* colour;
};

// The position in this list is the look's number: entry 0 becomes "gem_0". Reordering gives
// existing numbers another gem, and the list needs at least GemCount entries because MakeGemSheet
// indexes it without a check.
std::vector<GemLook> Looks() {
    return {
        {{RegularOutline(6, {0.42f, 0.30f}), 0.5f}, "#FF8A3D"},              // wide hexagon, amber
        {{Octagon({0.3f, 0.4f}, 0.12f), 0.55f}, "#F2C14E"},                  // step cut, gold
        {{Heart(), 0.5f, {0.0f, 0.02f}}, "#E8364F"},                         // heart, ruby
        {{RegularOutline(12, {0.4f, 0.4f}, Pi / 12.0f), 0.52f}, "#9FD8FF"},  // round, ice blue
        {{RegularOutline(10, {0.26f, 0.42f}), 0.45f}, "#2F5BD8"},            // oval, lapis
        {{StarOutline(7, 0.43f, 0.3f), 0.45f}, "#FFD93B"},                   // seven points, citrine
        {{RegularOutline(3, {0.44f, 0.44f}, -Pi / 2.0f), 0.45f, {0.0f, 0.0f}}, "#FF7EC8"},  // trillion, pink
        {{Octagon({0.4f, 0.26f}, 0.08f), 0.6f}, "#C9D3E0"},                  // baguette, silver
        {{RegularOutline(5, {0.42f, 0.42f}, -Pi / 2.0f), 0.5f}, "#8E1F3C"},  // pentagon, garnet
        {{RegularOutline(8, {0.4f, 0.4f}, Pi / 8.0f), 0.5f}, "#4A2E6E"},     // octagon, onyx violet
        {{Octagon({0.38f, 0.38f}, 0.16f), 0.5f}, "#1E88E5"},                 // cushion, sapphire
        {{Pear(), 0.45f, {0.0f, 0.05f}}, "#7FA88E"},                         // pear, hush green
        {{{{0.5f, 0.08f}, {0.78f, 0.42f}, {0.5f, 0.92f}, {0.22f, 0.42f}}, 0.42f}, "#3FE0D0"},  // kite, teal
    };
}

// The stone: a rounded grey boulder, cracked further with each hit, open with a gleam at zero.
void DrawStone(Canvas& c, int hitsLeft) {
    const glm::vec4 rock = Hex("#8D8A99");
    const Polygon boulder({{0.22f, 0.3f},
                           {0.42f, 0.14f},
                           {0.68f, 0.16f},
                           {0.86f, 0.36f},
                           {0.88f, 0.64f},
                           {0.7f, 0.86f},
                           {0.36f, 0.88f},
                           {0.14f, 0.66f}},
                          0.06f);
    const glm::vec4 crack = Hex("#2E2B3A");
    if (hitsLeft <= 0) {
        // Two halves fallen apart, light pouring out between them.
        c.Fill(Circle{{0.5f, 0.5f}, 0.3f}, glm::vec4(1.0f, 0.96f, 0.8f, 0.55f));
        // The halves are drawn over the glow, so the light shows only where they leave it
        // uncovered, mainly in the gap between them.
        c.FillOutlined(Polygon({{0.12f, 0.4f},
                                {0.34f, 0.24f},
                                {0.46f, 0.42f},
                                {0.38f, 0.62f},
                                {0.44f, 0.86f},
                                {0.2f, 0.82f},
                                {0.08f, 0.62f}},
                               0.04f),
                       rock, Shade(rock, 0.5f), 0.025f);
        c.FillOutlined(Polygon({{0.6f, 0.2f},
                                {0.84f, 0.32f},
                                {0.92f, 0.6f},
                                {0.78f, 0.84f},
                                {0.58f, 0.86f},
                                {0.62f, 0.62f},
                                {0.54f, 0.42f}},
                               0.04f),
                       Shade(rock, 0.92f), Shade(rock, 0.5f), 0.025f);
        return;
    }
    c.FillOutlined(boulder, rock, Shade(rock, 0.5f), 0.03f);
    c.Fill(Polygon({{0.3f, 0.3f}, {0.46f, 0.2f}, {0.6f, 0.24f}, {0.42f, 0.34f}}, 0.03f), Shade(rock, 1.25f));
    c.Fill(Circle{{0.68f, 0.7f}, 0.05f}, Shade(rock, 0.85f));
    c.Fill(Circle{{0.3f, 0.62f}, 0.035f}, Shade(rock, 0.85f));
    // Three hits left give one crack, two give two and one gives three. With four or more the
    // count is zero or negative and the loop draws none; the cap at 3 keeps the index inside
    // lines.
    const int cracks = 4 - hitsLeft;
    // Each crack is a bent line of three points. The second and third start where the first ends,
    // at (0.55, 0.52), so the damage spreads from one spot as hits are taken.
    const std::array<std::array<glm::vec2, 3>, 3> lines = {{
        {glm::vec2(0.5f, 0.16f), glm::vec2(0.46f, 0.36f), glm::vec2(0.55f, 0.52f)},
        {glm::vec2(0.55f, 0.52f), glm::vec2(0.72f, 0.58f), glm::vec2(0.86f, 0.52f)},
        {glm::vec2(0.55f, 0.52f), glm::vec2(0.44f, 0.7f), glm::vec2(0.4f, 0.87f)},
    }};
    for (int k = 0; k < std::min(cracks, 3); ++k) {
        c.Fill(Capsule{lines[k][0], lines[k][1], 0.014f}, crack);
        c.Fill(Capsule{lines[k][1], lines[k][2], 0.012f}, crack);
    }
}

// A chip of the stone's rock: a small rounded shard, lit on its upper face.
void DrawStoneChip(Canvas& c, int shape) {
    const glm::vec4 rock = Hex("#8D8A99");
    const std::array<Polygon, gem_regions::StoneChipShapes> shards = {
        Polygon({{0.2f, 0.34f}, {0.62f, 0.16f}, {0.84f, 0.58f}, {0.42f, 0.84f}}, 0.05f),
        Polygon({{0.26f, 0.22f}, {0.8f, 0.3f}, {0.58f, 0.8f}}, 0.06f),
        Polygon({{0.16f, 0.5f}, {0.44f, 0.2f}, {0.86f, 0.32f}, {0.76f, 0.72f}, {0.34f, 0.82f}}, 0.05f),
    };
    // The remainder keeps the index in range, so a shape number past the last starts again from
    // the first.
    const Polygon& shard = shards[static_cast<std::size_t>(shape) % shards.size()];
    c.FillOutlined(shard, rock, Shade(rock, 0.5f), 0.06f);
    c.Fill(Polygon({{0.34f, 0.32f}, {0.56f, 0.26f}, {0.5f, 0.4f}}, 0.03f), Shade(rock, 1.3f));
}

void DrawFlash(Canvas& c) {
    // Soft white burst: a radial falloff with long rays.
    c.Fill(Circle{Centre, 0.5f}, [](glm::vec2 p) {
        const float d = glm::length(p - Centre) / 0.5f;
        const float a = std::atan2(p.y - 0.5f, p.x - 0.5f);
        const float rays = 0.5f + 0.5f * std::cos(a * 8.0f);
        // Halfway out (d = 0.5) the value is 0.7 along a ray and 0.42 between rays; squaring in
        // the next line makes that 0.49 and about 0.18, which sharpens the rays. The clamp matters
        // near the middle, where a ray would exceed 1.
        const float alpha = std::clamp((1.0f - d) * (0.6f + 0.4f * rays) * 1.4f, 0.0f, 1.0f);
        return glm::vec4(1.0f, 1.0f, 1.0f, alpha * alpha);
    });
}

void DrawGlow(Canvas& c) {
    c.Fill(Circle{Centre, 0.5f}, [](glm::vec2 p) {
        const float d = glm::length(p - Centre) / 0.5f;
        // Squaring this falloff softens the rim: the alpha is 0.9 in the middle, 0.225 halfway out
        // and 0 at the edge.
        const float alpha = std::clamp(1.0f - d, 0.0f, 1.0f);
        return glm::vec4(1.0f, 1.0f, 1.0f, alpha * alpha * 0.9f);
    });
}

void DrawNewMark(Canvas& c) {
    c.FillOutlined(Circle{Centre, 0.36f}, Hex("#FF4F6D"), glm::vec4(1.0f), 0.08f);
    // The bar with its round ends reaches down to 0.60 and the dot below starts at 0.615. The gap
    // is narrow, so a slightly larger radius would fuse the exclamation mark.
    c.Fill(Capsule{{0.5f, 0.32f}, {0.5f, 0.54f}, 0.06f}, glm::vec4(1.0f));
    c.Fill(Circle{{0.5f, 0.68f}, 0.065f}, glm::vec4(1.0f));
}

}  // namespace

// Gems, stone stages, three single pictures and the chips together must fit the 5 by 5 grid. Cells
// are handed out in call order, but each is registered by name, so lookups do not depend on that
// order.
SpriteSheet MakeGemSheet() {
    SheetBuilder sheet("gems", Cell, 5, 5);
    const std::vector<GemLook> looks = Looks();
    for (int i = 0; i < gem_regions::GemCount; ++i) {
        Canvas c = sheet.NextCell(gem_regions::Gem(i));
        DrawCut(c, looks[static_cast<std::size_t>(i)].cut, Hex(looks[static_cast<std::size_t>(i)].colour));
    }
    // Runs from the least damaged stage down to 0, the open stone; hits gives both the name and
    // the picture, so the two cannot disagree.
    for (int hits = gem_regions::StoneStages - 1; hits >= 0; --hits) {
        Canvas c = sheet.NextCell(gem_regions::Stone(hits));
        DrawStone(c, hits);
    }
    Canvas flash = sheet.NextCell(gem_regions::Flash);
    DrawFlash(flash);
    Canvas glow = sheet.NextCell(gem_regions::Glow);
    DrawGlow(glow);
    Canvas mark = sheet.NextCell(gem_regions::NewMark);
    DrawNewMark(mark);
    for (int shape = 0; shape < gem_regions::StoneChipShapes; ++shape) {
        Canvas c = sheet.NextCell(gem_regions::StoneChip(shape));
        DrawStoneChip(c, shape);
    }
    return sheet.Finish();
}

}  // namespace brindle::art
