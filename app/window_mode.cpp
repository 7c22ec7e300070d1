/*
 * Turns the command line's options into window settings and plays the game in a window, either
 * under a script or for a player. Both paths advance the game by the same fixed step and differ in
 * who asks for it: the script runner through an installed hook, or a loop that spends measured
 * real time. Scripted keys and focus changes are injected into the game as events, while gamepad
 * lines drive a virtual SDL device. A windowed run goes in a fixed order: data directory, audio,
 * replay check, window, play, teardown.
 */
#include "app/window_mode.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>

#include "ads/ad_network_manager.h"
#include "app/script_file.h"
#include "app/script_runner.h"
#include "app/window_game.h"
#include "engine/core/frame_loop.h"
#include "engine/core/frame_pacer.h"
#include "engine/core/printable.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/key_names.h"
#include "engine/platform/sdl/gamepads.h"
#include "engine/platform/sdl/message_box.h"
#include "engine/platform/sdl/open_link.h"
#include "engine/prefs/preference_store.h"
#include "flow/level_flow/initial_setup.h"
#include "play/audio_session.h"
#include "play/boot.h"
#include "progress/level_progress_manager.h"
#include "replay/best_runs.h"
#include "replay/replay_file.h"
#include "services/platform/link_opener.h"

namespace brindle {

// A dimension left out keeps the default of WindowGameSettings. Giving just a width of 800
// therefore means 800 by the default height, and the size remembered from earlier is neither
// restored nor overwritten.
WindowGameSettings WindowSettingsFrom(const AppOptions& options, bool hidden) {
    WindowGameSettings settings;
    settings.window.width = options.width.value_or(settings.window.width);
    settings.window.height = options.height.value_or(settings.window.height);
    settings.window.fullscreen = options.fullscreen;
    settings.window.hidden = hidden;
    // A size asked for on the command line wins over the remembered one, and is not remembered.
    settings.restoreSize = !options.width && !options.height;
    settings.rememberSize = settings.restoreSize;
    // An empty stage says that none was asked for, which the plain number in the options could not
    // express on its own.
    settings.stage = options.stageGiven ? std::optional<int>(options.stage) : std::nullopt;
    settings.autoplay = options.windowAutoplay;
    return settings;
}

int UseDataDirectory(const AppOptions& options) {
    return UseDataDirectory(options.dataDir, "brindle");
}

namespace {

// Counted in steps, not in measured time: 60 steps a second for 20 seconds makes 1200 steps.
constexpr int MaxBootFrames = 60 * 20;

// Returns an empty string on success and the reason otherwise, the form the device hook passes
// back to the script runner. The name is checked first, so an unknown one injects nothing.
std::string InjectKey(WindowGame& game, const std::string& name) {
    if (!platform::IsKeyName(name)) return "no such key";
    game.Inject(platform::KeyDownEvent(name));
    return {};
}

// The script's gamepad goes through SDL as a real one does: the window's event pump reads it.
std::string UsePad(platform::VirtualGamepad& pad, const std::string& name, bool down) {
    // Plugging and unplugging act on the press alone. The matching release is accepted and does
    // nothing, so the pad stays plugged in when the script lets go of "plug".
    if (name == "plug") {
        if (down && !pad.Plug())
            return std::string("SDL could not make a virtual gamepad: ") + SDL_GetError();
        return {};
    }
    if (name == "unplug") {
        if (down) pad.Unplug();
        return {};
    }
    static const std::pair<const char*, SDL_GameControllerButton> Buttons[] = {
        {"a", SDL_CONTROLLER_BUTTON_A},
        {"b", SDL_CONTROLLER_BUTTON_B},
        {"start", SDL_CONTROLLER_BUTTON_START},
        {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
        {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
        {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"x", SDL_CONTROLLER_BUTTON_X},
        {"y", SDL_CONTROLLER_BUTTON_Y}};
    for (const auto& [text, button] : Buttons) {
        if (name != text) continue;
        // Press and release take the same path, and either one reports the error when SetButton
        // fails.
        return pad.SetButton(button, down) ? std::string() : std::string("the gamepad is not plugged in");
    }
    static const std::tuple<const char*, SDL_GameControllerAxis, Sint16> Pushes[] = {
        {"stick-left", SDL_CONTROLLER_AXIS_LEFTX, -32768},
        {"stick-right", SDL_CONTROLLER_AXIS_LEFTX, 32767},
        {"stick-up", SDL_CONTROLLER_AXIS_LEFTY, -32768},
        {"stick-down", SDL_CONTROLLER_AXIS_LEFTY, 32767}};
    for (const auto& [text, axis, value] : Pushes) {
        if (name != text) continue;
        // Letting go writes 0, the stick's centre. Left and right share one axis, as do up and
        // down, so releasing stick-left also ends a stick-right that is still held.
        return pad.SetAxis(axis, down ? value : Sint16{0}) ? std::string()
                                                           : std::string("the gamepad is not plugged in");
    }
    return "no such gamepad input";
}

}  // namespace

// The hooks are installed on ScriptRunner only after the script has parsed and the game has
// booted, so both early returns leave none behind.
int RunScriptInWindow(WindowGame& game, const AppOptions& options, bool present,
                      const std::function<void()>& afterFrame) {
    ParsedScript script;
    if (!ReadScriptFile(options.script, script)) return ScriptRunner::ExitMalformed;
    auto step = [&game, present, &afterFrame] {
        game.Frame(core::FixedStepDriver::Step);
        if (present) game.Present();
        if (afterFrame) afterFrame();
    };
    // At most 1200 steps run, and the test after the loop asks the game again, so a boot that
    // completes on the last step still counts.
    int frames = 0;
    while (!game.IsBooted() && frames++ < MaxBootFrames) step();
    if (!game.IsBooted()) {
        std::fprintf(stderr, "brindle: the game did not finish booting within %d frames\n", MaxBootFrames);
        return ScriptRunner::ExitFailed;
    }
    ScriptRunner::SetFrameStep(step);
    platform::VirtualGamepad pad;
    ScriptRunner::SetDeviceInput([&game, &pad](const ScriptCommand& command, bool down) -> std::string {
        switch (command.kind) {
            case ScriptCommand::Kind::Key:
                return down ? InjectKey(game, command.name) : std::string();
            case ScriptCommand::Kind::Pad:
                return UsePad(pad, command.name, down);
            case ScriptCommand::Kind::Focus:
                // A focus line is a single change, so it acts on the press only, and command.on
                // picks gained or lost.
                if (down) {
                    platform::InputEvent event;
                    event.type = command.on ? platform::InputEventType::FocusGained
                                            : platform::InputEventType::FocusLost;
                    game.Inject(event);
                }
                return {};
            default:
                return "not a key, gamepad or focus line";
        }
    });
    ScriptRunner::SetCapture([&game](const std::filesystem::path& file) -> std::string {
        return game.ScreenshotShown(file) ? std::string() : "could not write the PNG";
    });
    const int result = ScriptRunner(stdout, stderr).Run(script.commands);
    // The hooks belong to the class, not to one runner, and they refer to game, pad and
    // afterFrame. They must be cleared before this function returns and those references go stale.
    ScriptRunner::SetCapture(nullptr);
    ScriptRunner::SetDeviceInput(nullptr);
    ScriptRunner::SetFrameStep(nullptr);
    return result;
}

int RunWindowed(const AppOptions& options) {
    std::string refusal;
    if (const int problem = UseDataDirectory(options.dataDir, "brindle", {}, &refusal); problem != 0) {
        // Started from the desktop's menu, nobody reads stderr.
        platform::ShowErrorBox("Brindle cannot start", "Brindle cannot start: " + refusal + ".");
        return problem;
    }
    if (options.noAds) AdsConfiguration::Deployment().adsAvailable = false;
    AudioSession audio;
    if (const std::string problem = audio.Start({AudioOutput::Device, options.soundLog, {}});
        !problem.empty()) {
        std::fprintf(stderr, "brindle: %s\n", problem.c_str());
        return 1;
    }
    WindowGameSettings settings = WindowSettingsFrom(options, false);
    if (!options.replay.empty()) {
        DecodedReplay decoded = ReadReplayFile(options.replay);
        if (!decoded.replay) {
            std::fprintf(stderr, "brindle: %s\n", decoded.error.c_str());
            CloseStoredData();
            return 1;
        }
        // The file is read and judged before the window opens, so a refused replay ends with exit
        // code 1 and no window appears.
        if (const std::string why = ReplayPlayableHere(*decoded.replay); !why.empty()) {
            std::fprintf(stderr, "brindle: the replay %s is refused: %s\n",
                         core::Escaped(options.replay.string()).c_str(), why.c_str());
            CloseStoredData();
            return 1;
        }
        settings.replay = std::move(decoded.replay);
    }
    std::unique_ptr<WindowGame> game = WindowGame::TryStart(settings);
    if (game == nullptr) {
        std::fprintf(stderr, "brindle: the window could not be opened with OpenGL 3.3 (see the log above)\n");
        return 1;
    }
    if (!options.script.empty()) {
        const int result = RunScriptInWindow(*game, options, true);
        // The same closing order as after the player's loop: the audio fades, the game is
        // destroyed, then the stored data is closed.
        audio.FadeOut();
        game.reset();
        CloseStoredData();
        return result;
    }
    // A player at the window: links go to the desktop's browser (scripted runs only record them).
    LinkOpener::SetOpener(platform::OpenLink);
    // Read after start-up, so the time spent opening the window does not count towards the first
    // frame.
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    int pacedRate = 0;
    core::FramePacer pacer(60.0);
    // The game steps in fixed frames of 1/60 s whatever the display's rate, so a run plays the same
    // on every machine and its replay with it: real time is banked and spent in whole steps.
    double banked = 0.0;
    while (!game->QuitRequested()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double delta = static_cast<double>(now - last) / frequency;
        last = now;
        // The cap drops whatever a long stall adds beyond MaxFrameDelta. The game then falls
        // behind real time instead of running a long burst of steps to catch up.
        banked = std::min(banked + std::max(delta, 0.0), static_cast<double>(MaxFrameDelta));
        const double step = core::FixedStepDriver::Step;
        if (banked < step * 0.5) {
            // A display faster than the game: nothing new to show yet.
            SDL_Delay(1);
            continue;
        }
        // Within half a step of due counts as due (the bank may run half a step short), so a 60 Hz
        // display's jitter neither skips nor doubles a step.
        do {
            // A step is about 16.7 ms and half of one 8.3 ms. A bank of 9 ms runs one step and
            // drops to about -7.7 ms, a debt the next passes repay; 30 ms runs two, going to 13.3
            // and then -3.3.
            game->Frame(core::FixedStepDriver::Step);
            banked -= step;
        } while (banked >= step * 0.5 && !game->QuitRequested());
        const bool swapped = game->Present();
        // Without vsync, or without a swap for it to wait on, nothing else paces the loop: hold it
        // to the game's target frame rate.
        if (!swapped || !game->GetWindow().VsyncEnabled()) {
            // The target is read on each pass, so a change takes effect at once, and zero or less
            // means 60. The pacer is rebuilt only when the rate differs from the last one;
            // pacedRate starts at 0, so the first pass here builds it.
            const int fps = InitialSetup::TargetFrameRate() > 0 ? InitialSetup::TargetFrameRate() : 60;
            if (fps != pacedRate) {
                pacedRate = fps;
                pacer = core::FramePacer(fps);
            }
            core::WaitForNextFrame(pacer);
        }
    }
    LinkOpener::SetOpener({});
    audio.FadeOut();
    game.reset();
    CloseStoredData();
    return 0;
}

}  // namespace brindle
