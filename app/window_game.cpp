#include "app/window_game.h"

#include <algorithm>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/ad_network_manager.h"
#include "app/stage_start.h"
#include "app/window_size.h"
#include "art/icon.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_drawing.h"
#include "engine/canvas/key_focus.h"
#include "engine/canvas/pointer_router.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/application_events.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/memory_trim.h"
#include "engine/entities/render_hook.h"
#include "engine/physics/scene_bridge.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/scene/camera_component.h"
#include "engine/render/scene/render_system.h"
#include "engine/render/ttf/font_rasterizer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "flow/pause/run_pause.h"
#include "menus/level_select.h"
#include "play/autopilot.h"
#include "play/autoplay_run.h"
#include "progress/level_progress_manager.h"
#include "replay/replay_watch.h"
#include "runner/player_object.h"
#include "scenes/boot_scene.h"
#include "scenes/gems_scene.h"
#include "scenes/menus_scene.h"
#include "scenes/persistent_flow.h"
#include "state/game_state.h"
#include "state/level.h"
#include "state/tap_keys.h"
#include "ui/focus_scroll_view.h"
#include "ui/transition.h"
#include "version/version.h"

namespace brindle {
namespace {

constexpr const char* ScreenSceneName = "Screen";
// Under every other camera: clears the screen for the menus, which have no world of their own.
constexpr int ScreenCameraDepth = -100;
constexpr glm::vec4 ScreenColour{0.07f, 0.08f, 0.13f, 1.0f};
// The window's own icon; the desktop scales it for the task bar and switcher.
constexpr int WindowIconPixels = 64;
// Large enough that titles stay crisp when scaled up on a big window.
constexpr int FontPixelSize = 64;

void BuildScreenScene(scene::Scene& scene) {
    scene::GameObject& object = scene.CreateObject("Screen Camera");
    auto& camera = object.AddComponent<render::CameraComponent>();
    camera.depth = ScreenCameraDepth;
    camera.cullingMask = 0;
    camera.backgroundColor = ScreenColour;
}

template <typename T>
T* FindComponent(const char* path) {
    scene::GameObject* object = scene::SceneManager::Main().Find(path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

}  // namespace

std::unique_ptr<WindowGame> WindowGame::TryStart(const WindowGameSettings& settings) {
    std::unique_ptr<WindowGame> game(new WindowGame());
    if (!game->Initialise(settings)) return nullptr;
    return game;
}

bool WindowGame::Initialise(const WindowGameSettings& settings) {
    platform::WindowOptions options = settings.window;
    if (settings.restoreSize) {
        if (const std::optional<platform::Size> size = WindowSizeMemory::Load(prefs::Store())) {
            options.width = size->width;
            options.height = size->height;
        }
    }
    _rememberSize = settings.rememberSize;
    options.windowClass = std::string(DesktopId);
    _window = platform::Window::TryOpen(options);
    if (_window == nullptr) return false;
    const render::TextureDesc icon = art::MakeIcon(WindowIconPixels);
    _window->SetIcon(icon.width, icon.height, icon.pixels);
    const platform::Size drawable = _window->DrawableSize();
    _renderer = render::GlRenderer::TryCreate(drawable.width, drawable.height);
    if (_renderer == nullptr) return false;
    if (!_art.Load(*_renderer)) {
        core::LogError("WindowGame::TryStart(): the art could not be uploaded (see above)");
        return false;
    }
    // One bold face for every text that names none: UI labels, stage numbers on the gates.
    render::FontAtlas atlas;
    if (render::RasterizeFont(render::DejaVuSansBold, FontPixelSize, atlas)) {
        _font = _renderer->CreateFont(std::move(atlas));
        _renderer->SetDefaultFont(_font);
    } else {
        core::LogWarning("WindowGame::TryStart(): no font; texts will not show (install fonts-dejavu-core)");
    }
    OnResize(drawable);

    // The scene manager's hooks first, so the render phase sees this frame's destroyed objects gone.
    scene::SceneManager& scenes = scene::SceneManager::Main();
    render::RenderSystem& rendering = render::RenderSystem::Main();
    rendering.SetRenderer(_renderer.get());
    // A menu at rest costs nothing: an unchanged frame is neither drawn nor swapped.
    rendering.SetDrawOnlyChanges(true);
    _hooks.Add(rendering.AddFrameHook([this](render::Frame& frame) {
        canvas::DrawCanvases(frame, _renderer.get(), &canvas::PointerRouter::Main());
    }));
    _hooks.Add(entities::AttachRendering(entities::World::Default(), rendering));
    // Finished saves come back to the main thread here, every frame from the first.
    _hooks.Add(core::MainLoop().AddHook(core::FramePhase::Timers, [](const core::Clock&) {
        LevelProgressManager::SaveFileIO::PumpCompletions();
    }));

    _pump = std::make_unique<platform::EventPump>(*_window);
    _events.reserve(64);
    _focusPause = std::make_unique<FocusPause>(core::MainLoop().GetClock());
    WindowInputActions actions;
    actions.toggleFullscreen = [this] { _window->ToggleFullscreen(); };
    actions.quit = [this] {
        // Once: the loop ends on this frame, with the game still whole for the listeners.
        if (!_quit) core::ApplicationEvents::OnQuit.Invoke();
        _quit = true;
    };
    actions.focus = [this](bool focused) { OnFocus(focused); };
    actions.pause = [](bool paused) { core::ApplicationEvents::OnPause.Invoke(paused); };
    actions.resize = [this](platform::Size size) { OnResize(size); };
    actions.redraw = [] { render::RenderSystem::Main().Invalidate(); };
    actions.back = {[this] { return _keys.Back(); }};
    actions.confirm = [this] { return _keys.Confirm(); };
    actions.arrow = [this](platform::Key arrow) { _keys.Arrow(arrow); };
    actions.pauseRun = [this] { _keys.PauseRun(); };
    actions.taps = [](const platform::InputEvent& key) {
        // Every pad button but B, Start and the d-pad, whatever keys are chosen.
        if (key.fromPad) return key.key == platform::Key::Enter || key.key == platform::Key::Other;
        return TapKeys::Taps(key.keyName);
    };
    actions.capture = [](const platform::InputEvent& key) {
        if (TapKeys::CaptureSlot().Value() < 0) return false;
        // Escape (or B) gives up; a pad's other buttons and the keys the menus keep bind nothing.
        if (key.key == platform::Key::Escape) {
            TapKeys::CancelCapture();
        } else if (!key.fromPad) {
            (void)TapKeys::Capture(key.keyName);
        }
        return true;
    };
    _input = std::make_unique<WindowInput>(canvas::PointerRouter::Main(), std::move(actions));

    (void)scenes.LoadAdditive(ScreenSceneName, BuildScreenScene);
    RegisterStartupScenes(scenes, _renderer.get(), &_art);
    (void)scenes.LoadAdditive(BootSceneName);
    _pendingStage = settings.stage;
    _pendingReplay = settings.replay;
    if (settings.autoplay) _autopilot = std::make_unique<Autopilot>();
    _window->Show();
    return true;
}

WindowGame::~WindowGame() {
    // The last windowed size, also when leaving from fullscreen or just after it.
    if (_window != nullptr && _rememberSize) WindowSizeMemory::Store(prefs::Store(), _window->WindowedSize());
    _input.reset();
    // The render system outlives this; it must not draw into a backend that is gone.
    render::RenderSystem::Main().SetRenderer(nullptr);
    render::RenderSystem::Main().SetDrawOnlyChanges(false);
    // Every scene goes while the registries its components leave are still alive (the pool
    // registry is a static made after the scene manager, so it would die first at exit).
    scene::SceneManager& scenes = scene::SceneManager::Main();
    for (std::size_t i = scenes.SceneCount(); i-- > 0;) (void)scenes.Unload(scenes.SceneAt(i));
    core::FixedStepDriver(core::MainLoop()).Run(1);
    _hooks.Dispose();
    if (_renderer != nullptr) _art.Release();
}

void WindowGame::Frame(float realDeltaSeconds) {
    _pump->Poll(_events);
    _keys.PressStageButtonInView();
    _input->Handle(_events);
    Autoplay();
    StartPendingStage();
    // A replay watched at 2x runs two frames of the game to every frame shown.
    const int frames = ReplayWatch::Speed();
    for (int i = 0; i < frames; ++i) core::MainLoop().RunFrame(CapFrameDelta(realDeltaSeconds));
    // Each stage's start gives back what the last one freed, so a long session's memory stays flat.
    if (const int stage = Level::Current().Value(); stage != _trimmedForStage) {
        _trimmedForStage = stage;
        core::ReleaseFreedMemory();
    }
}

bool WindowGame::IsBooted() const {
    const scene::SceneManager& scenes = scene::SceneManager::Main();
    return !scenes.IsLoaded(BootSceneName) && scenes.IsLoaded(PersistentFlowSceneName) &&
           scenes.IsLoaded(MenusSceneName);
}

void WindowGame::StartPendingStage() {
    // While the loading screen still covers the title.
    if (_pendingStage && StartStageNow(scene::SceneManager::Main(), *_pendingStage)) _pendingStage.reset();
    if (_pendingReplay && RunScreensStand(scene::SceneManager::Main())) {
        if (const std::string why = ReplayWatch::Watch(*_pendingReplay); why.empty()) {
            if (Transition* wipe = FindComponent<Transition>("Transition")) wipe->Finish();
        }
        _pendingReplay.reset();
    }
}

void WindowGame::Autoplay() {
    if (_autopilot == nullptr || GameState::CurrentState().Value() != GameState::State::Playing) return;
    PlayerObject* runner = FindComponent<PlayerObject>("Runner");
    if (runner == nullptr) return;
    if (!_autopilot->Decide(ViewOfRunner(*runner))) return;
    _input->Handle(platform::KeyDownEvent(TapKeys::Names().front()));
}

bool WindowGame::Present() {
    if (!render::RenderSystem::Main().DrewLastFrame()) return false;
    _window->SwapBuffers();
    return true;
}

bool WindowGame::Screenshot(const std::filesystem::path& path) {
    // A skipped frame left the back buffer as the last swap did (undefined): draw it there now.
    render::RenderSystem& rendering = render::RenderSystem::Main();
    if (!rendering.DrewLastFrame()) _renderer->Render(rendering.LastFrame());
    return _renderer->Screenshot(path);
}

bool WindowGame::ScreenshotShown(const std::filesystem::path& path) {
    _renderer->Render(render::RenderSystem::Main().LastFrame());
    return _renderer->Screenshot(path);
}

void WindowGame::OnResize(platform::Size drawable) {
    _renderer->SetDrawableSize(drawable.width, drawable.height);
    canvas::Canvas::SetScreenSize({static_cast<float>(drawable.width), static_cast<float>(drawable.height)});
}

void WindowGame::OnFocus(bool focused) {
    // The game hears first: a run's pause then holds the time itself, and it must not run again
    // when the focus comes back (the pause panel waits for the player).
    core::ApplicationEvents::OnFocus.Invoke(focused);
    const RunPause* pause = RunPause::Current();
    if (focused || pause == nullptr || !pause->HoldsTime()) _focusPause->SetFocused(focused);
    // The video's countdown runs on real time; nobody watches a window in the background.
    if (RewardedVideoStandIn* video = FindVideo()) video->OnApplicationPause(!focused);
}

}  // namespace brindle
