/*
 * Opens an SDL window with its OpenGL context, or a headless one that only remembers a size, and
 * then answers for its sizes, fullscreen state and buffer swaps. Open wraps TryOpen, and the
 * destructor also clears up after an opening that stopped halfway. A null _window is what marks
 * headless mode, so the methods test it before they hand it to SDL. _fullscreen, _leftFullscreen
 * and _windowedSize work together to carry the windowed size through a spell of fullscreen.
 */
#include "engine/platform/sdl/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace brindle::platform {

std::unique_ptr<Window> Window::TryOpen(const WindowOptions& options) {
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<Window> window(new Window());
    if (options.headless) {
        // Headless mode returns before the first SDL call, so it needs no display.
        window->_headlessSize = {options.width, options.height};
        return window;
    }
    if (!options.windowClass.empty()) {
        // SDL 2.26 reads these from the environment; a value the user set wins.
        ::setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
        ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.windowClass.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        core::LogError(std::string("Window::TryOpen(): SDL video init failed: ") + SDL_GetError() +
                       " (no display? run under xvfb-run or use headless mode)");
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL reads the GL attributes when it creates the window and the context, so they all have to
    // be set before both.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (window->_window == nullptr) {
        core::LogError(std::string("Window::TryOpen(): SDL_CreateWindow failed: ") + SDL_GetError());
        // The destructor quits SDL only when _window is set, so this path has to balance the init
        // itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (window->_context == nullptr) {
        core::LogError(std::string("Window::TryOpen(): no OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;  // the destructor closes the window and SDL
    }
#ifdef __EMSCRIPTEN__
    // The browser shows a frame when the page's frame callback returns: that is its vsync.
    window->_vsync = true;
#else
    // Adaptive vsync first, then plain vsync; running without it is allowed but logged.
    if (options.vsync) {
        // The swap interval belongs to the current context, which SDL_GL_CreateContext has just
        // made current, so this cannot move above it.
        window->_vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
        if (!window->_vsync)
            core::LogWarning(std::string("Window::TryOpen(): vsync unavailable: ") + SDL_GetError());
    } else {
        SDL_GL_SetSwapInterval(0);
    }
#endif
    window->_windowedSize = {options.width, options.height};
    if (options.fullscreen) window->SetFullscreen(true);
    return window;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    std::unique_ptr<Window> window = TryOpen(options);
    if (window == nullptr) {
        std::fprintf(stderr,
                     "Brindle could not open its window with OpenGL 3.3 (see the log above). "
                     "Check the display and graphics drivers, or run with --headless.\n");
        std::exit(EXIT_FAILURE);
    }
    return window;
}

Window::~Window() {
    // The context goes before the window it was made for. The tests are separate because TryOpen
    // can fail with a window but no context.
    if (_context != nullptr) SDL_GL_DeleteContext(_context);
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void Window::SetIcon(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // A 32 x 32 icon must bring exactly 4096 bytes. With fewer, SDL would read past the end of the
    // vector.
    if (_window == nullptr || width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return;
    // SDL copies the pixels, so the surface only borrows them for the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        core::LogWarning(std::string("Window::SetIcon(): ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(_window, surface);
    SDL_FreeSurface(surface);
}

Size Window::WindowSize() const {
    if (_window == nullptr) return _headlessSize;
    Size size;
    SDL_GetWindowSize(_window, &size.width, &size.height);
    return size;
}

Size Window::DrawableSize() const {
    if (_window == nullptr) return _headlessSize;
    Size size;
    SDL_GL_GetDrawableSize(_window, &size.width, &size.height);
    return size;
}

void Window::SetWindowSize(Size size) {
    if (size.width <= 0 || size.height <= 0) return;
    if (_window == nullptr) {
        _headlessSize = size;
        return;
    }
    // A request made while fullscreen is dropped, not kept for later.
    if (_fullscreen) return;
    SDL_SetWindowSize(_window, size.width, size.height);
    _windowedSize = size;
    // WindowedSize asks SDL again from here on, and so follows the user's own resizing.
    _leftFullscreen = false;
}

Size Window::WindowedSize() const {
    if (_window == nullptr) return _headlessSize;
    return _fullscreen || _leftFullscreen ? _windowedSize : WindowSize();
}

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == _fullscreen) return;
    // Measured before the switch, since SDL would report the fullscreen size after it, and stored
    // only once SDL has agreed. A window dragged to 1200 x 700 goes fullscreen at 1920 x 1080 and
    // comes back to 1200 x 700. If it goes fullscreen again while the desktop still reports 1920 x
    // 1080, _leftFullscreen makes this keep 1200 x 700.
    const Size windowed = fullscreen && !_leftFullscreen && _window != nullptr ? WindowSize() : _windowedSize;
    if (_window != nullptr &&
        SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        core::LogWarning(std::string("Window::SetFullscreen(): ") + SDL_GetError());
        return;
    }
    _fullscreen = fullscreen;
    if (fullscreen) {
        _windowedSize = windowed;
    } else if (_window != nullptr) {
        // Back to the windowed size explicitly: some desktops keep the fullscreen one.
        SDL_SetWindowSize(_window, _windowedSize.width, _windowedSize.height);
        // Until the next SetWindowSize that takes effect, the remembered size is used in place of
        // the one SDL reports.
        _leftFullscreen = true;
    }
}

void Window::Show() {
    if (_window != nullptr) SDL_ShowWindow(_window);
}

void Window::SwapBuffers() {
    if (_window != nullptr) SDL_GL_SwapWindow(_window);
}

}  // namespace brindle::platform
