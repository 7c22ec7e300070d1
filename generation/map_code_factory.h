#pragma once

// MapCodeFactory: a stage's map code, fixed for stages 0 to 18 and generated for later ones.
//   map_code_factory.cpp   GetCode, the pipeline, the difficulty curves, the length table, the cache
//   map_post_processing.cpp  StraightSectionRemover, GimmickAdder, StarPositioner

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brindle {

class MapCodeFactory {
public:
    static constexpr int StartTilesCount = 4;
    static constexpr int EndTilesCount = 1;
    static constexpr int StarCount = 3;
    static constexpr int FixedCodeCount = 19;

    // The map code of `level` (0 to 499; later stages generate the same way). Cached: only the first
    // request of a generated stage draws from the random generator. A negative level has no track
    // and answers an empty code.
    static const std::string& GetCode(int level);

    // The uncached pipeline behind GetCode, for generated stages (19 and later).
    static std::string Generate(int level);

    static void AppendStartTiles(std::string& builder);
    static void AppendChunks(int level, std::span<const int> difficultyCurve, int chunkLength,
                             std::string& builder);
    static void AppendEndTiles(std::string& builder);

    class DifficultyCurve {
    public:
        static constexpr int CurveLength = 5;
        using Curve = std::array<int, CurveLength>;

        explicit DifficultyCurve(int randSeed);
        // Reseeds the generator with level + seed and draws the curve index.
        const Curve& GetCurve(int level) const;

    private:
        int _seed;
        std::array<Curve, 5> _curves;
    };

    struct Values {
        static int Length(int level);
    };

    struct StraightSectionRemover {
        static constexpr int MinRunLength = 6;
        static constexpr int FirstScannedIndex = 5;

        static void Process(std::string& builder);
        static void FindStraightSection(int start, int end, std::string_view code,
                                        std::vector<std::pair<int, int>>& resultList);
    };

    struct GimmickAdder {
        // The draw loops look for a fitting plain tile; after this many misses a left-to-right scan
        // decides, so a track with no fitting tile cannot hang the game.
        static constexpr int MaxDraws = 1000;

        static void Process(std::string& builder, int level);
        static void AddRabbitTile(std::string& builder);
        static void AddNarrowTiles(std::string& builder, int level);
    };

    class StarPositioner {
    public:
        explicit StarPositioner(int seed);
        // Reseeds with level + seed and leaves the generator there for whoever draws next.
        void PositionStars(int level, std::string& builder) const;
        static void AddStarToSection(std::string& builder, int start, int end);
        static bool IsActionTile(char tileCode);

    private:
        int _randSeed;
    };
};

}  // namespace brindle
