// brindle-mapcode [--from A] [--to B] [--json]: one line per stage with its map code, and with
// --json its gimmick and tuning numbers too.

#include <charconv>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/command_line.h"
#include "engine/context/context.h"
#include "engine/core/log.h"
#include "generation/level_gimmick.h"
#include "generation/level_tuning.h"
#include "generation/map_code_factory.h"

namespace {

constexpr int FirstLevel = 0;
constexpr int LastLevel = 499;

// Keeps the float's shortest decimal form instead of the longer double it widens to.
double ShortestDouble(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::stod(std::string(text, result.ptr));
}

nlohmann::ordered_json Describe(int level, const std::string& code) {
    using namespace brindle;
    const auto gimmick = LevelGimmick::Get(level);
    nlohmann::ordered_json line;
    line["level"] = level;
    line["code"] = code;
    // Stages 1 to 11 draw values outside the enumeration, and play as Basic stages do; the value
    // drawn is kept beside the name.
    line["gimmick"] = std::string(LevelGimmick::IsMember(gimmick) ? LevelGimmick::Name(gimmick) : "Basic");
    line["gimmick_value"] = static_cast<int>(gimmick);
    const int tileId = level * 1000;
    line["tile_scale"] = ShortestDouble(ScaleDecider::GetTileScale(tileId));
    line["narrow_width_level"] = ScaleDecider::GetNarrowTileWidthLevel(tileId);
    const SteadySpeedSetting speed = PlayerSpeedControllerFactory::Get(level);
    line["base_speed"] = ShortestDouble(speed.Speed);
    line["speed_multiplier"] = ShortestDouble(speed.Multiplier);
    const CameraControllerChoice camera = TapResponsiveCameraControllerFactory::Get(level);
    line["camera"] = std::string(TapResponsiveCameraControllerFactory::ClassName(camera.Kind));
    // The field of view the camera starts with: a zoom stage's is its zoomed-in one.
    if (camera.Kind == CameraControllerKind::TapResponsiveZoom) {
        line["default_fov"] = ShortestDouble(camera.ZoomInFov);
        line["zoom_out_fov"] = ShortestDouble(camera.ZoomOutFov);
    } else {
        line["default_fov"] = ShortestDouble(camera.DefaultFov);
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    // The stage tables and stores live in the session of an engine context.
    brindle::engine::Context context;
    CLI::App app("Prints one line per stage with its map code, from --from to --to.", "brindle-mapcode");
    brindle::cli::Prepare(app);
    int from = FirstLevel;
    int to = LastLevel;
    bool json = false;
    app.add_option("--from", from, "first stage, 0 to 499 (default 0)")
        ->type_name("A")
        ->check(brindle::cli::Quiet(CLI::Range(FirstLevel, LastLevel)));
    app.add_option("--to", to, "last stage, 0 to 499 (default 499)")
        ->type_name("B")
        ->check(brindle::cli::Quiet(CLI::Range(FirstLevel, LastLevel)));
    app.add_flag("--json", json, "one JSON object a line, with the gimmick and tuning numbers too");
    if (const auto outcome = brindle::cli::Parse(app, argc, argv); !outcome.proceed)
        return brindle::cli::Report(outcome);
    if (from > to) {
        return brindle::cli::Report(brindle::cli::UsageError(
            app, "--from " + std::to_string(from) + " is after --to " + std::to_string(to)));
    }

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
