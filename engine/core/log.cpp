/*
 * Sends each message to the sink if one is set, and otherwise to the watch and then to standard
 * error. One mutex guards the sink, the watch and the minimum level, which are function-local
 * statics made on first use, so logging also works while other statics are being initialised.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace brindle::core {
namespace {

// The log is the process's own, whatever game or engine context runs: one stream, one sink.

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

LogSink& Watch() {
    static LogSink watch;
    return watch;
}

LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Log(LogLevel level, std::string_view message) {
    // Held while the sink or watch runs. The mutex is not recursive, so neither may log or call
    // the setters here.
    std::lock_guard lock(LogMutex());
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    // Comes before the level check, so the watch also sees warnings that the minimum level keeps
    // from being printed.
    if (level != LogLevel::Info && Watch()) Watch()(level, message);
    if (level < MinimumLevel()) return;
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

void SetLogSink(LogSink sink) {
    std::lock_guard lock(LogMutex());
    Sink() = std::move(sink);
}

void SetLogWatch(LogSink watch) {
    std::lock_guard lock(LogMutex());
    Watch() = std::move(watch);
}

void SetMinimumLogLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    MinimumLevel() = level;
}

}  // namespace brindle::core
