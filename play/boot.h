#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "scenes/persistent_world.h"

namespace brindle::render {
class Renderer;
}

namespace brindle {

// What the game boots against.
struct BootSettings {
    // Art of the persistent world and the gates; none headless.
    render::Renderer* renderer = nullptr;
};

// Starts the game once in the current engine context: the hand-back of finished saves to the main
// thread every frame, the persistent world (pools, art tables) and the registered "GamePlay". Later
// calls in the same context do nothing. The pools fill one copy per frame: run PoolFillFrames frames
// before the first run starts.
void BootGame(const BootSettings& settings);
bool IsGameBooted();
// Ends what BootGame started, before the context goes: stops the save hand-back and unloads the run
// and the persistent world in one last frame. Does nothing when the context never booted.
void ShutDownGame();

// Frames after BootGame until every pool holds its preload.
inline constexpr int PoolFillFrames = PersistentWorldFillFrames;

// Makes `directory` the data directory for the rest of the process: checks it and takes its lock
// (waiting up to `wait` while another process holds it), then opens the preference store on it.
// 0, or the exit code after one line on stderr that starts with `program`: 2 when the directory is
// unusable, 3 when another process (the game or a tool) has it. The line without `program` also goes
// to `refusal` when given.
int UseDataDirectory(const std::filesystem::path& directory, const char* program,
                     std::chrono::milliseconds wait = {}, std::string* refusal = nullptr);
// Waits for queued saves, flushes them to the disk, and closes the preference store (no -wal or -shm
// stays). Every way of running the game calls it last.
void CloseStoredData();

}  // namespace brindle
