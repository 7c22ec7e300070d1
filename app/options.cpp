#include "app/options.h"

#include <CLI/CLI.hpp>
#include <string_view>

#include "state/level.h"

namespace brindle {
namespace {

ParsedOptions Fail(std::string message) {
    return {std::nullopt, UsageExitCode, std::move(message)};
}

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    CLI::App app("Brindle, a one-touch runner.", "brindle");
    bool headless = false;
    bool autoplay = false;
    std::string dataDir;
    int stage = 0;
    std::optional<int> untilStage;
    std::optional<int> failAtStage;
    app.add_flag("--headless", headless, "run without a window or audio");
    app.add_flag("--autoplay", autoplay, "let the autopilot play one run");
    // Any stage can be played in the window; a headless autoplay run must still enter a later one.
    app.add_option("--stage", stage, "the stage the run starts on, 0 to 499")
        ->check(CLI::Range(0, Level::LevelMax));
    app.add_option("--until-stage", untilStage, "stop when the runner enters this stage")
        ->check(CLI::Range(1, Level::LevelMax));
    app.add_option("--fail-at-stage", failAtStage, "miss the first tap of this stage on purpose and fall")
        ->check(CLI::Range(0, Level::LevelMax));
    app.add_option("--data-dir", dataDir, "where progress is kept (default: $XDG_DATA_HOME/brindle)");
    std::optional<int> width, height;
    std::string screenshot;
    int frames = 1;
    bool fullscreen = false;
    app.add_option("--width", width, "window width in screen units")->check(CLI::Range(320, 16384));
    app.add_option("--height", height, "window height in screen units")->check(CLI::Range(240, 16384));
    app.add_flag("--fullscreen", fullscreen, "start in fullscreen (F11 toggles)");
    app.add_option("--screenshot", screenshot,
                   "render --frames frames in a hidden window, write this PNG, exit");
    app.add_option("--frames", frames, "frames of 1/60 s before the screenshot")
        ->check(CLI::Range(1, 100000));
    std::string script;
    bool noAds = false;
    app.add_option(
        "--script", script,
        "run the game under this script of taps, presses and checks (with --screenshot: then the PNG)");
    app.add_flag("--no-ads", noAds, "make no rewarded video available");
    std::string saveSync = "each";
    app.add_option("--save-sync", saveSync,
                   "headless autoplay: 'each' flushes every save to the disk before the run goes on, as the "
                   "game does; 'end' flushes them once when the run ends (a crash of the machine meanwhile "
                   "can lose the run's saves)")
        ->check(CLI::IsMember({"each", "end"}));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {std::nullopt, 0, app.help()};
    } catch (const CLI::ParseError& e) {
        return Fail(std::string(e.what()) + "\nRun with --help for more information.");
    }
    // An empty value would quietly mean the default directory, or no script at all.
    for (const char* name : {"--data-dir", "--script"}) {
        const std::string& value = std::string_view(name) == "--data-dir" ? dataDir : script;
        if (app.count(name) > 0 && value.empty()) {
            return Fail(std::string(name) +
                        " \"\": the value is empty; give a path, or leave the option out");
        }
    }

    if (!headless) {
        if (autoplay && !script.empty()) return Fail("--script and --autoplay cannot be combined");
        AppOptions options;
        options.windowAutoplay = autoplay;
        options.mode = screenshot.empty() ? AppMode::Windowed : AppMode::Screenshot;
        options.dataDir = dataDir;
        options.stage = stage;
        options.stageGiven = app.count("--stage") > 0;
        options.width = width;
        options.height = height;
        options.fullscreen = fullscreen;
        options.screenshotPath = screenshot;
        options.frames = frames;
        options.script = script;
        options.noAds = noAds;
        return {options, 0, {}};
    }
    if (headless && !script.empty()) {
        if (autoplay) return Fail("--script and --autoplay cannot be combined");
        AppOptions options;
        options.mode = AppMode::HeadlessScript;
        options.dataDir = dataDir;
        options.script = script;
        options.noAds = noAds;
        return {options, 0, {}};
    }
    if (!headless || !autoplay) {
        return Fail("headless runs need --autoplay or --script FILE");
    }
    if (!untilStage) return Fail("--until-stage is required with --autoplay");
    if (*untilStage <= stage) return Fail("--until-stage must be after --stage");
    if (failAtStage && (*failAtStage < stage || *failAtStage >= *untilStage)) {
        return Fail("--fail-at-stage must be from --stage up to, not including, --until-stage");
    }

    AppOptions options;
    options.mode = AppMode::HeadlessAutoplay;
    options.dataDir = dataDir;
    options.stage = stage;
    options.untilStage = *untilStage;
    options.failAtStage = failAtStage;
    options.saveDurability = saveSync == "end" ? Durability::AtEnd : Durability::EverySave;
    return {options, 0, {}};
}

}  // namespace brindle
