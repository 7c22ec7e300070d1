/*
 * Edits a generated tile string in place: it breaks up long plain runs with jumps, puts in the
 * tiles of Rabbit and Narrow stages, and inserts three stars. The first and last steps lengthen
 * the string, while the gimmick step only replaces tiles. Run breaking reseeds the shared
 * generator for each run and star placement reseeds it once, but the gimmick step continues from
 * the state it finds, so its result depends on what ran before.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/random/random.h"
#include "generation/chunk_builder.h"
#include "generation/level_gimmick.h"
#include "generation/map_code_factory.h"
#include "generation/tile_code.h"

namespace brindle {

using random::Random;

// ---------------------------------------------------------------------------------------------
// StraightSectionRemover
// ---------------------------------------------------------------------------------------------

void MapCodeFactory::StraightSectionRemover::Process(std::string& builder) {
    std::vector<std::pair<int, int>> runs;
    std::vector<int> breaks;
    // One break can leave a long run behind: a jump at the first tile of a ten-tile run leaves
    // nine plain ones. The search therefore repeats until no run of six remains. It ends because
    // every break uses up a plain tile and adds none.
    for (;;) {
        runs.clear();
        const std::string code = builder;
        FindStraightSection(FirstScannedIndex, static_cast<int>(code.size()) - 1, code, runs);
        if (runs.empty()) return;

        breaks.clear();
        for (const auto& [start, end] : runs) {
            // Seeding from the run's own position makes the break independent of earlier draws.
            Random::InitState(Wrap32(static_cast<long long>(start) + end));
            const int r = Random::RangeInt(start, end);
            // One gap was inserted by every earlier run of this step that lies to the left.
            int shift = 0;
            // Runs arrive middle first, not left to right, and r counts in the copy taken before
            // this step's insertions. After breaks at 20 and 8, a break at 30 has two gaps to its
            // left and lands at 32.
            for (int earlier : breaks)
                if (earlier < r) ++shift;
            breaks.push_back(r);
            const auto at = static_cast<size_t>(r + shift);
            builder[at] = TileCode::JUMP;
            builder.insert(at + 1, 1, TileCode::EMPTY);
        }
    }
}

void MapCodeFactory::StraightSectionRemover::FindStraightSection(
    int start, int end, std::string_view code, std::vector<std::pair<int, int>>& resultList) {
    if (start < 0 || end - start + 1 < MinRunLength || end >= static_cast<int>(code.size())) return;
    const int mid = (start + end) / 2;
    // The tile at mid need not be plain. If it is not, runEnd stays at mid and the run consists of
    // the plain tiles just left of it.
    int runStart = mid;
    while (runStart - 1 >= start && code[static_cast<size_t>(runStart - 1)] == TileCode::NORMAL) --runStart;
    int runEnd = mid;
    while (runEnd <= end && code[static_cast<size_t>(runEnd)] == TileCode::NORMAL) ++runEnd;
    if (runEnd - runStart >= MinRunLength) resultList.emplace_back(runStart, runEnd - 1);
    // Both remaining ranges border on the run just measured, so no run is cut in two or reported
    // twice. With plain tiles only at 12 to 18 in the range 5 to 24, mid is 14, (12, 18) is
    // stored, and 5 to 11 and 19 to 24 are searched next.
    FindStraightSection(start, runStart - 1, code, resultList);
    FindStraightSection(runEnd, end, code, resultList);
}

// ---------------------------------------------------------------------------------------------
// GimmickAdder
// ---------------------------------------------------------------------------------------------

void MapCodeFactory::GimmickAdder::Process(std::string& builder, int level) {
    if (level == 0) return;
    const auto gimmick = LevelGimmick::Get(level);
    // Among generated stages level 24 is the first Rabbit one and level 25 the first Narrow one;
    // other gimmicks leave the track unchanged.
    if (gimmick == LevelGimmick::Gimmick::Rabbit)
        AddRabbitTile(builder);
    else if (gimmick == LevelGimmick::Gimmick::Narrow)
        AddNarrowTiles(builder, level);
}

void MapCodeFactory::GimmickAdder::AddRabbitTile(std::string& builder) {
    // For 52 tiles the rabbit goes somewhere in 10 to 19. Both bounds come from the rounded-down
    // fifth.
    const int lo = static_cast<int>(builder.size()) / 5;
    const int hi = 2 * lo;
    for (int draw = 0; draw < MaxDraws; ++draw) {
        const auto i = static_cast<size_t>(Random::RangeInt(lo, hi));
        if (i < builder.size() && builder[i] == TileCode::NORMAL) {
            builder[i] = TileCode::RABBIT;
            return;
        }
    }
    for (int i = lo; i < hi; ++i) {
        if (builder[static_cast<size_t>(i)] == TileCode::NORMAL) {
            builder[static_cast<size_t>(i)] = TileCode::RABBIT;
            return;
        }
    }
    core::LogWarning(
        "MapCodeFactory::GimmickAdder::AddRabbitTile(): no plain tile in the second fifth of \"" + builder +
        "\"; the stage gets no rabbit");
}

void MapCodeFactory::GimmickAdder::AddNarrowTiles(std::string& builder, int level) {
    // The length term adds nothing up to level 50 and one tile from level 51 on, where lengths run
    // from 70 to 120.
    const int count = Random::RangeInt(2, 5) + Values::Length(level) / 70;
    const int lo = 10;
    const int hi = static_cast<int>(builder.size()) - 3;
    // A tile right after a gap is refused, so the landing tile of a jump keeps its full width.
    // Reading i - 1 is valid because i starts at 10. A tile already made narrow no longer counts
    // as plain, so none is chosen twice.
    auto fits = [&builder](int i) {
        return builder[static_cast<size_t>(i)] == TileCode::NORMAL &&
               builder[static_cast<size_t>(i - 1)] != TileCode::EMPTY;
    };
    for (int placed = 0; placed < count; ++placed) {
        bool done = false;
        for (int draw = 0; draw < MaxDraws && !done; ++draw) {
            const int i = Random::RangeInt(lo, hi);
            if (i >= lo && i < hi && fits(i)) {
                builder[static_cast<size_t>(i)] = TileCode::NARROW;
                done = true;
            }
        }
        for (int i = lo; i < hi && !done; ++i) {
            if (fits(i)) {
                builder[static_cast<size_t>(i)] = TileCode::NARROW;
                done = true;
            }
        }
        if (!done) {
            // The scan found no fitting tile, so no later one can: stop with what was placed.
            core::LogWarning("MapCodeFactory::GimmickAdder::AddNarrowTiles(): only " +
                             std::to_string(placed) + " of " + std::to_string(count) +
                             " narrow tiles fit in \"" + builder + "\"");
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// StarPositioner
// ---------------------------------------------------------------------------------------------

MapCodeFactory::StarPositioner::StarPositioner(int seed) : _randSeed(seed) {}

void MapCodeFactory::StarPositioner::PositionStars(int level, std::string& builder) const {
    Random::InitState(Wrap32(static_cast<long long>(level) + _randSeed));
    const int n = static_cast<int>(builder.size());
    // The section ends are fixed from the length before any star goes in. With 50 tiles they are
    // 19, 34 and 47, so the stars go in at 16, 31 and 44, each index counted with the earlier
    // stars already in place.
    const int e1 = (n - 5) / 3 + 4;
    const int e2 = ((n - 5) * 2) / 3 + 4;
    const int e3 = n - 3;
    AddStarToSection(builder, 0, e1);
    AddStarToSection(builder, e1, e2);
    AddStarToSection(builder, e2, e3);
}

void MapCodeFactory::StarPositioner::AddStarToSection(std::string& builder, int /*start*/, int end) {
    const int size = static_cast<int>(builder.size());
    // Only the end of the section decides the place, and no random draw is made.
    const int target = end - 3;
    // A star never separates a jump tile from its gap: aimed at the gap, it goes before the jump.
    int at = target >= 0 && target < size && builder[static_cast<size_t>(target)] == TileCode::EMPTY ? end - 4
                                                                                                     : target;
    // Generated codes are long enough; a short hand-made one gets its star at the nearest end.
    at = std::clamp(at, 0, size);
    builder.insert(static_cast<size_t>(at), 1, TileCode::STAR);
}

bool MapCodeFactory::StarPositioner::IsActionTile(char tileCode) {
    return tileCode == TileCode::LEFT || tileCode == TileCode::RIGHT || tileCode == TileCode::JUMP;
}

}  // namespace brindle
