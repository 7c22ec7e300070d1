/*
 * Holds the shared colours, each gimmick's normal and high-contrast palette, and the contrast
 * arithmetic that picks a readable mark colour. The high-contrast palette is the normal one with
 * some colours replaced, so a change to PaletteOf can reach both. MarkColorOn compares two
 * candidates through ContrastRatio, which rests on RelativeLuminance.
 */
#include "art/palette.h"

#include <algorithm>
#include <cmath>

#include "art/image.h"

namespace brindle::art {

namespace palette {
glm::vec4 TileTop() {
    return Hex("#FFF6E8");
}
glm::vec4 TileSide() {
    return Hex("#E6D6BE");
}
glm::vec4 RabbitTile() {
    return Hex("#F28C28");
}
glm::vec4 StartTile() {
    return Hex("#FFE9CC");
}
glm::vec4 StarGold() {
    return Hex("#FFD23F");
}
glm::vec4 GemCyan() {
    return Hex("#4CE0D2");
}
glm::vec4 MarkerOn() {
    return Hex("#FFB703");
}
glm::vec4 MarkerOff() {
    return Hex("#9A9A9A");
}
glm::vec4 Ink() {
    return Hex("#2B2340");
}
glm::vec4 RunnerBody() {
    return Hex("#FF6F61");
}
}  // namespace palette

// The braces fill the struct by position and the entries are all colours, so reordering its fields
// would swap colours without a compile error.
GimmickPalette PaletteOf(LevelGimmick::Gimmick gimmick) {
    using G = LevelGimmick::Gimmick;
    switch (gimmick) {
        case G::Zoom:
            return {Hex("#F2D08A"), Hex("#E4B96A"), Hex("#5E9E4F"), Hex("#C46A3C"),
                    Hex("#FF9A3C"), Hex("#6A3820"), Hex("#A82C00")};
        case G::Fast:
            return {Hex("#1E2A5A"), Hex("#2C3C78"),     Hex("#FF4FA3"), Hex("#3FE0FF"),
                    Hex("#FF4FA3"), palette::TileTop(), Hex("#FF9A30")};
        case G::Small:
            return {Hex("#8E6BBF"), Hex("#7A58AD"),     Hex("#E5484D"), Hex("#5FA35A"),
                    Hex("#A77BDE"), palette::TileTop(), Hex("#FFE830")};
        case G::Roll:
            return {Hex("#2F88C4"), Hex("#2A78B0"),     Hex("#F2D49B"), Hex("#3FAF5A"),
                    Hex("#2ED1C4"), palette::TileTop(), Hex("#FFE830")};
        case G::Rabbit:
            return {Hex("#C98B4A"), Hex("#F2C46B"), Hex("#F28C28"), Hex("#8A5A36"),
                    Hex("#F28C28"), Hex("#4A3020"), Hex("#8A1C00")};
        case G::Narrow:
            return {Hex("#EAF4FF"), Hex("#BFD9F2"), Hex("#2F6B4F"), Hex("#9CC8EC"),
                    Hex("#7CC4FF"), Hex("#445A7C"), Hex("#C04000")};
        case G::Basic:
        default:
            return {Hex("#4A9A4E"), Hex("#3F8A48"),     Hex("#2F7A3A"), Hex("#8B6A4E"),
                    Hex("#4CCB6A"), palette::TileTop(), Hex("#FFFA30")};
    }
}

GimmickPalette HighContrastPaletteOf(LevelGimmick::Gimmick gimmick) {
    using G = LevelGimmick::Gimmick;
    // Colours that are not replaced below, such as accent and swirl, keep their normal values.
    GimmickPalette pal = PaletteOf(gimmick);
    // ground, groundAlt, track, rabbit; a white track over a dark ground, or the other way round.
    auto set = [&pal](const char* ground, const char* groundAlt, const char* track, const char* rabbit) {
        pal.ground = Hex(ground);
        pal.groundAlt = Hex(groundAlt);
        pal.track = Hex(track);
        pal.rabbit = Hex(rabbit);
    };
    switch (gimmick) {
        case G::Zoom:
            set("#FFE6B0", "#F7D592", "#1A120C", "#6E1000");
            break;
        case G::Fast:
            set("#0E1430", "#17204A", "#FFFFFF", "#FFC850");
            // The grid lines of the night city stay dim enough not to lift the ground.
            pal.accentAlt = Hex("#2A4E70");
            break;
        case G::Small:
            set("#2A1B44", "#22163A", "#FFFFFF", "#FFE830");
            break;
        case G::Roll:
            set("#08203A", "#071A30", "#FFFFFF", "#FFF060");
            break;
        case G::Rabbit:
            set("#F5D39A", "#FFE7B8", "#1E120A", "#6E1000");
            break;
        case G::Narrow:
            set("#F2F8FF", "#D8E8F8", "#101A2C", "#7A1800");
            break;
        case G::Basic:
        default:
            set("#173A1C", "#1F4A24", "#FFFFFF", "#FFF030");
            break;
    }
    return pal;
}

float RelativeLuminance(glm::vec4 color) {
    // Undoes the sRGB curve, since the weights below apply to linear light: 0.5 becomes about
    // 0.214. Clamping first keeps the base of the power from going negative.
    auto linear = [](float c) {
        c = std::clamp(c, 0.0f, 1.0f);
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    // The weights add up to 1, so white gives 1 and black 0. Alpha plays no part.
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

float ContrastRatio(glm::vec4 a, glm::vec4 b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// On the grey of MarkerOff the dark mark reaches about 6.7 and the white one 2.8, so dark is
// chosen. A tie goes to dark as well.
glm::vec4 MarkColorOn(glm::vec4 tile) {
    const glm::vec4 dark = Hex("#14101C"), light = Hex("#FFFFFF");
    return ContrastRatio(tile, dark) >= ContrastRatio(tile, light) ? dark : light;
}

}  // namespace brindle::art
