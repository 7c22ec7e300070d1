#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace brindle::render {
class Renderer;
}

namespace brindle {

// What the game boots against.
struct BootSettings {
    // Art of the persistent world and the gates; none headless.
    render::Renderer* renderer = nullptr;
};

// Starts the process-wide parts of the game once, on the main loop: the hand-back of finished saves
// to the main thread every frame, the persistent world (pools, art tables) and the registered
// "GamePlay". Later calls do nothing. The pools fill one copy per frame: run PoolFillFrames frames
// before the first run starts.
void BootGame(const BootSettings& settings);
bool IsGameBooted();

// Frames after BootGame until every pool holds its preload.
inline constexpr int PoolFillFrames = 260;

// Makes `directory` the data directory for the rest of the process: checks it and takes its lock
// (waiting up to `wait` while another process holds it), then opens the preference store on it.
// 0, or the exit code after one line on stderr that starts with `program`: 2 when the directory is
// unusable, 3 when another process (the game or a tool) has it.
int UseDataDirectory(const std::filesystem::path& directory, const char* program,
                     std::chrono::milliseconds wait = {});
// Waits for queued saves, flushes them to the disk, and closes the preference store (no -wal or -shm
// stays). Every way of running the game calls it last.
void CloseStoredData();

}  // namespace brindle
