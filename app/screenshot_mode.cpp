#include "app/screenshot_mode.h"

#include <cstdio>

#include "ads/ad_network_manager.h"
#include "app/window_game.h"
#include "app/window_mode.h"
#include "engine/core/frame_loop.h"
#include "engine/core/printable.h"
#include "play/audio_session.h"
#include "play/boot.h"
#include "progress/level_progress_manager.h"

namespace brindle {

int RunScreenshot(const AppOptions& options) {
    if (const int problem = UseDataDirectory(options); problem != 0) return problem;
    if (options.noAds) AdsConfiguration::Deployment().adsAvailable = false;
    // A picture needs no sound card: the sounds are only logged.
    AudioSession audio;
    if (const std::string problem = audio.Start({AudioOutput::Null, options.soundLog, {}});
        !problem.empty()) {
        std::fprintf(stderr, "brindle: %s\n", problem.c_str());
        return 1;
    }
    WindowGameSettings settings = WindowSettingsFrom(options, true);
    // Same picture on every machine: the size asked for, never the one a player left behind.
    settings.restoreSize = false;
    settings.rememberSize = false;
    settings.window.vsync = false;
    settings.window.resizable = false;
    std::unique_ptr<WindowGame> game = WindowGame::TryStart(settings);
    if (game == nullptr) {
        std::fprintf(stderr, "brindle: no window with OpenGL 3.3 for the screenshot (see the log above)\n");
        return 1;
    }
    int result = 0;
    if (!options.script.empty()) {
        // The script's last frame is left unshown, so it is still in the back buffer.
        result = RunScriptInWindow(*game, options, false);
    } else {
        for (int frame = 0; frame < options.frames; ++frame) {
            game->Frame(core::FixedStepDriver::Step);
            // The last frame stays in the back buffer for the screenshot.
            if (frame + 1 < options.frames) game->Present();
        }
    }
    const bool written = game->Screenshot(options.screenshotPath);
    game.reset();
    CloseStoredData();
    if (!written) {
        std::fprintf(stderr, "brindle: could not write %s\n",
                     core::Escaped(options.screenshotPath.string()).c_str());
        return 1;
    }
    return result;
}

}  // namespace brindle
