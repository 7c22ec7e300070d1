#pragma once

#include <array>

#include "gems/secret_gem_data.h"

namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

inline constexpr int GemDataCount = 13;

// Every gem's authored data, in the order of the manager's children; pictures filled from the art
// library when one is loaded. Kept by the game session, so gems may point into it while it lasts.
const std::array<SecretGemData, GemDataCount>& GemDataSet(const art::ArtLibrary* art);

}  // namespace brindle
