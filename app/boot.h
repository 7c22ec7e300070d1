#pragma once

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

// Makes `directory` (and its "save" folder) ready to hold the preference store and the save files.
// Empty on success; otherwise a message that names the folder and the reason.
std::string PrepareDataDirectory(const std::filesystem::path& directory);

}  // namespace brindle
