#include "generation/level_gimmick.h"

#include <array>
#include <cstdint>

namespace brindle {

LevelGimmick::Gimmick LevelGimmick::Get(int level) {
    if (level == 0) return Gimmick::Basic;
    // 64-bit so the lowest ints do not overflow; C++'s % truncates like the 32-bit rule asks.
    return static_cast<Gimmick>(static_cast<int>((static_cast<int64_t>(level) - 12) % 7));
}

bool LevelGimmick::IsMember(Gimmick gimmick) {
    const int value = static_cast<int>(gimmick);
    return value >= 0 && value <= 6;
}

std::string_view LevelGimmick::Name(Gimmick gimmick) {
    static constexpr std::array<std::string_view, 7> names{"Basic", "Zoom",   "Fast",  "Small",
                                                           "Roll",  "Rabbit", "Narrow"};
    if (!IsMember(gimmick)) return {};
    return names[static_cast<size_t>(gimmick)];
}

}  // namespace brindle
