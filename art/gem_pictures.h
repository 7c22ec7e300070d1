#pragma once

#include <array>
#include <string>

#include "art/sprite_sheet.h"

namespace brindle::art {

// The secret gems' pictures: thirteen cut stones, the stone that hides a gem with its crack
// stages, the reveal's flash, the glow behind a found gem and the "new" mark.
namespace gem_regions {
inline constexpr int GemCount = 13;
// Indexed by a gem's look (0 to 12); the scene pairs looks with gems.
std::string Gem(int look);
// Index = hits still needed, 4 (whole) to 0 (broken open).
std::string Stone(int hitsLeft);
inline constexpr int StoneStages = 5;
// Chips knocked off the stone by a hit, in a few shapes.
std::string StoneChip(int shape);
inline constexpr int StoneChipShapes = 3;
inline constexpr const char* Flash = "gem_flash";
inline constexpr const char* Glow = "gem_glow";
inline constexpr const char* NewMark = "gem_new";
}  // namespace gem_regions

SpriteSheet MakeGemSheet();

}  // namespace brindle::art
