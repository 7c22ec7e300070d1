#pragma once

#include <filesystem>
#include <vector>

namespace brindle::platform {

// Where the running executable lies, resolved through /proc/self/exe; empty when unknown.
std::filesystem::path ExecutableDirectory();

// The game's read-only files: PREFIX/share/brindle, PREFIX being the executable's folder's parent
// (build/ in a build tree, /usr in the Debian package), so the game finds them from any working
// directory and wherever it was installed.
std::filesystem::path GameFilesDirectory();

// The font file of that name: the copy under GameFilesDirectory()/fonts when one was installed, else
// the system's DejaVu folder (fonts-dejavu-core). A path with a folder in it is taken as it is.
std::filesystem::path FindFont(const std::filesystem::path& name);

// FindFont() with the places to look given, in order; the last one when none holds the file.
std::filesystem::path FindFontIn(const std::filesystem::path& name,
                                 const std::vector<std::filesystem::path>& folders);

}  // namespace brindle::platform
