#pragma once

#include <array>
#include <glm/vec4.hpp>

#include "generation/level_gimmick.h"

namespace brindle::art {

// The colours every piece of art agrees on.
namespace palette {
glm::vec4 TileTop();     // cream #FFF6E8
glm::vec4 TileSide();    // a shade darker
glm::vec4 RabbitTile();  // carrot orange, the carrot sprite; rabbit tiles take their world's colour
glm::vec4 StartTile();   // slightly warmer cream
glm::vec4 StarGold();    // #FFD23F
glm::vec4 GemCyan();     // #4CE0D2
glm::vec4 MarkerOn();    // #FFB703, the tint of the next tap marker
glm::vec4 MarkerOff();   // dim grey tint of idle markers
glm::vec4 Ink();         // the dark outline of characters and text
glm::vec4 RunnerBody();
}  // namespace palette

// A gimmick's world: its two ground colours, an accent for objects, its swirl colour, the top of its
// track, chosen to stand out from both ground colours, and the top of its rabbit tiles: warm and
// saturated, on the same side of the ground's lightness as the track (a mid-tone ground leaves no
// room between), so they stand out from the ground and, by their hue, from the track.
struct GimmickPalette {
    glm::vec4 ground;
    glm::vec4 groundAlt;
    glm::vec4 accent;
    glm::vec4 accentAlt;
    glm::vec4 swirl;
    glm::vec4 track;
    glm::vec4 rabbit;
};

// Every member of LevelGimmick in enumeration order.
inline constexpr std::array<LevelGimmick::Gimmick, 7> AllGimmicks = {
    LevelGimmick::Gimmick::Basic, LevelGimmick::Gimmick::Zoom, LevelGimmick::Gimmick::Fast,
    LevelGimmick::Gimmick::Small, LevelGimmick::Gimmick::Roll, LevelGimmick::Gimmick::Rabbit,
    LevelGimmick::Gimmick::Narrow};

// Values outside the enumeration get the Basic palette, as everywhere else in the art.
GimmickPalette PaletteOf(LevelGimmick::Gimmick gimmick);

// The same worlds for the high-contrast track: the ground pushed dark under a white track, or light
// under a near-black one, so tiles and ground stand 7 : 1 or more apart (relative luminance) with the
// tiles lit; rabbit tiles keep their warm hue at the track's end of the scale. The accents, swirl
// and objects stay those of PaletteOf.
GimmickPalette HighContrastPaletteOf(LevelGimmick::Gimmick gimmick);

// The WCAG relative luminance of a colour (its alpha ignored), and the contrast ratio of two.
float RelativeLuminance(glm::vec4 color);
float ContrastRatio(glm::vec4 a, glm::vec4 b);

// The colour of the marks drawn on a tile of this colour: near-black on a light tile, white on a
// dark one, whichever stands farther from it.
glm::vec4 MarkColorOn(glm::vec4 tile);

}  // namespace brindle::art
