/*
 * Builds a chunk as a string of tile codes from a seed derived from level, difficulty and order.
 * GetChunk first settles how many action tiles there are, splits them into jumps and turns, and
 * gives the remaining length to normal tiles. The insert steps then share one buffer: turns are
 * appended in order, normals and jumps go in at random positions, and last each jump is widened by
 * its gap.
 */
#include "generation/chunk_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "engine/random/random.h"
#include "generation/level_gimmick.h"
#include "generation/tile_code.h"

namespace brindle {

using random::Random;

int RoundHalfToEven(float value) {
    // Floor rather than truncation keeps the fraction from 0 up to 1 for negative values too: -2.5
    // gives -3 and 0.5, and the odd base moves up to -2.
    const float lower = std::floor(value);
    const float fraction = value - lower;
    const auto base = static_cast<int>(lower);
    if (fraction < 0.5f) return base;
    if (fraction > 0.5f) return base + 1;
    return (base % 2 == 0) ? base : base + 1;
}

int Wrap32(long long value) {
    // Conversion to unsigned keeps the low 32 bits by definition, so 2147483648 comes out as
    // -2147483648.
    return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))));
}

RandomChunkBuilder::RandomChunkBuilder(int seed) : _randSeed(seed) {
    _stringBuilder.reserve(64);
}

std::string RandomChunkBuilder::GetChunk(int level, int difficulty, int order) {
    _stringBuilder.clear();
    // The noise, turn and insert steps below draw from this one sequence, so reordering them or
    // adding a draw changes the chunk a given seed produces.
    Random::InitState(GetRandSeed(level, difficulty, order));

    const int actionTileCount = GetActionTileCount(level, difficulty);
    int count = AddNoise(actionTileCount, level);
    // The cap also lets ClampJumpTileCount end with no negative jumps: once every action is a
    // turn, the count fits.
    count = std::min(count, ChunkLength);

    const float ratio = GetJumpTileRatio(level);
    const float jumpShare = ratio * static_cast<float>(count);
    int jumps = static_cast<int>(jumpShare);
    int turns = count - jumps;
    std::tie(jumps, turns) = ClampJumpTileCount(jumps, turns);
    // A jump takes two tiles, itself and its gap. With length 10, 2 jumps and 2 turns, 4 normal
    // tiles remain.
    const int normals = ChunkLength - 2 * jumps - turns;

    InsertTurnTiles(turns);
    InsertNormalTiles(normals);
    InsertJumpTiles(jumps);
    return _stringBuilder;
}

int RandomChunkBuilder::GetRandSeed(int level, int difficulty, int order) const {
    const long long offset = static_cast<long long>(level) - 11;
    const int a = Wrap32(offset * offset);
    const long long d = difficulty;
    const long long o = order;
    const int sum = Wrap32(static_cast<long long>(a) + Wrap32(d * d * d * d) + Wrap32(o * o * o) + _randSeed);
    // With seed 0, level 20, difficulty 2 and order 3, a is 81 and the sum 81 + 16 + 27 = 124; the
    // result is 24 + 50 = 74.
    return Wrap32(static_cast<long long>(sum % 100) + static_cast<long long>(a / 50) * 50);
}

float RandomChunkBuilder::DifficultyPercent(int difficulty) {
    // Difficulty 0 gives 0.11 and each step adds 0.03, so 3 gives 0.2.
    return static_cast<float>(15 * difficulty + 55) / 500.0f;
}

int RandomChunkBuilder::GetLevelActionTileCount() const {
    if (LevelLength <= 30) return 6;
    const float scaled = static_cast<float>(LevelLength) * 0.6f;
    // Length 50 gives 30 - 18 = 12. Length 31 gives 18 - 18 = 0, which AddNoise later lifts to at
    // least 1.
    return static_cast<int>(scaled) - 18;
}

int RandomChunkBuilder::GetActionTileCount(int /*level*/, int difficulty) const {
    const float scaled = DifficultyPercent(difficulty) * static_cast<float>(GetLevelActionTileCount());
    return static_cast<int>(scaled);
}

int RandomChunkBuilder::AddNoise(int actionTileCount, int level) const {
    const auto spread = static_cast<float>(ChunkLength - actionTileCount);
    // Noise spans a quarter of the free tiles either way, or upwards only for Basic. Length 10
    // with 2 actions allows -2 to 2, or 0 to 2 for Basic.
    const float upper = spread * 0.25f;
    const float lower = LevelGimmick::Get(level) == LevelGimmick::Gimmick::Basic ? 0.0f : spread * -0.25f;
    const float noise = Random::RangeFloat(lower, upper);
    const float noisy = noise + static_cast<float>(actionTileCount);
    return std::max(1, RoundHalfToEven(noisy));
}

float RandomChunkBuilder::GetJumpTileRatio(int level) {
    // A separate generator seeded by the level gives its chunks the same ratio and leaves the
    // shared sequence untouched.
    random::IndependentRandom generator(level);
    return static_cast<float>(std::clamp(generator.NextDouble(), 0.3, 0.7));
}

std::pair<int, int> RandomChunkBuilder::ClampJumpTileCount(int jumpTileCount, int turnTileCount) const {
    int jumps = jumpTileCount;
    int turns = turnTileCount;
    // Turning one jump into a turn frees one tile. With length 10, 5 jumps and 3 turns need 13
    // tiles and end as 2 and 6.
    while (turns + 2 * jumps > ChunkLength) {
        --jumps;
        ++turns;
    }
    // Turns must be even because InsertTurnTiles emits them as a step aside and a step back.
    if (turns % 2 != 0) {
        ++turns;
        --jumps;
    }
    jumps = std::max(jumps, 0);
    return {jumps, turns};
}

void RandomChunkBuilder::InsertTurnTiles(int turnTileCount) {
    // State 0 is the centre, -1 follows a RIGHT and 1 a LEFT. Only the centre draws a direction;
    // the next turn undoes it.
    int state = 0;
    for (int i = 0; i < turnTileCount; ++i) {
        if (state == 0) {
            if (Random::RangeInt(0, 10) < 5) {
                _stringBuilder.push_back(TileCode::RIGHT);
                state = -1;
            } else {
                _stringBuilder.push_back(TileCode::LEFT);
                state = 1;
            }
        } else if (state == 1) {
            _stringBuilder.push_back(TileCode::RIGHT);
            state = 0;
        } else {
            _stringBuilder.push_back(TileCode::LEFT);
            state = 0;
        }
    }
}

void RandomChunkBuilder::InsertNormalTiles(int normalTileCount) {
    for (int i = 0; i < normalTileCount; ++i) InsertAtRandomPosition(TileCode::NORMAL);
}

void RandomChunkBuilder::InsertJumpTiles(int jumpTileCount) {
    for (int i = 0; i < jumpTileCount; ++i) InsertAtRandomPosition(TileCode::JUMP);
    // Every jump gets its gap only now, so the positions above never split a jump from its gap.
    const auto jumps =
        static_cast<size_t>(std::count(_stringBuilder.begin(), _stringBuilder.end(), TileCode::JUMP));
    if (jumps == 0) return;
    const size_t oldSize = _stringBuilder.size();
    _stringBuilder.resize(oldSize + jumps);
    size_t write = _stringBuilder.size();
    // Walking backwards expands in place: the write position stays at or beyond unread tiles, so
    // none is overwritten early. Normal, jump, normal becomes normal, jump, empty, normal.
    for (size_t read = oldSize; read-- > 0;) {
        const char tile = _stringBuilder[read];
        if (tile == TileCode::JUMP) _stringBuilder[--write] = TileCode::EMPTY;
        _stringBuilder[--write] = tile;
    }
}

void RandomChunkBuilder::InsertAtRandomPosition(char tile) {
    // The upper bound is exclusive, so the added 1 allows appending at the end and makes an empty
    // buffer work.
    const int index = Random::RangeInt(0, static_cast<int>(_stringBuilder.size()) + 1);
    _stringBuilder.insert(_stringBuilder.begin() + index, tile);
}

}  // namespace brindle
