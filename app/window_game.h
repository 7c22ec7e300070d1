#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window_focus_pause.h"
#include "app/window_input.h"
#include "app/window_keys.h"
#include "art/art_library.h"
#include "engine/platform/sdl/input.h"
#include "engine/platform/sdl/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/rx/subscription.h"
#include "replay/replay_file.h"

namespace brindle {

class Autopilot;

// How the windowed game starts.
struct WindowGameSettings {
    platform::WindowOptions window;
    // Use the size remembered from the last session when there is one (the user gave no size).
    bool restoreSize = true;
    // Remember the size the window ends up with.
    bool rememberSize = true;
    // Start a run on this stage once the game has booted; none: stay on the main menu.
    std::optional<int> stage;
    // The autopilot plays every run (taps through the window's input, as Space would).
    bool autoplay = false;
    // Watch this replay once the game has booted (instead of the menu or a stage).
    std::optional<Replay> replay;
};

// A stalled frame (a drag of the window, a breakpoint) must not move the game by seconds at once.
inline constexpr float MaxFrameDelta = 0.1f;
inline float CapFrameDelta(float seconds) {
    if (!(seconds > 0.0f)) return 0.0f;
    return seconds < MaxFrameDelta ? seconds : MaxFrameDelta;
}

// The game in a window: the SDL window with its GL context, the GL backend as the render system's
// renderer with the canvas pass on its frame hook, the art uploaded, the scenes of start-up
// registered and the boot scene loaded, and the window's input mapped onto taps, the UI pointer,
// back, fullscreen and the focus pause. One per process, on the main thread.
class WindowGame {
public:
    // Null (logged) when the window, the GL context or the art cannot be made.
    static std::unique_ptr<WindowGame> TryStart(const WindowGameSettings& settings);
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    // One frame: the window's events, then the game's frame with this real delta (capped).
    void Frame(float realDeltaSeconds);
    // Shows the frame drawn last; this is where vsync waits. False, and no swap, when the last
    // Frame drew nothing because the picture had not changed (the window still shows it).
    bool Present();
    bool QuitRequested() const { return _quit; }
    // Writes the last frame's picture (drawn now if it was skipped); call between Frame and Present.
    bool Screenshot(const std::filesystem::path& path);
    // Writes the picture of the last frame, drawn again (after Present the back buffer holds
    // nothing defined), at any time.
    bool ScreenshotShown(const std::filesystem::path& path);

    // True once the boot scene is gone and the menus (or the asked-for run) are up.
    bool IsBooted() const;
    // Injected events are handled at the start of the next Frame, as if the window had sent them.
    void Inject(const platform::InputEvent& event) { _pump->Inject(event); }

    platform::Window& GetWindow() { return *_window; }
    render::GlRenderer& Renderer() { return *_renderer; }
    const art::ArtLibrary& Art() const { return _art; }

private:
    WindowGame() = default;
    bool Initialise(const WindowGameSettings& settings);
    void OnResize(platform::Size drawable);
    void OnFocus(bool focused);
    void StartPendingStage();
    void Autoplay();

    std::unique_ptr<platform::Window> _window;
    std::unique_ptr<render::GlRenderer> _renderer;
    std::unique_ptr<platform::EventPump> _pump;
    std::unique_ptr<WindowInput> _input;
    std::unique_ptr<FocusPause> _focusPause;
    art::ArtLibrary _art;
    render::FontHandle _font;
    std::vector<platform::InputEvent> _events;
    rx::Lifetime _hooks;
    std::optional<int> _pendingStage;
    std::optional<Replay> _pendingReplay;
    WindowKeys _keys;
    std::unique_ptr<Autopilot> _autopilot;
    int _trimmedForStage = -1;  // the stage whose start last gave freed memory back
    bool _rememberSize = true;
    bool _quit = false;
};

}  // namespace brindle
