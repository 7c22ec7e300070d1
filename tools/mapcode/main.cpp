// brindle-mapcode [--from A] [--to B] [--json]: one line per stage with its map code, and with
// --json its gimmick and tuning numbers too.

#include <charconv>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "generation/level_gimmick.h"
#include "generation/level_tuning.h"
#include "generation/map_code_factory.h"

namespace {

constexpr int FirstLevel = 0;
constexpr int LastLevel = 499;
constexpr int UsageError = 2;

constexpr std::string_view Usage =
    "usage: brindle-mapcode [--from A] [--to B] [--json]\n"
    "  prints one line per stage from A to B (default 0 to 499, both within 0 to 499)\n";

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Keeps the float's shortest decimal form instead of the longer double it widens to.
double ShortestDouble(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::stod(std::string(text, result.ptr));
}

int Fail(const std::string& message) {
    std::cerr << "brindle-mapcode: " << message << "\n" << Usage;
    return UsageError;
}

nlohmann::ordered_json Describe(int level, const std::string& code) {
    using namespace brindle;
    const auto gimmick = LevelGimmick::Get(level);
    nlohmann::ordered_json line;
    line["level"] = level;
    line["code"] = code;
    if (LevelGimmick::IsMember(gimmick))
        line["gimmick"] = std::string(LevelGimmick::Name(gimmick));
    else
        line["gimmick"] = static_cast<int>(gimmick);
    const int tileId = level * 1000;
    line["tile_scale"] = ShortestDouble(ScaleDecider::GetTileScale(tileId));
    line["narrow_width_level"] = ScaleDecider::GetNarrowTileWidthLevel(tileId);
    const SteadySpeedSetting speed = PlayerSpeedControllerFactory::Get(level);
    line["base_speed"] = ShortestDouble(speed.Speed);
    line["speed_multiplier"] = ShortestDouble(speed.Multiplier);
    const CameraControllerChoice camera = TapResponsiveCameraControllerFactory::Get(level);
    line["camera"] = std::string(TapResponsiveCameraControllerFactory::ClassName(camera.Kind));
    line["default_fov"] = ShortestDouble(TapResponsiveCameraControllerFactory::GetDefaultFOV(level));
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    int from = FirstLevel;
    int to = LastLevel;
    bool json = false;

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--json") {
            json = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        if (name != "--from" && name != "--to") return Fail("unknown argument '" + std::string(arg) + "'");
        if (!value) {
            if (i + 1 >= argc) return Fail(std::string(name) + " needs a stage number");
            value = argv[++i];
        }
        const std::optional<int> level = ParseInt(*value);
        if (!level)
            return Fail(std::string(name) + " expects a whole number, got '" + std::string(*value) + "'");
        if (*level < FirstLevel || *level > LastLevel)
            return Fail(std::string(name) + " " + std::to_string(*level) + " is outside the stages 0 to 499");
        (name == "--from" ? from : to) = *level;
    }
    if (from > to) return Fail("--from " + std::to_string(from) + " is after --to " + std::to_string(to));

    brindle::core::SetMinimumLogLevel(brindle::core::LogLevel::Warning);
    for (int level = from; level <= to; ++level) {
        const std::string& code = brindle::MapCodeFactory::GetCode(level);
        if (json)
            std::cout << Describe(level, code).dump() << '\n';
        else
            std::cout << level << '\t' << code << '\n';
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
