#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "progress/save_queue.h"

namespace brindle {

// The modes of the game executable. Each lives in a file of its own; main() only dispatches.
enum class AppMode {
    HeadlessAutoplay,  // --headless --autoplay: one run played by the autopilot, one JSON line
    Windowed,          // no mode flag: the game in a window
    Screenshot,        // --screenshot PATH --frames N: N fixed frames in a hidden window, then a PNG
    HeadlessScript,    // --headless --script FILE: the game driven by a script of taps, presses and checks
    HeadlessReplay,    // --headless --replay FILE: a replay file played, the autoplay run's JSON line
};

struct AppOptions {
    AppMode mode = AppMode::HeadlessAutoplay;
    // --data-dir or the default, checked.
    std::filesystem::path dataDir;
    int stage = 0;
    int untilStage = 1;
    std::optional<int> failAtStage;
    std::optional<int> failAtTile;
    bool noStars = false;  // the autopilot passes every star it can
    // The windowed modes.
    bool stageGiven = false;  // --stage was given: start a run on it instead of the main menu
    std::optional<int> width, height;
    bool fullscreen = false;
    bool windowAutoplay = false;  // --autoplay in a window: the autopilot plays the run on show
    std::filesystem::path screenshotPath;
    int frames = 1;
    // A replay file to play (headless, or in the window once the game has booted).
    std::filesystem::path replay;
    // The script mode.
    std::filesystem::path script;
    bool noAds = false;  // no rewarded video is ever available
    // Every mode: one JSON line per sound started.
    std::filesystem::path soundLog;
    // Headless autoplay and script modes: the mix rendered through the loopback device.
    std::filesystem::path audioWav;
    // Headless autoplay: --save-sync end leaves flushing saves to the disk to the end of the run.
    Durability saveDurability = Durability::EverySave;
};

// Either options or what to tell the user, ending in a newline, and the exit code (0 for --help and
// --version on stdout, 2 for bad arguments on stderr).
struct ParsedOptions {
    std::optional<AppOptions> options;
    int exitCode = 0;
    std::string message;
};

ParsedOptions ParseOptions(int argc, const char* const* argv);

inline constexpr int UsageExitCode = cli::UsageExitCode;

}  // namespace brindle
