#include "art/icon.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "art/image.h"
#include "art/palette.h"
#include "art/shapes.h"
#include "art/sprites.h"

namespace brindle::art {
namespace {

// A tile of the track seen from above at an angle: a rounded diamond with its side below it.
void DrawTile(Canvas& c, glm::vec2 centre, float half, glm::vec4 top) {
    const float quarter = glm::quarter_pi<float>();
    const RoundedBox face{centre, {half, half}, half * 0.28f, quarter};
    RoundedBox side = face;
    side.centre.y += half * 0.32f;
    c.Fill(side, palette::TileSide());
    c.Fill(face, top);
}

Polygon StarShape(glm::vec2 centre, float outer, float inner) {
    Polygon star;
    star.radius = outer * 0.08f;
    for (int i = 0; i < 10; ++i) {
        const float angle = glm::pi<float>() * (static_cast<float>(i) / 5.0f - 0.5f);
        const float r = i % 2 == 0 ? outer : inner;
        star.points[star.count++] = centre + r * glm::vec2(std::cos(angle), std::sin(angle));
    }
    return star;
}

}  // namespace

render::TextureDesc MakeIcon(int size) {
    Image image(size, size);
    Canvas c(image);
    const RoundedBox frame{{0.5f, 0.5f}, {0.47f, 0.47f}, 0.2f};
    const glm::vec4 skyTop = Hex("#5DB8F0"), skyLow = Hex("#CDEFFF");
    c.Fill(frame,
           [&](glm::vec2 p) { return Mix(skyTop, skyLow, glm::clamp(p.y * 1.1f - 0.05f, 0.0f, 1.0f)); });
    // Far ground: the meadow of the first stages.
    const GimmickPalette meadow = PaletteOf(LevelGimmick::Gimmick::Basic);
    c.Fill(Intersect<RoundedBox, Circle>{frame, {{0.5f, 1.62f}, 0.78f}}, meadow.ground);

    // The track climbs from the lower left to a turn and goes on up to the left; tiles that share an
    // edge lie one tile's diagonal apart. The far ones first, so the near ones overlap them.
    constexpr float Half = 0.105f;
    constexpr float Step = Half * 1.42f;
    const glm::vec2 turn(0.54f, 0.56f);
    DrawTile(c, turn + glm::vec2(-2.0f * Step, -2.0f * Step), Half, palette::TileTop());
    DrawTile(c, turn + glm::vec2(-Step, -Step), Half, palette::TileTop());
    DrawTile(c, turn + glm::vec2(-2.0f * Step, 2.0f * Step), Half, palette::TileTop());
    DrawTile(c, turn + glm::vec2(-Step, Step), Half, palette::TileTop());
    DrawTile(c, turn, Half, palette::MarkerOn());

    c.FillOutlined(StarShape({0.80f, 0.24f}, 0.13f, 0.06f), palette::StarGold(), palette::Ink(), 0.016f);

    // The runner stands on the turn tile, seen from behind as in play; its feet sit low in its cell.
    const float scale = 0.5f * static_cast<float>(size);
    const glm::vec2 feet = turn + glm::vec2(0.0f, 0.02f);
    Canvas runner(image, (feet - glm::vec2(0.5f, 0.88f) * 0.5f) * static_cast<float>(size), scale,
                  {0, 0, size, size});
    DrawRunnerFrame(runner, false, 1);
    return image.ToTexture();
}

}  // namespace brindle::art
