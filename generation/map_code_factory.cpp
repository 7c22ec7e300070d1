/*
 * Answers a stage's map code, one character per tile. The cache starts with the fixed codes, and a
 * later stage is built on its first request and then kept. Building picks a curve of five
 * difficulties, turns each into a chunk between plain start and end tiles, and lets three passes
 * edit the result for straight runs, gimmicks and stars. The steps share one random generator, so
 * their order is part of the result.
 */
#include "generation/map_code_factory.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/random/random.h"
#include "generation/chunk_builder.h"
#include "generation/tile_code.h"
#include "state/session.h"

namespace brindle {
namespace {

constexpr int ChunkBuilderSeed = 35813569;
constexpr int DifficultyCurveSeed = 35912350;
constexpr int StarPositionerSeed = 69462901;

constexpr std::array<std::string_view, MapCodeFactory::FixedCodeCount> FixedCodes{
    "----*>-*-<--*--",
    "----->-*--<-*-<-*>--",
    "-----^ -*>---^ *-<*-",
    "-----<*--^ ---^ *->--^ *-",
    "----*--*-<>-*--",
    "----*--><-*---<>*---",
    "------<>*-^ -->--<>-*<-*-",
    "----*-^ ^ -*--^ ^ *-",
    "-----^ ^ -*->--^ ^ *-<-*-",
    "-----^ <*--^ -->*-^ ---^ ^ *--",
    "------->^ --*<^ -*-<--->^ *---",
    "------><>*--^ --<<-->*--<*>---",
    "------^ ><<--*>-^ -->--^ *-<*-",
    "------>--<*-<-->*--<^ ->^ -*><---",
    "-------^ <-*->--->*-<^ --<--^ *>---",
    "----^ -<--^ -*>----><*--^ -->--^ *-<----",
    "------<*>----^ >--<--->-*-<<--^ --->*---",
    "------<>>-*<----w----->----*-<---^ --<>-*^ --",
    "------>-|-*--<----<--^ --->*|----^ >--^ <-*--",
};

// Created on first use, in this order, as the generator state of a run depends on nothing else.
struct FactoryState {
    RandomChunkBuilder chunkBuilder{ChunkBuilderSeed};
    MapCodeFactory::DifficultyCurve difficultyCurve{DifficultyCurveSeed};
    MapCodeFactory::StarPositioner starPositioner{StarPositionerSeed};
    std::unordered_map<int, std::string> mapCodeCache;

    FactoryState() {
        mapCodeCache.reserve(1024);
        // Preloading the fixed codes means GetCode() finds stages 0 to 18 in the cache and does
        // not generate them.
        for (int level = 0; level < MapCodeFactory::FixedCodeCount; ++level)
            mapCodeCache.emplace(level, std::string(FixedCodes[static_cast<size_t>(level)]));
    }
};

FactoryState& State() {
    return GameSession::Get<FactoryState>();
}

}  // namespace

const std::string& MapCodeFactory::GetCode(int level) {
    static const std::string noTrack;
    if (level < 0) {
        core::LogWarning("MapCodeFactory::GetCode(): level " + std::to_string(level) +
                         " is below 0 and has no track; ask for 0 to 499");
        return noTrack;
    }
    FactoryState& state = State();
    if (auto found = state.mapCodeCache.find(level); found != state.mapCodeCache.end()) return found->second;
    // References to unordered_map elements survive rehashing, so codes handed out earlier stay
    // valid as stages are added.
    return state.mapCodeCache.emplace(level, Generate(level)).first->second;
}

std::string MapCodeFactory::Generate(int level) {
    FactoryState& state = State();
    const DifficultyCurve::Curve& curve = state.difficultyCurve.GetCurve(level);
    // Integer division drops the remainder. Stage 25 has length 55, so (55 - 8) / 5 = 9 and the
    // assembled code has 4 + 5 * 9 + 1 = 50 tiles, not 55.
    const int chunkLength = (Values::Length(level) - 8) / static_cast<int>(curve.size());

    std::string builder;
    builder.reserve(static_cast<size_t>(Values::Length(level)) + 32);
    AppendStartTiles(builder);
    AppendChunks(level, curve, chunkLength, builder);
    AppendEndTiles(builder);
    StraightSectionRemover::Process(builder);
    GimmickAdder::Process(builder, level);
    // Stars go last because this step reseeds the shared generator; moved earlier, it could change
    // what later steps draw.
    state.starPositioner.PositionStars(level, builder);
    return builder;
}

void MapCodeFactory::AppendStartTiles(std::string& builder) {
    builder.append(static_cast<size_t>(StartTilesCount), TileCode::NORMAL);
}

void MapCodeFactory::AppendChunks(int level, std::span<const int> difficultyCurve, int chunkLength,
                                  std::string& builder) {
    // The chunk source is shared between stages, so both lengths must be set before the first
    // GetChunk().
    RandomChunkBuilder& chunks = State().chunkBuilder;
    chunks.ChunkLength = chunkLength;
    chunks.LevelLength = Values::Length(level);
    for (size_t order = 0; order < difficultyCurve.size(); ++order)
        builder += chunks.GetChunk(level, difficultyCurve[order], static_cast<int>(order));
}

void MapCodeFactory::AppendEndTiles(std::string& builder) {
    builder.append(static_cast<size_t>(EndTilesCount), TileCode::NORMAL);
}

// Every curve sums to 15, so the pick moves the hard chunks around without changing the total.
MapCodeFactory::DifficultyCurve::DifficultyCurve(int randSeed)
    : _seed(randSeed),
      _curves{{{4, 2, 1, 3, 5}, {1, 3, 2, 5, 4}, {1, 2, 4, 5, 3}, {2, 2, 3, 4, 4}, {3, 3, 3, 3, 3}}} {}

const MapCodeFactory::DifficultyCurve::Curve& MapCodeFactory::DifficultyCurve::GetCurve(int level) const {
    // The sum is taken in 64 bits and then wrapped, so a level near the int limit cannot overflow.
    random::Random::InitState(Wrap32(static_cast<long long>(level) + _seed));
    const int index = random::Random::RangeInt(0, static_cast<int>(_curves.size()));
    return _curves[static_cast<size_t>(index)];
}

// From 20 on each bound is inclusive: stage 30 gives 55, stage 31 gives 60.
int MapCodeFactory::Values::Length(int level) {
    if (level < 19) return 25;
    if (level <= 20) return 50;
    if (level <= 30) return 55;
    if (level <= 40) return 60;
    if (level <= 50) return 65;
    if (level <= 60) return 70;
    if (level <= 110) return 75;
    if (level <= 210) return 80;
    if (level <= 360) return 85;
    if (level <= 460) return 90;
    if (level <= 510) return 110;
    return 120;
}

}  // namespace brindle
