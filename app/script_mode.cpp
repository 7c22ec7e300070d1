#include "app/script_mode.h"

#include <cstdio>
#include <string>
#include <vector>

#include "ads/ad_network_manager.h"
#include "app/script_file.h"
#include "app/script_runner.h"
#include "app/stage_start.h"
#include "engine/canvas/canvas.h"
#include "engine/core/frame_loop.h"
#include "engine/platform/data_directory.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween_manager.h"
#include "play/audio_session.h"
#include "play/boot.h"
#include "play/stop_signal.h"
#include "progress/level_progress_manager.h"
#include "scenes/boot_scene.h"
#include "scenes/menus_scene.h"  // MenusSceneName

namespace brindle {
namespace {

constexpr glm::vec2 HeadlessScreen{960.0f, 600.0f};
// 1200 frames, which is 20 seconds of game at 60 frames a second.
constexpr int MaxBootFrames = 60 * 20;

// Unloads every scene while the registries their objects leave on destruction still exist (they
// are statics made after the scene manager, so they go before it at exit).
void UnloadAll(scene::SceneManager& scenes) {
    // The scenes are gathered first, so the walk by index does not depend on when an unload
    // shrinks the list.
    std::vector<scene::Scene*> loaded;
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) loaded.push_back(&scenes.SceneAt(i));
    for (scene::Scene* s : loaded) scenes.Unload(*s);
    core::FixedStepDriver(core::MainLoop()).Run(2);
}

}  // namespace

int RunHeadlessScript(const AppOptions& options) {
    ParsedScript script;
    if (!ReadScriptFile(options.script, script)) return ScriptRunner::ExitMalformed;

    const std::filesystem::path& dataDir = options.dataDir;
    if (const int problem = UseDataDirectory(dataDir, "brindle"); problem != 0) return problem;
    const rx::Subscription stop = CloseStoresOnStopSignal("brindle");
    if (options.noAds) AdsConfiguration::Deployment().adsAvailable = false;
    canvas::Canvas::SetScreenSize(HeadlessScreen);

    AudioSession audio;
    if (const std::string problem = audio.Start(HeadlessAudio(options)); !problem.empty()) {
        std::fprintf(stderr, "brindle: %s\n", problem.c_str());
        CloseStoredData();
        return ScriptRunner::ExitFailed;
    }
    core::FrameLoop& loop = core::MainLoop();
    scene::SceneManager& scenes = scene::SceneManager::Main();
    (void)tween::TweenManager::Main();
    // Finished saves come back to the main thread only when it pumps them.
    const rx::Subscription pump = loop.AddHook(core::FramePhase::Timers, [](const core::Clock&) {
        LevelProgressManager::SaveFileIO::PumpCompletions();
    });
    RegisterStartupScenes(scenes, nullptr);
    scenes.LoadAdditive(BootSceneName);
    // A stage asked for has started before the script's first line, as in the window.
    const bool stageGiven = options.stageGiven;
    const bool booted = core::FixedStepDriver(loop).RunUntil(
        [&scenes, stageGiven] {
            return !scenes.IsLoaded(BootSceneName) && scenes.IsLoaded(MenusSceneName) &&
                   (!stageGiven || RunScreensStand(scenes));
        },
        MaxBootFrames);
    if (booted && stageGiven) (void)StartStageNow(scenes, options.stage);

    int result = ScriptRunner::ExitFailed;
    if (booted) {
        result = ScriptRunner(stdout, stderr).Run(script.commands);
    } else {
        std::fprintf(stderr, "brindle: the game did not finish booting within %d frames\n", MaxBootFrames);
    }

    audio.FadeOut();
    UnloadAll(scenes);
    if (const std::string problem = audio.Finish(); !problem.empty()) {
        std::fprintf(stderr, "brindle: %s\n", problem.c_str());
        if (result == ScriptRunner::ExitOk) result = ScriptRunner::ExitFailed;
    }
    CloseStoredData();
    return result;
}

}  // namespace brindle
