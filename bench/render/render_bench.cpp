// Frame cost of a typical play screen (300 instanced tiles, 30 sprites, a canvas of 40 images and
// 20 texts) on the GL backend, and the time from process start to the first presented frame.
// Needs a display: `xvfb-run -a bin/bench-render`.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/ttf/font_rasterizer.h"

namespace {

using namespace brindle;
using namespace brindle::render;
using Clock = std::chrono::steady_clock;

// Initialised before main runs, which makes it the starting point for the first-frame time that
// main prints.
const Clock::time_point StaticInitTime = Clock::now();

// Seconds since the kernel started this process (10 ms resolution), or -1 when unknown.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself contain spaces or a closing
    // parenthesis, so the search takes the last one in the text.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    // Skips the parenthesis and the space after it, landing on field 3. The loop then moves one
    // field ahead 19 times, which ends at the start of field 22.
    std::size_t pos = close + 2;
    // Field 22 (starttime) is the 20th after the command name.
    for (int field = 3; field < 22 && pos != std::string::npos; ++field) pos = text.find(' ', pos) + 1;
    // The start time is given in clock ticks since boot. At 100 ticks per second, 12345 becomes
    // 123.45 s.
    const double start = std::stod(text.substr(pos)) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0.0;
    uptimeFile >> uptime;
    // Both values count from boot, so their difference is the age of the process.
    return uptime - start;
}

// Owns the window, the renderer and the handles that each frame draws with. The renderer is
// declared after the window, so it is destroyed while the window still exists. Submit only fills
// the frame; nothing is drawn until the caller passes that frame to Render.
struct Scene {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<GlRenderer> renderer;
    MeshHandle tile;
    MaterialHandle tileMaterial;
    TextureHandle spriteTexture, panelTexture;
    FontHandle font;
    Frame frame;

    // The frame index changes only which tiles are highlighted and what the labels say. The number
    // of tiles, sprites, images and texts is the same in every frame, so samples are comparable.
    void Submit(int frameIndex) {
        frame.Clear();
        Camera camera;
        camera.position = {0, -6, -12};
        camera.rotation = glm::angleAxis(glm::radians(-30.0f), glm::vec3(1, 0, 0));
        camera.clearColorValue = {0.48f, 0.78f, 0.48f, 1};
        frame.AddCamera(camera);
        frame.BeginBatch(tile, tileMaterial);
        for (int i = 0; i < 300; ++i) {
            Instance instance;
            // Lays the tiles out in 15 columns and 20 rows: tile 0 is at (-7, -4) and tile 299 at
            // (7, 15).
            const float x = static_cast<float>(i % 15) - 7.0f, y = static_cast<float>(i / 15) - 4.0f;
            instance.model = glm::translate(glm::mat4(1.0f), {x, y, 0.0f});
            // Six tiles are lit in every frame and the set shifts by one each time: frame 0 lights
            // 0, 50 and so on to 250, frame 1 lights 49, 99 and so on to 299.
            instance.highlight = (i + frameIndex) % 50 == 0 ? 0.5f : 0.0f;
            frame.AddInstance(instance);
        }
        for (int i = 0; i < 30; ++i) {
            Sprite sprite;
            sprite.texture = spriteTexture;
            // Ten columns and three rows, placed at z = -0.6 so that the sprites lie on the
            // camera's side of the tiles.
            sprite.model = glm::translate(
                glm::mat4(1.0f), {static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10), -0.6f});
            sprite.size = {0.6f, 0.6f};
            sprite.flipX = i % 2 == 0;
            frame.DrawSprite(sprite);
        }
        frame.SetCanvasSize(960, 600);
        for (int i = 0; i < 40; ++i) {
            // Eight columns and five rows. The last image starts at (790, 440) and, at 96 by 80,
            // still ends inside the 960 by 600 canvas.
            const Rect rect{static_cast<float>(i % 8) * 110.0f + 20.0f,
                            static_cast<float>(i / 8) * 100.0f + 40.0f, 96, 80};
            // Odd images are drawn with 8-unit nine-slice borders and even ones without, so both
            // kinds are part of the measured frame.
            frame.CanvasImage(rect, panelTexture, glm::vec4(1.0f), {0, 0, 1, 1},
                              i % 2 ? NineSlice{8, 8, 8, 8} : NineSlice{});
        }
        TextStyle style;
        style.font = font;
        style.size = 24;
        style.align = TextAlign::Center;
        char label[16];
        for (int i = 0; i < 20; ++i) {
            // The remainder is taken before the addition, so labels run from 1 to 20 in frame 0
            // and never exceed 499, well within the buffer. The changing numbers keep the text
            // from being identical in consecutive frames.
            std::snprintf(label, sizeof label, "%d", i + 1 + frameIndex % 480);
            frame.CanvasText(
                label,
                {static_cast<float>(i % 8) * 110.0f + 68.0f, static_cast<float>(i / 8) * 100.0f + 60.0f},
                style);
        }
    }
};

// Benchmark functions receive only the state, so they reach the scene through this pointer. It
// refers to a local of main and must be set before the benchmarks run.
Scene* TheScene = nullptr;

// Makes an opaque RGBA checkerboard of 4-pixel squares, so size 32 gives 8 by 8 squares. Pixel (5,
// 2) lies in square (1, 0), whose sum is odd, and so gets the dark colour.
TextureDesc Checker(int size) {
    TextureDesc texture;
    texture.width = texture.height = size;
    texture.pixels.resize(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = &texture.pixels[static_cast<std::size_t>((y * size + x) * 4)];
            const bool on = ((x / 4) + (y / 4)) % 2 == 0;
            p[0] = on ? 255 : 60, p[1] = on ? 180 : 60, p[2] = 40, p[3] = 255;
        }
    return texture;
}

void ReportFrameTimes(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) return;
    // Relies on the sort above. With an even number of samples this takes the upper of the two
    // middle ones, such as index 2 of 4.
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["draw_calls"] = TheScene->renderer->Stats().drawCalls;
}

// Our CPU side: building the frame and issuing its GL commands.
void BM_SubmitAndRender(benchmark::State& state) {
    std::vector<double> micros;
    // Room for 65536 samples is set aside up front, so the vector does not reallocate during the
    // loop until that many are stored.
    micros.reserve(1 << 16);
    int index = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        TheScene->Submit(index++);
        TheScene->renderer->Render(TheScene->frame);
        // The clock is read before the sample is stored, so the cost of push_back stays out of the
        // sample, though the library's own timer still includes it.
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        state.PauseTiming();
        TheScene->window->SwapBuffers();  // keep the driver's queue from growing without bound
        state.ResumeTiming();
    }
    ReportFrameTimes(state, micros);
}
BENCHMARK(BM_SubmitAndRender)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The whole frame including the present, where a software driver does its rasterising.
void BM_SubmitRenderPresent(benchmark::State& state) {
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int index = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        TheScene->Submit(index++);
        TheScene->renderer->Render(TheScene->frame);
        TheScene->window->SwapBuffers();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ReportFrameTimes(state, micros);
}
BENCHMARK(BM_SubmitRenderPresent)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

// A hand-written main is needed because the benchmarks share one window, renderer and set of
// resources. It exits with 1 if the renderer or the font cannot be made.
int main(int argc, char** argv) {
    Scene scene;
    platform::WindowOptions options;
    options.width = 960;
    options.height = 600;
    // With vsync on, the swap could wait for the display, and frame times would show the refresh
    // rate instead of the work.
    options.vsync = false;
    scene.window = platform::Window::Open(options);
    // The drawable size in pixels can differ from the requested window size on high-density
    // displays, so the renderer takes its size from here.
    const platform::Size drawable = scene.window->DrawableSize();
    scene.renderer = GlRenderer::TryCreate(drawable.width, drawable.height);
    if (scene.renderer == nullptr) return 1;
    MaterialDesc lit;
    lit.shader = ShaderKind::LitVertexColor;
    lit.SetColor(properties::Color(), {1.0f, 0.965f, 0.91f, 1.0f});
    scene.tileMaterial = scene.renderer->CreateMaterial(lit);
    scene.tile = scene.renderer->CreateMesh(MakeBox({0.95f, 0.95f, 0.1f}));
    scene.spriteTexture = scene.renderer->CreateTexture(Checker(32));
    scene.panelTexture = scene.renderer->CreateTexture(Checker(32));
    FontAtlas atlas;
    if (!RasterizeFont(DejaVuSansBold, 48, atlas)) return 1;
    scene.font = scene.renderer->CreateFont(std::move(atlas));
    TheScene = &scene;

    // The first frame is presented before the benchmark library is initialised, so its time covers
    // window, renderer and resource creation but none of the library's setup.
    scene.Submit(0);
    scene.renderer->Render(scene.frame);
    scene.window->SwapBuffers();
    const double fromStaticInit =
        std::chrono::duration<double, std::milli>(Clock::now() - StaticInitTime).count();
    const double fromExec = SecondsSinceProcessStart() * 1000.0;
    std::printf(
        "first presented frame: %.1f ms after static initialisation, %.0f ms after process start "
        "(10 ms resolution); %d draw calls\n",
        fromStaticInit, fromExec, scene.renderer->Stats().drawCalls);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
