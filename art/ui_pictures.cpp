#include "art/ui_pictures.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "art/palette.h"

namespace brindle::art {

namespace {

constexpr int Cell = 64;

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
    const float dir = right ? 1.0f : -1.0f;
    const glm::vec2 tip(0.5f + dir * 0.16f, 0.5f);
    c.Fill(Capsule{tip, {0.5f - dir * 0.12f, 0.22f}, 0.08f}, glm::vec4(1.0f));
    c.Fill(Capsule{tip, {0.5f - dir * 0.12f, 0.78f}, 0.08f}, glm::vec4(1.0f));
}

}  // namespace

SpriteSheet MakeUiSheet() {
    SheetBuilder sheet("ui", Cell, 4, 6);
    Canvas panel = sheet.NextCell(regions::Panel);
    panel.Fill(RoundedBox{{0.5f, 0.5f}, {0.47f, 0.47f}, 0.3f}, glm::vec4(1.0f));
    panel.Fill(Stroke<RoundedBox>{{{0.5f, 0.5f}, {0.44f, 0.44f}, 0.27f}, 0.02f},
               glm::vec4(0.85f, 0.85f, 0.9f, 1.0f));

    Canvas button = sheet.NextCell(regions::Button);
    // A darker lip along the bottom reads as a pressable edge once tinted.
    button.Fill(RoundedBox{{0.5f, 0.53f}, {0.47f, 0.44f}, 0.34f}, glm::vec4(0.7f, 0.7f, 0.75f, 1.0f));
    button.Fill(RoundedBox{{0.5f, 0.47f}, {0.47f, 0.44f}, 0.34f}, glm::vec4(1.0f));

    Canvas left = sheet.NextCell(regions::ArrowLeft);
    DrawArrow(left, false);
    Canvas right = sheet.NextCell(regions::ArrowRight);
    DrawArrow(right, true);

    Canvas star = sheet.NextCell(regions::StarMark);
    star.FillOutlined(Star({0.5f, 0.54f}, 0.42f, 0.2f, 0.03f), palette::StarGold(), Hex("#B8860B"), 0.04f);
    Canvas empty = sheet.NextCell(regions::StarMarkEmpty);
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
    crown.Fill(RoundedBox{{0.5f, 0.8f}, {0.37f, 0.06f}, 0.03f}, Hex("#E0A800"));
    for (glm::vec2 at : {glm::vec2(0.1f, 0.3f), glm::vec2(0.5f, 0.2f), glm::vec2(0.9f, 0.3f)})
        crown.Fill(Circle{at, 0.06f}, palette::GemCyan());

    Canvas ring = sheet.NextCell(regions::Ring);
    ring.Fill(Stroke<RoundedBox>{{{0.5f, 0.5f}, {0.42f, 0.42f}, 0.3f}, 0.07f}, glm::vec4(1.0f));

    SpriteSheet result = sheet.Finish();
    // The iris gets the 4x4 block under the eight small cells, drawn at its own size.
    Image iris(Cell * 4, Cell * 4);
    Canvas irisCanvas(iris);
    irisCanvas.Fill(Circle{{0.5f, 0.5f}, 0.49f}, glm::vec4(1.0f));
    const render::TextureDesc irisTexture = iris.ToTexture();
    const int top = Cell * 2;
    for (int y = 0; y < irisTexture.height; ++y)
        for (int x = 0; x < irisTexture.width; ++x)
            for (int k = 0; k < 4; ++k)
                result.texture
                    .pixels[(static_cast<std::size_t>(top + y) * result.texture.width + x) * 4 + k] =
                    irisTexture.pixels[(static_cast<std::size_t>(y) * irisTexture.width + x) * 4 + k];
    result.regions.push_back({regions::Iris, 0, top, Cell * 4, Cell * 4});
    return result;
}

render::NineSlice PanelSlice() {
    return {20.0f, 20.0f, 20.0f, 20.0f, 1.0f};
}
render::NineSlice RingSlice() {
    return {24.0f, 24.0f, 24.0f, 24.0f, 1.0f};
}
render::NineSlice ButtonSlice() {
    return {22.0f, 22.0f, 22.0f, 24.0f, 1.0f};
}

}  // namespace brindle::art
