// The windowed game's figures: time from start to the first shown frame; the title page at rest,
// the whole process's CPU per frame swap included (software GL draws on threads of its own), with
// every frame drawn (0) and with unchanged frames skipped (1); and per frame of a run played by the
// autopilot the draw calls and the main thread's CPU time up to the swap (the swap is where vsync and
// the display wait, so it is left out), and the whole process's CPU time, swap and software GL's own
// threads included. The paced cases run as a player's window does, frames held to 60 a second:
// the whole process's CPU per swap and the frames shown a second of an autoplayed run, then of the
// game-over screen at rest after its fall. BRINDLE_BENCH_SIZE=WxH sets the window (960x600);
// scripts/bench-window-cpu.sh runs them at several sizes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/window_game.h"
#include "engine/context/context.h"
#include "engine/core/frame_loop.h"
#include "engine/core/frame_pacer.h"
#include "engine/physics/scene_bridge.h"
#include "engine/platform/data_directory.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/scene/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "flow/level_flow/game_scene_handler.h"
#include "flow/level_flow/game_starter.h"
#include "play/autopilot.h"
#include "play/autoplay_run.h"
#include "runner/player_object.h"
#include "state/game_state.h"

namespace brindle {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float Frame = core::FixedStepDriver::Step;

std::unique_ptr<WindowGame> game;
double startupMs = 0.0;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// CPU time of this thread: what the frame costs, without the time a loaded machine keeps it waiting.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void BM_WindowedTitleAtRest(benchmark::State& state) {
    render::RenderSystem& rendering = render::RenderSystem::Main();
    rendering.SetDrawOnlyChanges(state.range(0) != 0);
    for (int i = 0; i < 240; ++i) {  // the opening tweens end
        game->Frame(Frame);
        game->Present();
    }
    double swaps = 0.0;
    const double begin = ProcessCpuMs();
    for (auto _ : state) {
        game->Frame(Frame);
        if (game->Present()) swaps += 1.0;
    }
    const double perFrame = (ProcessCpuMs() - begin) / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = perFrame;
    state.counters["core_percent_at_60hz"] = perFrame * 60.0 / 10.0;
    state.counters["swapped_share"] = swaps / static_cast<double>(state.iterations());
    rendering.SetDrawOnlyChanges(true);
}
// The title page as the game opens on it; 10 s of frames each way.
BENCHMARK(BM_WindowedTitleAtRest)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond);

PlayerObject* Runner() {
    scene::GameObject* object = scene::SceneManager::Main().Find("Runner");
    return object != nullptr ? object->GetComponent<PlayerObject>() : nullptr;
}

void StartRun(int stage) {
    scene::GameObject* flow = scene::SceneManager::Main().Find("GameFlow");
    if (GameStarter* starter = flow != nullptr ? flow->GetComponent<GameStarter>() : nullptr)
        starter->StartGame(stage);
    for (int i = 0; i < 600 && !GameSceneHandler::CheckGamePlaySceneLoaded(); ++i) {
        game->Frame(Frame);
        game->Present();
    }
    for (int i = 0; i < 30; ++i) {  // the wipe opens
        game->Frame(Frame);
        game->Present();
    }
}

// The autopilot's tap for this frame, if it taps.
void Steer(Autopilot& autopilot) {
    PlayerObject* runner = Runner();
    if (runner == nullptr) return;
    if (autopilot.Decide(ViewOfRunner(*runner))) {
        platform::InputEvent space;
        space.type = platform::InputEventType::KeyDown;
        space.key = platform::Key::Space;
        game->Inject(space);
    }
}

void BM_WindowedPlayFrame(benchmark::State& state) {
    StartRun(static_cast<int>(state.range(0)));
    Autopilot autopilot;
    std::vector<double> cpu, wall;
    cpu.reserve(static_cast<std::size_t>(state.max_iterations));
    wall.reserve(static_cast<std::size_t>(state.max_iterations));
    double drawCalls = 0.0;
    int maxDrawCalls = 0;
    const double processBegin = ProcessCpuMs();
    for (auto _ : state) {
        const double begin = ThreadCpuMs();
        const Clock::time_point wallBegin = Clock::now();
        Steer(autopilot);
        game->Frame(Frame);
        cpu.push_back(ThreadCpuMs() - begin);
        wall.push_back(Milliseconds(Clock::now() - wallBegin));
        const int calls = game->Renderer().Stats().drawCalls;
        drawCalls += calls;
        maxDrawCalls = std::max(maxDrawCalls, calls);
        state.PauseTiming();
        game->Present();
        state.ResumeTiming();
    }
    const double processPerFrame = (ProcessCpuMs() - processBegin) / static_cast<double>(state.iterations());
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    const auto at = [](const std::vector<double>& sorted, double q) {
        return sorted[std::min(sorted.size() - 1,
                               static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
    };
    state.counters["startup_ms"] = startupMs;
    state.counters["cpu_p50_ms"] = at(cpu, 0.50);
    state.counters["cpu_p99_ms"] = at(cpu, 0.99);
    // Wall time includes being preempted; on a busy machine its tail is the scheduler's, not ours.
    state.counters["wall_p99_ms"] = at(wall, 0.99);
    state.counters["process_cpu_ms_per_frame"] = processPerFrame;
    state.counters["draw_calls_mean"] = drawCalls / static_cast<double>(cpu.size());
    state.counters["draw_calls_max"] = maxDrawCalls;
    state.counters["still_playing"] = GameState::CurrentState().Value() == GameState::State::Playing ? 1 : 0;
}
// Stage 0 from the title page: 20 s of play through the first stages.
BENCHMARK(BM_WindowedPlayFrame)->Arg(0)->Iterations(1200)->Unit(benchmark::kMillisecond);

// One paced frame a player's loop would show: steps, the swap when the picture changed, the wait.
struct PacedFrames {
    core::FramePacer pacer{60.0};
    double swaps = 0.0;
    double cpuBegin = ProcessCpuMs();
    Clock::time_point wallBegin = Clock::now();

    void Next() {
        game->Frame(Frame);
        if (game->Present()) swaps += 1.0;
        core::WaitForNextFrame(pacer);
    }
    void Report(benchmark::State& state) const {
        const double cpu = ProcessCpuMs() - cpuBegin;
        const double seconds = Milliseconds(Clock::now() - wallBegin) / 1e3;
        state.counters["cpu_ms_per_swap"] = swaps > 0.0 ? cpu / swaps : 0.0;
        state.counters["swaps_per_second"] = swaps / seconds;
        state.counters["core_percent"] = cpu / 10.0 / seconds;
    }
};

void StartPlaying(int stage) {
    StartRun(stage);
    for (int i = 0; i < 300 && GameState::CurrentState().Value() != GameState::State::Playing; ++i) {
        game->Frame(Frame);
        game->Present();
    }
}

// An autoplayed run as a player's window shows it: 10 s from the stage on, held to 60 frames a second.
void BM_WindowedAutoplayPaced(benchmark::State& state) {
    StartPlaying(static_cast<int>(state.range(0)));
    Autopilot autopilot;
    PacedFrames frames;
    for (auto _ : state) {
        Steer(autopilot);
        frames.Next();
    }
    frames.Report(state);
    state.counters["still_playing"] = GameState::CurrentState().Value() == GameState::State::Playing ? 1 : 0;
}
BENCHMARK(BM_WindowedAutoplayPaced)->Arg(30)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game-over screen at rest: the run is left untapped until it falls, the fall plays out for
// 5 s, then 10 s of the screen as it stands.
void BM_WindowedGameOverAtRest(benchmark::State& state) {
    StartPlaying(static_cast<int>(state.range(0)));
    for (int i = 0; i < 1200 && GameState::CurrentState().Value() == GameState::State::Playing; ++i) {
        game->Frame(Frame);
        game->Present();
    }
    const bool over = GameState::CurrentState().Value() == GameState::State::GameOver;
    PacedFrames settle;
    for (int i = 0; i < 300; ++i) settle.Next();
    PacedFrames frames;
    for (auto _ : state) frames.Next();
    frames.Report(state);
    state.counters["game_over"] = over ? 1 : 0;
}
BENCHMARK(BM_WindowedGameOverAtRest)->Arg(30)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace brindle

int main(int argc, char** argv) {
    using namespace brindle;
    engine::Context context;
    std::string pattern = (std::filesystem::temp_directory_path() / "brindle-bench-window-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    std::filesystem::create_directories(std::filesystem::path(pattern) / "save");
    platform::SetDataDirectory(pattern);
    prefs::ReopenStore();

    WindowGameSettings settings;
    settings.window.width = 960;
    settings.window.height = 600;
    if (const char* size = std::getenv("BRINDLE_BENCH_SIZE")) {
        int width = 0, height = 0;
        if (std::sscanf(size, "%dx%d", &width, &height) != 2 || width < 320 || height < 240) {
            std::fprintf(stderr, "bench-window: BRINDLE_BENCH_SIZE is WxH, at least 320x240\n");
            return 2;
        }
        settings.window.width = width;
        settings.window.height = height;
    }
    settings.window.vsync = false;
    settings.restoreSize = false;
    settings.rememberSize = false;
    // Start to first shown frame: window, context, art, font, scenes registered, one frame drawn.
    const Clock::time_point start = Clock::now();
    game = WindowGame::TryStart(settings);
    if (game == nullptr) {
        std::fprintf(stderr, "bench-window: no GL 3.3 window; run under xvfb-run\n");
        return 1;
    }
    game->Frame(Frame);
    game->Present();
    startupMs = Milliseconds(Clock::now() - start);
    for (int i = 0; i < 600 && !game->IsBooted(); ++i) {
        game->Frame(Frame);
        game->Present();
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    game.reset();
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return 0;
}
