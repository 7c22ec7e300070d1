// brindle: the game.
//   brindle [--stage N] [--width W --height H] [--fullscreen] [--autoplay] [--script FILE] [--data-dir DIR]
//   brindle --screenshot PNG (--frames N | --script FILE) [--stage N] [--width W --height H]
//   brindle --headless --autoplay --stage S --until-stage T [--data-dir DIR] [--fail-at-stage K]
//   brindle --headless --script FILE [--stage N] [--data-dir DIR] [--no-ads]
//   brindle [--headless] --replay FILE [--data-dir DIR]
//   every mode takes --sound-log FILE; the headless ones also --audio-wav FILE
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include "app/browser_mode.h"
#endif
#include "app/headless_autoplay_mode.h"
#include "app/options.h"
#include "app/screenshot_mode.h"
#include "app/script_mode.h"
#include "app/window_mode.h"
#include "engine/context/context.h"
#include "play/boot.h"

namespace {

int Run(const brindle::AppOptions& options) {
    switch (options.mode) {
        case brindle::AppMode::HeadlessAutoplay:
            return brindle::RunHeadlessAutoplay(options);
        case brindle::AppMode::Windowed:
#ifdef __EMSCRIPTEN__
            return brindle::RunInBrowser(options);
#else
            return brindle::RunWindowed(options);
#endif
        case brindle::AppMode::Screenshot:
            return brindle::RunScreenshot(options);
        case brindle::AppMode::HeadlessScript:
            return brindle::RunHeadlessScript(options);
        case brindle::AppMode::HeadlessReplay:
            return brindle::RunHeadlessReplay(options);
    }
    return brindle::UsageExitCode;
}

}  // namespace

int main(int argc, char** argv) {
    // The running game's engine and session (the options already read stage tables): made here, gone
    // before main returns.
#ifdef __EMSCRIPTEN__
    // In the browser the game goes on after main has handed its loop to the page and returned.
    static brindle::engine::Context context;
#else
    brindle::engine::Context context;
#endif
    const brindle::ParsedOptions parsed = brindle::ParseOptions(argc, argv);
    if (!parsed.options) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    const int code = Run(*parsed.options);
    brindle::ShutDownGame();
    return code;
}
