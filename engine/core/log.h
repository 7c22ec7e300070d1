#pragma once

#include <functional>
#include <string_view>

namespace brindle::core {

enum class LogLevel { Info, Warning, Error };

// The engine log. Safe to call from any thread; lines go to standard error unless a sink is set.
void Log(LogLevel level, std::string_view message);

inline void LogInfo(std::string_view message) {
    Log(LogLevel::Info, message);
}
inline void LogWarning(std::string_view message) {
    Log(LogLevel::Warning, message);
}
inline void LogError(std::string_view message) {
    Log(LogLevel::Error, message);
}

// Tests capture lines through a sink; an empty function restores standard error.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void SetLogSink(LogSink sink);

// Sees each warning and error that no sink took, on the thread that logged it, before it is printed
// (the test binaries fail the running test on one it did not expect). An empty function removes it.
void SetLogWatch(LogSink watch);

// Keeps the process quiet below a level (headless tools print their own output on stdout).
void SetMinimumLogLevel(LogLevel level);

}  // namespace brindle::core
