#pragma once

#include <filesystem>

namespace brindle::platform {

// Where the game keeps its stored data: $XDG_DATA_HOME/brindle, else ~/.local/share/brindle.
std::filesystem::path DefaultDataDirectory();

// The process-wide data directory. Set once at start-up (from --data-dir or the default);
// tests point it at a temporary folder before anything opens a file.
const std::filesystem::path& DataDirectory();
void SetDataDirectory(std::filesystem::path path);

}  // namespace brindle::platform
