#include "play/boot.h"

#include <cstdio>
#include <cstdlib>

#include "engine/context/context.h"
#include "engine/core/frame_loop.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/data_directory_lock.h"
#include "engine/prefs/preference_store.h"
#include "engine/rx/subscription.h"
#include "engine/scene/scene_manager.h"
#include "play/audio_session.h"
#include "progress/level_progress_manager.h"
#include "progress/place_from_saves.h"
#include "scenes/gameplay_scene.h"
#include "scenes/persistent_world.h"
#include "state/session.h"

namespace brindle {
namespace {

constexpr const char* PersistentWorldName = "PersistentWorld";

// The session's boot: once per engine context.
struct Boot {
    bool booted = false;
    rx::Subscription savePump;
};

Boot& State() {
    return GameSession::Get<Boot>();
}

}  // namespace

void BootGame(const BootSettings& settings) {
    Boot& boot = State();
    if (boot.booted) return;
    boot.booted = true;
    AttachAudioToMainLoop();
    // Saves are written on a worker; their completions (and the queued save behind each) only move
    // on when the main thread pumps them, so every frame does, from the first one on.
    boot.savePump = core::MainLoop().AddHook(core::FramePhase::Timers, [](const core::Clock&) {
        LevelProgressManager::SaveFileIO::PumpCompletions();
    });

    scene::SceneManager& scenes = scene::SceneManager::Main();
    PersistentWorldSettings world;
    world.renderer = settings.renderer;
    scenes.LoadAdditive(PersistentWorldName,
                        [world](scene::Scene& scene) { BuildPersistentWorld(scene, world); });
    GamePlaySettings gamePlay;
    gamePlay.renderer = settings.renderer;
    RegisterGamePlay(scenes, gamePlay);
}

bool IsGameBooted() {
    return State().booted;
}

void ShutDownGame() {
    Boot& boot = State();
    if (!boot.booted) return;
    boot.savePump.Dispose();
    scene::SceneManager& main = scene::SceneManager::Main();
    if (!main.IsLoaded(PersistentWorldName)) return;
    // A run still loaded goes in the same frame, before anything of it could play on.
    if (main.IsLoaded(GamePlaySceneName)) main.Unload(GamePlaySceneName);
    main.Unload(PersistentWorldName);
    core::FixedStepDriver(core::MainLoop()).Run(1);
}

int UseDataDirectory(const std::filesystem::path& directory, const char* program,
                     std::chrono::milliseconds wait, std::string* refusal) {
    // Held until the process ends: the game's saves and store writes are the only ones in it.
    static platform::DataDirectoryLock held;
    platform::DataDirectoryClaim claim = platform::ClaimDataDirectory(directory, wait);
    if (!claim.Ok()) {
        std::fprintf(stderr, "%s: %s\n", program, claim.message.c_str());
        if (refusal) *refusal = claim.message;
        return claim.exitCode;
    }
    held = std::move(claim.lock);
    platform::SetDataDirectory(directory);
    prefs::ReopenStore();
    // The saves are read in a session; a tool that makes its engine context later gets a short-lived
    // one here (what is rebuilt goes to the store, which every session shares).
    if (engine::Context::HasCurrent()) {
        RebuildNextLevelFromSaves();
    } else {
        engine::Context scratch;
        RebuildNextLevelFromSaves();
    }
    return 0;
}

void CloseStoredData() {
    LevelProgressManager::SaveFileIO::WaitForSaves();
    SaveQueue::Instance().SyncWritten();
    prefs::Store().Close();
}

}  // namespace brindle
