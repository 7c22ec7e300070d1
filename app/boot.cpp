#include "app/boot.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/core/frame_loop.h"
#include "engine/rx/subscription.h"
#include "engine/scene/scene_manager.h"
#include "flow/progress/level_progress_manager.h"
#include "scenes/gameplay_scene.h"
#include "scenes/persistent_world.h"

namespace brindle {
namespace {

constexpr const char* PersistentWorldName = "PersistentWorld";

bool& Booted() {
    static bool booted = false;
    return booted;
}

rx::Subscription& SavePump() {
    static rx::Subscription pump;
    return pump;
}

void UnloadAtExit() {
    // Statics made after boot (the save queue among them) may be gone by now: this last frame only
    // unloads.
    SavePump().Dispose();
    scene::SceneManager& main = scene::SceneManager::Main();
    if (!main.IsLoaded(PersistentWorldName)) return;
    // A run still loaded goes in the same frame, before anything of it could play on.
    if (main.IsLoaded(GamePlaySceneName)) main.Unload(GamePlaySceneName);
    main.Unload(PersistentWorldName);
    core::FixedStepDriver(core::MainLoop()).Run(1);
}

}  // namespace

void BootGame(const BootSettings& settings) {
    if (Booted()) return;
    Booted() = true;
    // Saves are written on a worker; their completions (and the queued save behind each) only move
    // on when the main thread pumps them, so every frame does, from the first one on.
    SavePump() = core::MainLoop().AddHook(core::FramePhase::Timers, [](const core::Clock&) {
        LevelProgressManager::SaveFileIO::PumpCompletions();
    });

    scene::SceneManager& scenes = scene::SceneManager::Main();
    PersistentWorldSettings world;
    world.renderer = settings.renderer;
    // The pool registry is a static the pools make when they wake, after the scene manager, so it
    // would die first at exit while the pools still unregister from it: once the world is loaded,
    // have the pools unloaded at exit before it goes.
    static rx::Subscription loaded =
        scenes
            .LoadAdditive(PersistentWorldName,
                          [world](scene::Scene& scene) { BuildPersistentWorld(scene, world); })
            .Completed()
            .Subscribe([](const rx::Unit&) { std::atexit(UnloadAtExit); });
    GamePlaySettings gamePlay;
    gamePlay.renderer = settings.renderer;
    RegisterGamePlay(scenes, gamePlay);
}

bool IsGameBooted() {
    return Booted();
}

std::string PrepareDataDirectory(const std::filesystem::path& directory) {
    namespace fs = std::filesystem;
    if (directory.empty()) return "the data directory is empty";
    std::error_code ec;
    const fs::path save = directory / "save";
    fs::create_directories(save, ec);
    if (ec) return "cannot create " + save.string() + ": " + ec.message();
    if (!fs::is_directory(directory) || !fs::is_directory(save)) {
        return "cannot use " + directory.string() + ": not a directory";
    }
    // Writes fail later, quietly, on a folder we may not write to; find out now.
    const fs::path probe = directory / ".brindle-write-test";
    {
        std::ofstream out(probe);
        if (!out || !(out << "ok") || !out.flush()) return "cannot write in " + directory.string();
    }
    fs::remove(probe, ec);
    return {};
}

}  // namespace brindle
