#pragma once

#include <filesystem>
#include <string>

namespace brindle::platform {

// Where the game keeps its stored data when no folder is given: $XDG_DATA_HOME/brindle, else
// $HOME/.local/share/brindle. A relative value of either is ignored, as the desktop's base-directory
// rules say. Empty when neither gives an absolute path (no HOME): there is no default then.
std::filesystem::path DefaultDataDirectory();

// Why `directory` cannot hold the game's data, or empty when it can: the root, a folder the system
// owns (/usr and below, /etc, /proc, ...) or one of the shared folders themselves (/home, /tmp, /var,
// ...). Judged on the path as given and with its links resolved, relative to the working folder.
std::string SystemFolderRefusal(const std::filesystem::path& directory);

// The process-wide data directory. Set once at start-up (from --data-dir or the default);
// tests point it at a temporary folder before anything opens a file.
const std::filesystem::path& DataDirectory();
void SetDataDirectory(std::filesystem::path path);

}  // namespace brindle::platform
