#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "app/script_runner.h"

namespace brindle {

// A script is a short text file; anything beyond these is not one.
inline constexpr std::size_t MaxScriptBytes = std::size_t{1} << 20;
inline constexpr std::size_t MaxScriptLineBytes = 4096;

// Parses script text: a line longer than MaxScriptLineBytes is an error of that line.
ParsedScript ParseScriptText(std::string_view text);

// Reads and parses a script file: regular files only (a directory, a pipe or a device is refused
// without blocking), at most MaxScriptBytes. False after one line on stderr that names the file and
// the problem, every byte that came from outside escaped.
bool ReadScriptFile(const std::filesystem::path& path, ParsedScript& script);

}  // namespace brindle
