/*
 * Enumerates chunks as decimal numbers, one digit per tile, and rates them by how many action
 * tiles they hold and how these are spaced. FixedChunkBuilder sorts its chunks once into a table
 * of complexity classes and serves a random one from the wanted class or the nearest filled class
 * below. GenerateAllC also places narrow tiles, rates with its own formulas and writes one line
 * per chunk to a text file. Both use the helpers at the top, which read a number from its lowest
 * digit, where the generators put the first tile.
 */
#include "generation/chunk_complexity.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/random/random.h"

namespace brindle {
namespace {

std::vector<int> DigitsFromStart(int chunk) {
    std::vector<int> digits;
    // Peels off the lowest digit first, so 4312 yields 2, 1, 3, 4. Zero yields no digits.
    for (int rest = chunk; rest > 0; rest /= 10) digits.push_back(rest % 10);
    return digits;
}

// Distances between consecutive action tiles, walking from the chunk's start.
template <typename IsAction>
std::pair<int, std::vector<int>> ActionCountAndDistances(int chunk, IsAction isAction) {
    int count = 0;
    int previous = -1;
    std::vector<int> distances;
    const std::vector<int> digits = DigitsFromStart(chunk);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (!isAction(digits[i])) continue;
        ++count;
        // The first action has no predecessor, so there is one distance fewer than actions: tiles
        // 2, 1, 3, 4 have actions at 0 and 2, hence a count of 2 and the single distance 2.
        if (previous >= 0) distances.push_back(static_cast<int>(i) - previous);
        previous = static_cast<int>(i);
    }
    return {count, distances};
}

// Ten times the population variance of the distances of at most two tiles.
float ShortDistanceTiming(int count, const std::vector<int>& distances) {
    if (count < 2) return 0.0f;
    float sum = 0.0f;
    int n = 0;
    for (int d : distances) {
        if (d < 3) {
            sum += static_cast<float>(d);
            ++n;
        }
    }
    // Happens when the actions all lie three or more tiles apart; the return avoids a division by
    // zero.
    if (n == 0) return 0.0f;
    const float mean = sum / static_cast<float>(n);
    float squares = 0.0f;
    for (int d : distances) {
        if (d < 3) {
            const float deviation = static_cast<float>(d) - mean;
            squares += deviation * deviation;
        }
    }
    // Distances 1 and 2 have mean 1.5 and variance 0.25, giving 2.5, the highest value possible
    // here. Equal short distances give 0.
    return 10.0f * (squares / static_cast<float>(n));
}

// Counts the first narrow tile after an action, even with other tiles between them; a second one
// needs a new action. Tiles 2, 1, 5, 5 count 1.
template <typename IsAction>
int NarrowAfterAction(int chunk, int narrowDigit, IsAction isAction) {
    int count = 0;
    bool afterAction = false;
    for (int digit : DigitsFromStart(chunk)) {
        if (isAction(digit)) {
            afterAction = true;
        } else if (digit == narrowDigit && afterAction) {
            ++count;
            afterAction = false;
        } else if (digit == narrowDigit) {
            afterAction = false;
        }
    }
    return count;
}

}  // namespace

std::string FormatTwoDecimals(float value) {
    // Rounding to whole hundredths first lets a tiny negative such as -0.001 become 0 and print
    // without a minus.
    const long long hundredths = std::llround(static_cast<double>(value) * 100.0);
    const long long magnitude = hundredths < 0 ? -hundredths : hundredths;
    char text[48];
    // The sign is printed apart because integer division loses it: -5 hundredths has a whole part
    // of 0 but must read "-0.05".
    std::snprintf(text, sizeof text, "%s%lld.%02lld", hundredths < 0 ? "-" : "", magnitude / 100,
                  magnitude % 100);
    return text;
}

// ---------------------------------------------------------------------------------------------
// FixedChunkBuilder
// ---------------------------------------------------------------------------------------------

std::string FixedChunkBuilder::GetChunk(int /*level*/, int complexity, int /*order*/) {
    const auto& table = BuildTable();
    // Class -1 always holds chunks (every chunk without action tiles), so the walk down ends there.
    for (int wanted = complexity; wanted >= LowestClass; --wanted) {
        const auto found = table.find(wanted);
        // An unfilled class is passed over for the next lower one, so a request above the highest
        // filled class ends up there.
        if (found == table.end() || found->second.empty()) continue;
        const auto& chunks = found->second;
        const int pick = random::Random::RangeInt(0, static_cast<int>(chunks.size()));
        return std::to_string(chunks[static_cast<size_t>(pick)].value);
    }
    // Reached when the walk finds no chunk, for instance when the request starts below
    // LowestClass.
    return {};
}

std::vector<int> FixedChunkBuilder::GenerateChunks() {
    std::vector<int> list;
    GenerateChunk(0, chunkLength, list);
    return list;
}

void FixedChunkBuilder::GenerateChunk(int prefix, int left, std::vector<int>& list) {
    if (left == 0) {
        // The prefix has its first tile in the highest digit; reversing moves it to the lowest,
        // where the analysis starts reading.
        list.push_back(ReverseNumber(prefix));
        return;
    }
    GenerateChunk(prefix * 10 + Normal, left - 1, list);
    GenerateChunk(prefix * 10 + Shift, left - 1, list);
    // A jump is added together with its gap and only where both fit, so each chunk fills the
    // length exactly. Length 2 gives the prefixes 11, 12, 21, 22 and 34.
    if (left >= 2) GenerateChunk(prefix * 100 + Jump * 10 + Empty, left - 2, list);
}

int FixedChunkBuilder::ReverseNumber(int chunk) {
    int reversed = 0;
    // No digit is lost because tile digits are never 0. Nine digits fit an int whatever their
    // values; longer chunks may not.
    for (int rest = chunk; rest > 0; rest /= 10) reversed = reversed * 10 + rest % 10;
    return reversed;
}

bool FixedChunkBuilder::IsActionTile(int digit) {
    return digit == Shift || digit == Jump;
}

std::pair<int, std::vector<int>> FixedChunkBuilder::GetActionTileCountAndDistanceList(int chunk) {
    return ActionCountAndDistances(chunk, IsActionTile);
}

float FixedChunkBuilder::GetDensity(int chunk) {
    const auto [count, distances] = GetActionTileCountAndDistanceList(chunk);
    // From two actions on there is at least one distance, so the mean below has a nonzero divisor.
    if (count < 2) return 0.0f;
    float sum = 0.0f;
    for (int d : distances) sum += static_cast<float>(d);
    const float mean = sum / static_cast<float>(distances.size());
    if (mean == 0.0f) return 0.0f;
    const auto squared = static_cast<float>(count * count);
    // Two actions two tiles apart give 4 / 2 = 2 before the division by the chunk length; more or
    // closer actions raise it.
    return squared / mean / static_cast<float>(chunkLength);
}

float FixedChunkBuilder::GetTiming(int chunk) {
    const auto [count, distances] = GetActionTileCountAndDistanceList(chunk);
    return ShortDistanceTiming(count, distances);
}

int FixedChunkBuilder::GetAccuracy(int chunk) {
    return NarrowAfterAction(chunk, Narrow, IsActionTile);
}

float FixedChunkBuilder::GetComplexity(float density, float timing, float /*accuracy*/) {
    return 5.0f * density + 3.0f * timing;
}

int FixedChunkBuilder::Complexity(int chunk) {
    // Accuracy is passed as 0 because the formula ignores it, and this generator places no narrow
    // tiles anyway.
    return MapComplexity(GetComplexity(GetDensity(chunk), GetTiming(chunk), 0.0f));
}

int FixedChunkBuilder::MapComplexity(float c) {
    // The first bound above the score decides, so a score equal to a bound belongs to the next
    // band: 1.5 is class 2.
    if (c < 0.5f) return -1;
    if (c < 0.9f) return 0;
    if (c < 1.5f) return 1;
    if (c < 2.6f) return 2;
    // Scores from 2.6 up to 2.9 share class -1 with those under 0.5, so they are drawn only when
    // the walk reaches that class.
    if (c < 2.9f) return -1;
    if (c < 4.0f) return 3;
    if (c < 6.5f) return 4;
    if (c < 8.5f) return 5;
    if (c < 12.0f) return 6;
    if (c < 14.0f) return 7;
    if (c < 16.0f) return 8;
    if (c < 19.5f) return 9;
    if (c < 20.0f) return 10;
    if (c < 30.0f) return 11;
    return 12;
}

const std::map<int, std::vector<FixedChunkBuilder::Chunk>>& FixedChunkBuilder::BuildTable() {
    // Built on the first call and constant afterwards. Chunks keep their generation order within a
    // class, so the same drawn index picks the same chunk.
    static const std::map<int, std::vector<Chunk>> table = [] {
        std::map<int, std::vector<Chunk>> built;
        for (int chunk : GenerateChunks()) built[Complexity(chunk)].push_back(Chunk{chunk});
        return built;
    }();
    return table;
}

// ---------------------------------------------------------------------------------------------
// GenerateAllC
// ---------------------------------------------------------------------------------------------

void GenerateAllC::GenerateString(int prefix, int left, std::vector<int>& list) {
    if (left == 0) {
        list.push_back(FixedChunkBuilder::ReverseNumber(prefix));
        return;
    }
    GenerateString(prefix * 10 + Normal, left - 1, list);
    GenerateString(prefix * 10 + Shift, left - 1, list);
    const int last = prefix % 10;
    // A narrow tile may open a chunk, since the empty prefix ends in 0, but it never follows
    // another narrow tile or a gap.
    if (last != Narrow && last != Empty) GenerateString(prefix * 10 + Narrow, left - 1, list);
    if (left >= 2) GenerateString(prefix * 100 + Jump * 10 + Empty, left - 2, list);
}

std::vector<int> GenerateAllC::GenerateChunks() {
    std::vector<int> list;
    GenerateString(0, ChunkTiles, list);
    return list;
}

bool GenerateAllC::IsActionTile(int digit) {
    return digit == Jump || digit == Shift;
}

float GenerateAllC::GetDensity(int chunk) {
    const auto [count, distances] = ActionCountAndDistances(chunk, IsActionTile);
    if (count < 2) return 0.0f;
    int sum = 0;
    for (int d : distances) sum += d;
    // Divides by the summed distances, which is the span from first to last action, not by their
    // mean and the length as FixedChunkBuilder does. Actions at 0, 1 and 3 give 9 / 3 = 3.
    return static_cast<float>(count * count) / static_cast<float>(sum);
}

float GenerateAllC::GetTiming(int chunk) {
    const auto [count, distances] = ActionCountAndDistances(chunk, IsActionTile);
    return ShortDistanceTiming(count, distances);
}

int GenerateAllC::GetAccuracy(int chunk) {
    return NarrowAfterAction(chunk, Narrow, IsActionTile);
}

float GenerateAllC::GetComplexity(float density, float timing, float accuracy) {
    return density + timing + accuracy;
}

std::string GenerateAllC::AnalyzeChunk(int chunk) {
    const float density = GetDensity(chunk);
    const float timing = GetTiming(chunk);
    const auto accuracy = static_cast<float>(GetAccuracy(chunk));
    // Chunk 5212 reads as tiles 2, 1, 2, 5: density 4 / 2 = 2.00, timing 0.00 for a single
    // distance, accuracy 1.00 and a total of 3.00.
    return std::to_string(chunk) + ":: D : " + FormatTwoDecimals(density) +
           " T : " + FormatTwoDecimals(timing) + " A : " + FormatTwoDecimals(accuracy) +
           " CPLX : " + FormatTwoDecimals(GetComplexity(density, timing, accuracy));
}

bool GenerateAllC::Generate(const std::filesystem::path& path) {
    std::error_code error;
    // A bare file name has no folder to create, and a folder that already exists leaves the error
    // clear.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        core::LogError("GenerateAllC::Generate(): cannot create the folder of " + path.string() + ": " +
                       error.message());
        return false;
    }
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out) {
        core::LogError("GenerateAllC::Generate(): cannot open " + path.string() + " for writing");
        return false;
    }
    for (int chunk : GenerateChunks()) out << AnalyzeChunk(chunk) << '\n';
    // Flushing before the check brings out failures still held in the buffer; an earlier failed
    // write also stays recorded in the stream until then.
    out.flush();
    if (!out) {
        core::LogError("GenerateAllC::Generate(): writing " + path.string() + " failed");
        return false;
    }
    return true;
}

}  // namespace brindle
