#include "app/browser_mode.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "ads/ad_network_manager.h"
#include "app/window_game.h"
#include "app/window_mode.h"
#include "engine/core/frame_loop.h"
#include "play/audio_session.h"
#include "play/boot.h"

namespace brindle {
namespace {

// Resolves at the browser's next animation frame: the canvas shows what was drawn, and the page's
// input events are delivered, before the script's next frame.
EM_ASYNC_JS(void, WaitForAnimationFrame, (),
            { await new Promise(function(resolve) { requestAnimationFrame(resolve); }); });

// Resolves once every stored-data copy to IndexedDB asked for so far has finished.
EM_ASYNC_JS(void, WaitForStoredData, (), {
    if (Module.brindleStoredDataSettled) await Module.brindleStoredDataSettled();
});

// How long a script runs frames before the browser gets its next frame.
constexpr double ScriptSliceMs = 10.0;

// What the page hears at the end of a script, as it would a process's exit code.
EM_JS(void, TellPageExit, (int code), {
    if (Module.onExit) Module.onExit(code);
});

struct BrowserGame {
    AudioSession audio;
    std::unique_ptr<WindowGame> game;
    double last = 0.0;  // seconds
    double banked = 0.0;
};

// One browser frame: real time is banked and spent in whole fixed steps of 1/60 s, as on the desktop,
// so a run plays the same at any display rate.
void Tick(void* state) {
    BrowserGame& b = *static_cast<BrowserGame*>(state);
    const double now = emscripten_get_now() / 1000.0;
    b.banked = std::min(b.banked + std::max(now - b.last, 0.0), static_cast<double>(MaxFrameDelta));
    b.last = now;
    const double step = core::FixedStepDriver::Step;
    bool stepped = false;
    // Within half a step of due counts as due, so a 60 Hz display's jitter neither skips nor doubles one.
    while (b.banked >= step * 0.5 && !b.game->QuitRequested()) {
        b.game->Frame(core::FixedStepDriver::Step);
        b.banked -= step;
        stepped = true;
    }
    if (stepped) b.game->Present();
    if (b.game->QuitRequested()) {
        emscripten_cancel_main_loop();
        b.audio.FadeOut();
        b.game.reset();
        CloseStoredData();
    }
}

// The canvas's size on the page in CSS pixels: the window the game opens (SDL scales it by the
// device's pixel ratio).
void CanvasSize(const AppOptions& options, WindowGameSettings& settings) {
    double width = 0.0, height = 0.0;
    if (emscripten_get_element_css_size("#canvas", &width, &height) != EMSCRIPTEN_RESULT_SUCCESS) return;
    if (!options.width && width >= 1.0) settings.window.width = static_cast<int>(width);
    if (!options.height && height >= 1.0) settings.window.height = static_cast<int>(height);
}

}  // namespace

int RunInBrowser(const AppOptions& options) {
    if (const int problem = UseDataDirectory(options); problem != 0) return problem;
    if (options.noAds) AdsConfiguration::Deployment().adsAvailable = false;
    // Made once and never freed: the browser calls back into it after main has returned.
    auto* state = new BrowserGame();
    // Browsers start sound only after a tap or a key; until then the device plays into a muted
    // context, which is not an error.
    if (const std::string problem = state->audio.Start({AudioOutput::Device, options.soundLog, {}});
        !problem.empty())
        std::fprintf(stderr, "brindle: %s; the game plays without sound\n", problem.c_str());
    WindowGameSettings settings = WindowSettingsFrom(options, false);
    // The page decides the size: nothing to remember or restore.
    settings.restoreSize = false;
    settings.rememberSize = false;
    CanvasSize(options, settings);
    state->game = WindowGame::TryStart(settings);
    if (state->game == nullptr) {
        std::fprintf(stderr, "brindle: WebGL 2 could not be started on the canvas (see the log above)\n");
        return 1;
    }
    if (!options.script.empty()) {
        // As on the desktop the script runs as fast as the machine allows, yet it hands the browser a
        // frame every ScriptSliceMs, so the canvas shows the game and the page's touches reach it.
        double sliceStart = emscripten_get_now();
        const int result = RunScriptInWindow(*state->game, options, true, [&sliceStart] {
            if (emscripten_get_now() - sliceStart < ScriptSliceMs) return;
            WaitForAnimationFrame();
            sliceStart = emscripten_get_now();
        });
        state->audio.FadeOut();
        state->game.reset();
        CloseStoredData();
        WaitForStoredData();
        std::fflush(stdout);
        // The page hears the script's code as it would a process's exit; the runtime stays (an exit
        // thrown from a resumed script would reach the page as an uncaught exception).
        TellPageExit(result);
        return result;
    }
    state->last = emscripten_get_now() / 1000.0;
    // 0: the browser's own frame rate (requestAnimationFrame); true: main goes no further.
    emscripten_set_main_loop_arg(Tick, state, 0, true);
    return 0;
}

}  // namespace brindle
