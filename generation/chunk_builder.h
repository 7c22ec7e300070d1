#pragma once

#include <string>
#include <utility>

namespace brindle {

// Rounds to the nearest integer, an exact half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfToEven(float value);

// Wraps a product or sum to 32 bits the way the track rules' integer arithmetic does, without
// signed overflow.
int Wrap32(long long value);

// A source of chunks: stretches of exactly ChunkLength tiles between a stage's start and end tiles.
class ChunkBuilder {
public:
    // Tile kind digits of the chunk analysis encoding.
    static constexpr int Normal = 1;
    static constexpr int Shift = 2;
    static constexpr int Jump = 3;
    static constexpr int Empty = 4;
    static constexpr int Narrow = 5;

    virtual ~ChunkBuilder() = default;
    virtual std::string GetChunk(int level, int difficulty, int order) = 0;

    // Rewritten by MapCodeFactory::AppendChunks before each generated stage.
    int ChunkLength = 0;
    int LevelLength = 0;
};

// The chunk source of every generated stage. Draws only from brindle::random::Random, reseeded per
// chunk, so a chunk depends on (level, difficulty, order) alone.
class RandomChunkBuilder : public ChunkBuilder {
public:
    explicit RandomChunkBuilder(int seed);

    std::string GetChunk(int level, int difficulty, int order) override;

    int GetRandSeed(int level, int difficulty, int order) const;
    static float DifficultyPercent(int difficulty);
    int GetLevelActionTileCount() const;
    int GetActionTileCount(int level, int difficulty) const;
    int AddNoise(int actionTileCount, int level) const;
    static float GetJumpTileRatio(int level);
    // Returns (jump tile count, turn tile count).
    std::pair<int, int> ClampJumpTileCount(int jumpTileCount, int turnTileCount) const;

    void InsertTurnTiles(int turnTileCount);
    void InsertNormalTiles(int normalTileCount);
    void InsertJumpTiles(int jumpTileCount);
    void InsertAtRandomPosition(char tile);

    // The working buffer, for tests of the insert steps.
    const std::string& Buffer() const { return _stringBuilder; }
    void ClearBuffer() { _stringBuilder.clear(); }

private:
    std::string _stringBuilder;
    int _randSeed;
};

}  // namespace brindle
