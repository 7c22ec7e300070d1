/*
 * Draws the interface pictures into one sheet and gives the border widths for the pictures that
 * are stretched as nine slices. MakeUiSheet fills small cells in a fixed order through a
 * SheetBuilder, reserves a block of sixteen for the iris, and copies the iris pixels in after the
 * sheet is finished. The position of that block is worked out from the cell order, so the two must
 * change together. Most pictures are white or near white so that they can be tinted.
 */
#include "art/ui_pictures.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "art/palette.h"

namespace brindle::art {

namespace {

// Side of a small cell in pixels. The slice borders at the end are plain pixel counts chosen for
// this size and do not follow it.
constexpr int Cell = 64;

// Even corners lie on the outer radius and odd ones on the inner, 36 degrees apart, starting with
// a point straight up.
Polygon Star(glm::vec2 centre, float outer, float inner, float round) {
    Polygon p;
    for (int i = 0; i < 10; ++i) {
        const float a = glm::pi<float>() * static_cast<float>(i) / 5.0f - glm::half_pi<float>();
        p.points[p.count++] = centre + glm::vec2(std::cos(a), std::sin(a)) * (i % 2 == 0 ? outer : inner);
    }
    p.radius = round;
    return p;
}

void DrawArrow(Canvas& c, bool right) {
    // The sign mirrors the arrow about x 0.5: the right one has its tip at 0.66 and its tails at
    // 0.38, the left one at 0.34 and 0.62.
    const float dir = right ? 1.0f : -1.0f;
    const glm::vec2 tip(0.5f + dir * 0.16f, 0.5f);
    c.Fill(Capsule{tip, {0.5f - dir * 0.12f, 0.22f}, 0.08f}, glm::vec4(1.0f));
    c.Fill(Capsule{tip, {0.5f - dir * 0.12f, 0.78f}, 0.08f}, glm::vec4(1.0f));
}

}  // namespace

// The cell order is part of the layout. Eight small pictures fill rows 0 and 1, sixteen reserved
// cells fill rows 2 to 5, and three more go in row 6, leaving one cell spare. Another picture
// ahead of the reserved cells would push them off the block that the iris is copied to.
SpriteSheet MakeUiSheet() {
    // Two rows of small cells, the iris's 4 x 4 block, one more row of small cells.
    SheetBuilder sheet("ui", Cell, 4, 7);
    Canvas panel = sheet.NextCell(regions::Panel);
    panel.Fill(RoundedBox{{0.5f, 0.5f}, {0.47f, 0.47f}, 0.3f}, glm::vec4(1.0f));
    // Extents and corner radius are both 0.03 smaller than the panel's, so the inner line runs
    // parallel to the edge round the corners too.
    panel.Fill(Stroke<RoundedBox>{{{0.5f, 0.5f}, {0.44f, 0.44f}, 0.27f}, 0.02f},
               glm::vec4(0.85f, 0.85f, 0.9f, 1.0f));

    Canvas button = sheet.NextCell(regions::Button);
    // A darker lip along the bottom reads as a pressable edge once tinted.
    button.Fill(RoundedBox{{0.5f, 0.53f}, {0.47f, 0.44f}, 0.34f}, glm::vec4(0.7f, 0.7f, 0.75f, 1.0f));
    // The same box moved up by 0.06, so about 4 pixels of the darker one remain visible below it.
    button.Fill(RoundedBox{{0.5f, 0.47f}, {0.47f, 0.44f}, 0.34f}, glm::vec4(1.0f));

    Canvas left = sheet.NextCell(regions::ArrowLeft);
    DrawArrow(left, false);
    Canvas right = sheet.NextCell(regions::ArrowRight);
    DrawArrow(right, true);

    Canvas star = sheet.NextCell(regions::StarMark);
    star.FillOutlined(Star({0.5f, 0.54f}, 0.42f, 0.2f, 0.03f), palette::StarGold(), Hex("#B8860B"), 0.04f);
    Canvas empty = sheet.NextCell(regions::StarMarkEmpty);
    // Same centre and radii as the gold star, so swapping one mark for the other does not shift
    // it.
    empty.Fill(Star({0.5f, 0.54f}, 0.42f, 0.2f, 0.03f), glm::vec4(0.0f, 0.0f, 0.0f, 0.3f));
    empty.Fill(Stroke<Polygon>{Star({0.5f, 0.54f}, 0.42f, 0.2f, 0.03f), 0.05f},
               glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));

    Canvas crown = sheet.NextCell(regions::CrownMark);
    const Polygon crownShape({{0.14f, 0.76f},
                              {0.1f, 0.32f},
                              {0.32f, 0.52f},
                              {0.5f, 0.22f},
                              {0.68f, 0.52f},
                              {0.9f, 0.32f},
                              {0.86f, 0.76f}},
                             0.03f);
    crown.FillOutlined(crownShape, palette::StarGold(), Hex("#B8860B"), 0.04f);
    // The band covers the crown's lower edge, and the gems that follow sit 0.02 above the three
    // peaks.
    crown.Fill(RoundedBox{{0.5f, 0.8f}, {0.37f, 0.06f}, 0.03f}, Hex("#E0A800"));
    for (glm::vec2 at : {glm::vec2(0.1f, 0.3f), glm::vec2(0.5f, 0.2f), glm::vec2(0.9f, 0.3f)})
        crown.Fill(Circle{at, 0.06f}, palette::GemCyan());

    Canvas ring = sheet.NextCell(regions::Ring);
    ring.Fill(Stroke<RoundedBox>{{{0.5f, 0.5f}, {0.42f, 0.42f}, 0.3f}, 0.07f}, glm::vec4(1.0f));

    // The iris takes the next sixteen cells (drawn in below).
    for (int i = 0; i < 4 * 4; ++i) (void)sheet.NextCell("");

    const glm::vec4 ink = Hex("#1E2A5A");
    const glm::vec4 red = Hex("#E63946");
    Canvas fall = sheet.NextCell(regions::FallMark);
    // Discs painted over each other leave a white rim of 0.06 and a red ring of 0.13. The cross
    // reaches about 0.21 from the centre, inside the inner disc's 0.27, so it does not touch the
    // ring.
    fall.Fill(Circle{{0.5f, 0.5f}, 0.46f}, glm::vec4(1.0f));
    fall.Fill(Circle{{0.5f, 0.5f}, 0.4f}, red);
    fall.Fill(Circle{{0.5f, 0.5f}, 0.27f}, glm::vec4(1.0f));
    fall.Fill(Capsule{{0.39f, 0.39f}, {0.61f, 0.61f}, 0.055f}, red);
    fall.Fill(Capsule{{0.61f, 0.39f}, {0.39f, 0.61f}, 0.055f}, red);

    // A hand pointing up, the index finger out, seen from its back.
    Canvas finger = sheet.NextCell(regions::Finger);
    // Finger, palm, thumb and knuckles are joined into one shape before filling, so the outline
    // follows the whole hand and no ink lines show where the parts meet.
    const auto hand = Union<Union<Capsule, RoundedBox>, Union<Capsule, Union<Circle, Circle>>>{
        {Capsule{{0.47f, 0.16f}, {0.47f, 0.55f}, 0.095f}, RoundedBox{{0.54f, 0.72f}, {0.2f, 0.17f}, 0.12f}},
        {Capsule{{0.35f, 0.66f}, {0.25f, 0.52f}, 0.075f},
         {Circle{{0.64f, 0.56f}, 0.085f}, Circle{{0.75f, 0.62f}, 0.075f}}}};
    finger.FillOutlined(hand, glm::vec4(1.0f), ink, 0.045f);
    finger.Fill(Stroke<Capsule>{{{0.47f, 0.2f}, {0.47f, 0.24f}, 0.04f}, 0.02f}, Hex("#C9CED8"));

    Canvas notYet = sheet.NextCell(regions::NotYet);
    notYet.Fill(Circle{{0.5f, 0.5f}, 0.46f}, glm::vec4(1.0f));
    notYet.Fill(Circle{{0.5f, 0.5f}, 0.4f}, red);
    notYet.Fill(RoundedBox{{0.5f, 0.5f}, {0.25f, 0.07f}, 0.05f}, glm::vec4(1.0f));

    SpriteSheet result = sheet.Finish();
    // The iris gets the 4x4 block under the eight small cells, drawn at its own size.
    Image iris(Cell * 4, Cell * 4);
    // A canvas from NextCell spans a single cell, so the iris gets an image of its own, 256 pixels
    // square, where 0 to 1 covers the whole block.
    Canvas irisCanvas(iris);
    irisCanvas.Fill(Circle{{0.5f, 0.5f}, 0.49f}, glm::vec4(1.0f));
    const render::TextureDesc irisTexture = iris.ToTexture();
    const int top = Cell * 2;  // rows 2 to 5
    // Copies the four channels of every pixel, replacing what the reserved cells held. No x offset
    // is needed because the block is as wide as the sheet; the iris's first pixel goes to index
    // 128 * 256 = 32768.
    for (int y = 0; y < irisTexture.height; ++y)
        for (int x = 0; x < irisTexture.width; ++x)
            for (int k = 0; k < 4; ++k)
                result.texture
                    .pixels[(static_cast<std::size_t>(top + y) * result.texture.width + x) * 4 + k] =
                    irisTexture.pixels[(static_cast<std::size_t>(y) * irisTexture.width + x) * 4 + k];
    // The builder records single cells only, so the region for the whole block is added by hand,
    // with the same origin and size as the copy above.
    result.regions.push_back({regions::Iris, 0, top, Cell * 4, Cell * 4});
    return result;
}

// Borders of 20 on a 64 pixel cell leave a middle of 24 by 24 to stretch.
render::NineSlice PanelSlice() {
    return {20.0f, 20.0f, 20.0f, 20.0f, 1.0f};
}
// Wider borders than the panel's leave only 16 pixels in the middle of the cell to stretch.
render::NineSlice RingSlice() {
    return {24.0f, 24.0f, 24.0f, 24.0f, 1.0f};
}
render::NineSlice ButtonSlice() {
    return {22.0f, 22.0f, 22.0f, 24.0f, 1.0f};
}

}  // namespace brindle::art
