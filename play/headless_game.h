#pragma once

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "player/player.h"

namespace brindle::engine {
class Context;
}

namespace brindle {

class DeathHandler;
class LevelProceeder;
class MapGenerator;
class PlayerObject;
class StartTileManager;
class TileRemover;
class TileStepController;

// The real game headless in an engine context of its own, made at SetUp and destroyed at TearDown: a
// data directory, the persistent world, and "GamePlay" loaded anew per run, driven by fixed 1/60 s
// frames of the context's loop. The headless autoplay, the autopilot tool and the tests' harness play
// on it; set up as often as you like, one at a time.
class HeadlessGame {
public:
    static constexpr float Frame = 1.0f / 60.0f;

    HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    ~HeadlessGame();

    // A fresh temporary data directory, removed at TearDown, and fresh registers; the persistent
    // world is loaded and its pools filled.
    void SetUpTemporary();
    // The same on a data directory that already exists and is kept at TearDown (the game's own).
    void SetUp(const std::filesystem::path& dataDirectory);
    // Unloads the run, clears the track and removes the data directory. Safe to call twice.
    void TearDown();

    // Starts a run on `stage` as the menu would, and runs its first frame.
    void LoadRun(int stage, bool turtle = false);
    // Unloads the run in one frame (nothing when none is loaded).
    void UnloadRun();
    void Step(int frames = 1);
    // Steps until `done` holds after a frame; false when `maxFrames` passed first.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);

    // Touch 0 down for exactly one frame (this call runs it), then up.
    void Tap();
    void Press(int pointer = 0);
    void Release(int pointer = 0);
    // One frame, tapping when the runner is at the centre of the next expected tap's tile, as a
    // perfect player would.
    void StepPerfect();
    bool StepPerfectUntil(const std::function<bool()>& done, int maxFrames);

    // Moves the runner body and object in the track plane.
    void NudgeRunner(glm::vec2 offset);

    bool IsRunLoaded() const;
    PlayerObject& Runner() const;
    brindle::Player& GetPlayer() const;
    TileStepController& Stepping() const;
    TileRemover& Remover() const;
    DeathHandler& Death() const;
    LevelProceeder& Proceeder() const;
    MapGenerator& Map() const;
    StartTileManager& StartTiles() const;
    glm::vec3 RunnerPosition() const;
    // Game time, seconds.
    double Time() const;
    const std::filesystem::path& DataDirectory() const { return _dataDirectory; }

private:
    void SetUpIn(const std::filesystem::path& dataDirectory, bool temporary);
    void EnsurePersistentWorld();

    std::unique_ptr<engine::Context> _context;
    std::filesystem::path _dataDirectory;
    bool _setUp = false;
    bool _temporary = true;
};

}  // namespace brindle
