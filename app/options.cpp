#include "app/options.h"

#include <span>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "cli/data_directory.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/install_layout.h"
#include "play/autoplay_run.h"
#include "state/level.h"
#include "track/tile_id_decoder.h"
#include "ui/tutorial/tutorial_manager.h"

namespace brindle {
namespace {

// Every option as parsed, before the mode is worked out. A new option adds a field here, a line in
// AddOptions() and, when a mode uses it, a line in that mode's part of ToAppOptions().
struct RawOptions {
    bool headless = false;
    bool autoplay = false;
    std::string dataDir;
    int stage = 0;
    std::optional<int> untilStage;
    std::optional<int> failAtStage;
    std::optional<int> failAtTile;
    bool noStars = false;
    std::optional<int> width, height;
    bool fullscreen = false;
    std::string screenshot;
    int frames = 1;
    std::string script;
    std::string replay;
    bool noAds = false;
    std::string saveSync = "each";
    std::string soundLog;
    std::string audioWav;
};

void AddOptions(CLI::App& app, RawOptions& o) {
    app.add_flag("--headless", o.headless, "run without a window or audio");
    app.add_flag("--autoplay", o.autoplay, "let the autopilot play one run");
    // Any stage can be played in the window; a headless autoplay run must still enter a later one.
    app.add_option("--stage", o.stage, "the stage the run starts on, 0 to 499")
        ->type_name("N")
        ->check(cli::Quiet(CLI::Range(0, Level::LevelMax)));
    app.add_option("--until-stage", o.untilStage, "stop when the runner enters this stage, 1 to 499")
        ->type_name("T")
        ->check(cli::Quiet(CLI::Range(1, Level::LevelMax)));
    // The tutorial stages wait for every tap, so nobody can fall there.
    app.add_option("--fail-at-stage", o.failAtStage,
                   "miss the first tap of this stage on purpose and fall, 4 to 499 (the tutorial stages wait "
                   "for every tap)")
        ->type_name("K")
        ->check(cli::Quiet(CLI::Range(TutorialManager::TutorialLevels, Level::LevelMax)));
    app.add_option("--fail-at-tile", o.failAtTile,
                   "fall on purpose from this tile (stage x 1000 + its place on the stage): miss its tap, or "
                   "turn early on it; a stage of 4 or later, as the first ones teach")
        ->type_name("ID")
        ->check(cli::Quiet(CLI::Range(TutorialManager::TutorialLevels * 1000, Level::LevelMax * 1000 + 999)));
    app.add_flag("--no-stars", o.noStars,
                 "headless autoplay: pass every star the track lets the runner pass without falling (turns "
                 "timed early), as for the gem of a clear without stars");
    cli::AddDataDirOption(app, o.dataDir, "where progress is kept (default: $XDG_DATA_HOME/brindle)");
    app.add_option("--width", o.width, "window width in screen units, 320 to 16384")
        ->type_name("W")
        ->check(cli::Quiet(CLI::Range(320, 16384)));
    app.add_option("--height", o.height, "window height in screen units, 240 to 16384")
        ->type_name("H")
        ->check(cli::Quiet(CLI::Range(240, 16384)));
    app.add_flag("--fullscreen", o.fullscreen, "start in fullscreen (F11 toggles)");
    app.add_option("--screenshot", o.screenshot,
                   "render --frames frames in a hidden window, write this PNG, exit")
        ->type_name("PNG");
    app.add_option("--frames", o.frames, "frames of 1/60 s before the screenshot, 1 to 100000")
        ->type_name("N")
        ->check(cli::Quiet(CLI::Range(1, 100000)));
    app.add_option(
           "--script", o.script,
           "run the game under this script of taps, presses and checks (with --screenshot: then the PNG)")
        ->type_name("FILE");
    app.add_option(
           "--replay", o.replay,
           "play this replay file (a recorded run); headless: then print the autoplay run's JSON line")
        ->type_name("FILE");
    app.add_flag("--no-ads", o.noAds, "make no rewarded video available");
    app.add_option("--save-sync", o.saveSync,
                   "headless autoplay: 'each' flushes every save to the disk before the run goes on, as the "
                   "game does; 'end' flushes them once when the run ends (a crash of the machine meanwhile "
                   "can lose the run's saves)")
        ->type_name("WHEN")
        ->check(cli::Quiet(CLI::IsMember({"each", "end"})));
    app.add_option("--sound-log", o.soundLog, "write one JSON line per sound played to this file")
        ->type_name("FILE");
    app.add_option("--audio-wav", o.audioWav,
                   "headless: render the mix to this 16-bit 48 kHz stereo WAV, in step with the frames")
        ->type_name("FILE");
}

// The folders in use, under the option list (--help comes after --data-dir has been read).
std::string Footer(const RawOptions& o) {
    return cli::DataDirFooter(o.dataDir) + "\nGame files: " + platform::GameFilesDirectory().string();
}

// Options that only one way of running uses, and what they need; a way of running that does nothing
// with one refuses it rather than quietly ignoring it.
constexpr const char* AutoplayOnly[] = {"--until-stage", "--fail-at-stage", "--fail-at-tile", "--no-stars",
                                        "--save-sync"};
constexpr const char* WindowOnly[] = {"--width", "--height", "--fullscreen", "--screenshot"};

// The first of `names` given on the command line; null when none was.
const char* FirstGiven(const CLI::App& app, std::span<const char* const> names) {
    for (const char* name : names)
        if (app.count(name) > 0) return name;
    return nullptr;
}

ParsedOptions Fail(const CLI::App& app, std::string_view message) {
    cli::ParseOutcome outcome = cli::UsageError(app, message);
    return {std::nullopt, outcome.exitCode, std::move(outcome.text)};
}

ParsedOptions ToAppOptions(const CLI::App& app, const RawOptions& o) {
    // An empty value would quietly mean no script or no file at all.
    for (const char* name : {"--script", "--sound-log", "--audio-wav", "--replay"}) {
        const std::string_view n(name);
        const std::string& value = n == "--script"      ? o.script
                                   : n == "--sound-log" ? o.soundLog
                                   : n == "--replay"    ? o.replay
                                                        : o.audioWav;
        if (app.count(name) > 0 && value.empty()) {
            return Fail(
                app, std::string(name) + " \"\": the value is empty; give a path, or leave the option out");
        }
    }
    cli::DataDirChoice data = cli::ChooseDataDir(app, o.dataDir);
    if (!data.outcome.proceed) return {std::nullopt, data.outcome.exitCode, std::move(data.outcome.text)};
    AppOptions options;
    options.dataDir = data.path;
    options.soundLog = o.soundLog;
    if (!o.replay.empty()) {
        if (o.autoplay) return Fail(app, "--replay and --autoplay cannot be combined");
        if (!o.script.empty() && o.headless)
            return Fail(app, "--replay and --script cannot be combined headless");
        if (app.count("--stage") > 0)
            return Fail(app, "--replay plays the stage of its file; leave out --stage");
        if (!o.headless && (!o.screenshot.empty() || !o.script.empty()))
            return Fail(app, "--replay in a window plays on its own; leave out --screenshot and --script");
        options.replay = o.replay;
    }
    if (!o.headless) {
        if (o.autoplay && !o.script.empty()) return Fail(app, "--script and --autoplay cannot be combined");
        if (const char* name = FirstGiven(app, AutoplayOnly))
            return Fail(app, std::string(name) + " needs --headless --autoplay");
        if (o.screenshot.empty() && app.count("--frames") > 0)
            return Fail(app, "--frames needs --screenshot");
        if (!o.audioWav.empty())
            return Fail(app, "--audio-wav needs --headless (a window plays to the sound card)");
        options.windowAutoplay = o.autoplay;
        options.mode = o.screenshot.empty() ? AppMode::Windowed : AppMode::Screenshot;
        options.stage = o.stage;
        options.stageGiven = app.count("--stage") > 0;
        options.width = o.width;
        options.height = o.height;
        options.fullscreen = o.fullscreen;
        options.screenshotPath = o.screenshot;
        options.frames = o.frames;
        options.script = o.script;
        options.noAds = o.noAds;
        return {options, 0, {}};
    }
    if (const char* name = FirstGiven(app, WindowOnly))
        return Fail(app, std::string(name) + " needs a window (leave out --headless)");
    if (app.count("--frames") > 0) return Fail(app, "--frames needs --screenshot, in a window");
    if (!o.script.empty()) {
        if (o.autoplay) return Fail(app, "--script and --autoplay cannot be combined");
        if (const char* name = FirstGiven(app, AutoplayOnly)) {
            const bool fall = std::string_view(name).starts_with("--fail-at");
            const bool stars = std::string_view(name) == "--no-stars";
            return Fail(app,
                        std::string(name) + " needs --headless --autoplay" +
                            (fall ? " (a script falls with 'autopilot fail-at-stage K' or 'fail-at-tile ID')"
                             : stars ? " (a script passes stars with 'autopilot no-stars')"
                                     : ""));
        }
        options.mode = AppMode::HeadlessScript;
        options.script = o.script;
        options.stage = o.stage;
        options.stageGiven = app.count("--stage") > 0;
        options.noAds = o.noAds;
        options.audioWav = o.audioWav;
        return {options, 0, {}};
    }
    if (!o.replay.empty()) {
        if (const char* name = FirstGiven(app, AutoplayOnly);
            name != nullptr && std::string_view(name) != "--save-sync")
            return Fail(app, std::string(name) + " needs --headless --autoplay");
        options.mode = AppMode::HeadlessReplay;
        options.noAds = o.noAds;
        options.audioWav = o.audioWav;
        options.saveDurability = o.saveSync == "end" ? Durability::AtEnd : Durability::EverySave;
        return {options, 0, {}};
    }
    if (!o.autoplay) return Fail(app, "headless runs need --autoplay, --script FILE or --replay FILE");
    if (!o.untilStage) return Fail(app, "--until-stage is required with --autoplay");
    if (*o.untilStage <= o.stage) return Fail(app, "--until-stage must be after --stage");
    if (o.failAtStage && (*o.failAtStage < o.stage || *o.failAtStage >= *o.untilStage)) {
        return Fail(app, "--fail-at-stage must be from --stage up to, not including, --until-stage");
    }
    if (o.failAtStage && o.failAtTile)
        return Fail(app, "--fail-at-stage and --fail-at-tile cannot be combined");
    if (o.failAtTile) {
        const int tileStage = TileIDDecoder::GetLevel(*o.failAtTile);
        if (tileStage < o.stage || tileStage >= *o.untilStage) {
            return Fail(
                app,
                "--fail-at-tile must be a tile of a stage from --stage up to, not including, --until-stage");
        }
        if (!IsFallTile(*o.failAtTile)) {
            return Fail(app,
                        "--fail-at-tile " + std::to_string(*o.failAtTile) +
                            ": no tile of the track to fall from (a gap, the start platform, or past the "
                            "stage's end)");
        }
    }
    options.mode = AppMode::HeadlessAutoplay;
    options.stage = o.stage;
    options.untilStage = *o.untilStage;
    options.failAtStage = o.failAtStage;
    options.failAtTile = o.failAtTile;
    options.noStars = o.noStars;
    options.saveDurability = o.saveSync == "end" ? Durability::AtEnd : Durability::EverySave;
    options.audioWav = o.audioWav;
    return {options, 0, {}};
}

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    CLI::App app("Brindle, a one-touch runner.", "brindle");
    cli::Prepare(app);
    RawOptions raw;
    AddOptions(app, raw);
    app.footer([&raw] { return Footer(raw); });
    cli::ParseOutcome outcome = cli::Parse(app, argc, argv);
    if (!outcome.proceed) return {std::nullopt, outcome.exitCode, std::move(outcome.text)};
    return ToAppOptions(app, raw);
}

}  // namespace brindle
