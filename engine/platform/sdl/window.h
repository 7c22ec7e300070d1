#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace brindle::platform {

struct WindowOptions {
    std::string title = "Brindle";
    // The class the desktop matches the window to its launcher entry by (X11 WM_CLASS, Wayland
    // app_id); empty: the executable's name. Only the first window of a process sets it.
    std::string windowClass;
    int width = 960;
    int height = 600;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;    // a real window and context that is never shown (tests, screenshots)
    bool headless = false;  // no window and no context at all
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(Size, Size) = default;
};

// An SDL window with an OpenGL 3.3 core context, or nothing at all in headless mode. High-DPI
// aware: the drawable (pixels) may be larger than the window (screen units).
class Window {
public:
    // Null when SDL, the window or the context cannot be made; SDL's error is in the log.
    static std::unique_ptr<Window> TryOpen(const WindowOptions& options);
    // As TryOpen, but exits the process with a clear message on failure.
    static std::unique_ptr<Window> Open(const WindowOptions& options);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool IsHeadless() const { return _window == nullptr; }
    Size WindowSize() const;
    Size DrawableSize() const;
    // The size the game remembers and restores; ignored while fullscreen.
    void SetWindowSize(Size size);
    // The size of the window when last windowed: while fullscreen, and after leaving fullscreen
    // (when the desktop may still report the fullscreen size), the size before it went fullscreen.
    Size WindowedSize() const;
    bool IsFullscreen() const { return _fullscreen; }
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!_fullscreen); }
    bool VsyncEnabled() const { return _vsync; }
    void Show();
    // The picture the desktop shows for the window: straight-alpha RGBA8, rows top to bottom.
    void SetIcon(int width, int height, const std::vector<std::uint8_t>& rgba);
    void SwapBuffers();

    SDL_Window* Native() const { return _window; }

private:
    Window() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    Size _headlessSize;
    Size _windowedSize;
    bool _fullscreen = false;
    bool _leftFullscreen = false;
    bool _vsync = false;
};

}  // namespace brindle::platform
