#pragma once

// Development tools that rate how hard short chunks are from the rhythm of their action tiles.
// Chunks are decimal integers, one digit per tile, the first tile in the least significant digit.
// Neither takes part in building stages.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "generation/chunk_builder.h"

namespace brindle {

// Picks a seven-tile chunk (digits of ChunkBuilder's constants) by complexity class.
class FixedChunkBuilder : public ChunkBuilder {
public:
    static constexpr int chunkLength = 7;
    static constexpr int LowestClass = -1;

    struct Chunk {
        int value;
    };

    // The digit text of a chunk of class `complexity`, or of the nearest lower class that has one;
    // empty when the class lies below every class.
    std::string GetChunk(int level, int complexity, int order) override;

    static std::vector<int> GenerateChunks();
    static void GenerateChunk(int prefix, int left, std::vector<int>& list);
    static int ReverseNumber(int chunk);
    static bool IsActionTile(int digit);
    static std::pair<int, std::vector<int>> GetActionTileCountAndDistanceList(int chunk);
    static float GetDensity(int chunk);
    static float GetTiming(int chunk);
    static int GetAccuracy(int chunk);
    static float GetComplexity(float density, float timing, float accuracy);
    static int Complexity(int chunk);
    static int MapComplexity(float complexity);
    static const std::map<int, std::vector<Chunk>>& BuildTable();
};

// Rates every five-tile chunk and writes the report, one line per chunk.
class GenerateAllC {
public:
    static constexpr int Normal = 1;
    static constexpr int Shift = 2;
    static constexpr int Narrow = 3;
    static constexpr int Jump = 4;
    static constexpr int Empty = 5;
    static constexpr int ChunkTiles = 5;

    static constexpr const char* DefaultReportPath = "Assets/Build/all.txt";

    static void GenerateString(int prefix, int left, std::vector<int>& list);
    static std::vector<int> GenerateChunks();
    static bool IsActionTile(int digit);
    static float GetDensity(int chunk);
    static float GetTiming(int chunk);
    static int GetAccuracy(int chunk);
    static float GetComplexity(float density, float timing, float accuracy);
    static std::string AnalyzeChunk(int chunk);

    // Writes the report to `path`, creating its folders and replacing the file. False, with a log
    // line naming the path, when it cannot be written.
    static bool Generate(const std::filesystem::path& path = DefaultReportPath);
};

// "0.00": two decimals, a half rounded away from zero.
std::string FormatTwoDecimals(float value);

}  // namespace brindle
