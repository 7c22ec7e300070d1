#include "replay/stage_digest.h"

#include <bit>
#include <string>

#include "generation/level_gimmick.h"
#include "generation/level_tuning.h"
#include "generation/map_code_factory.h"
#include "state/session.h"
#include "track/tile_id_decoder.h"

namespace brindle {
namespace {

// Raise it when the rules of play change in a way the map codes and tuning do not show (the runner's
// or a collectible's size, the death rules, the jump): replays made before then no longer apply.
// 2: a star is collected within 0.3 of the runner, no longer 0.55.
constexpr std::uint64_t PlayRulesRevision = 2;

constexpr std::uint64_t FnvOffset = 14695981039346656037ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;

void Mix(std::uint64_t& hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= FnvPrime;
    }
}

void Mix(std::uint64_t& hash, float value) {
    Mix(hash, std::uint64_t{std::bit_cast<std::uint32_t>(value)});
}

// The tuning of the speed reseeds the shared generator, so a stage's part is worked out once.
struct Digests {
    std::uint64_t of[500] = {};
    bool known[500] = {};
};

std::uint64_t OfStage(int stage) {
    Digests& digests = GameSession::Get<Digests>();
    const auto at = static_cast<std::size_t>(stage);
    if (digests.known[at]) return digests.of[at];
    std::uint64_t hash = FnvOffset;
    Mix(hash, static_cast<std::uint64_t>(stage));
    const std::string& code = MapCodeFactory::GetCode(stage);
    Mix(hash, static_cast<std::uint64_t>(code.size()));
    for (const char c : code) Mix(hash, static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
    const SteadySpeedSetting speed = PlayerSpeedControllerFactory::Get(stage);
    Mix(hash, speed.Speed);
    Mix(hash, speed.Multiplier);
    Mix(hash, static_cast<std::uint64_t>(LevelGimmick::Get(stage)));
    const int firstTile = TileIDDecoder::LevelToId(stage);
    Mix(hash, ScaleDecider::GetTileScale(firstTile));
    Mix(hash, static_cast<std::uint64_t>(ScaleDecider::GetNarrowTileWidthLevel(firstTile)));
    digests.of[at] = hash;
    digests.known[at] = true;
    return hash;
}

}  // namespace

std::uint64_t StageDigest(int first, int last) {
    std::uint64_t hash = FnvOffset;
    Mix(hash, PlayRulesRevision);
    if (first < 0 || last >= 500 || first > last) return hash;
    for (int stage = first; stage <= last; ++stage) Mix(hash, OfStage(stage));
    return hash;
}

}  // namespace brindle
