#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace brindle {

// The modes of the game executable. Each lives in a file of its own; main() only dispatches.
enum class AppMode {
    HeadlessAutoplay,  // --headless --autoplay: one run played by the autopilot, one JSON line
};

struct AppOptions {
    AppMode mode = AppMode::HeadlessAutoplay;
    // Empty: the default data directory.
    std::filesystem::path dataDir;
    int stage = 0;
    int untilStage = 1;
    std::optional<int> failAtStage;
};

// Either options or what to tell the user and the exit code (0 for --help, 2 for bad arguments).
struct ParsedOptions {
    std::optional<AppOptions> options;
    int exitCode = 0;
    std::string message;
};

ParsedOptions ParseOptions(int argc, const char* const* argv);

inline constexpr int UsageExitCode = 2;

}  // namespace brindle
