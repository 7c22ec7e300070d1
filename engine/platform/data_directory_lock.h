#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace brindle::platform {

// Exit codes of every program that needs a data directory and cannot have it.
inline constexpr int DataDirectoryUnusableExit = 2;
inline constexpr int DataDirectoryInUseExit = 3;
// How long a tool waits for the game (or another tool) to let go of the directory before refusing.
inline constexpr std::chrono::milliseconds ToolLockWait{3000};

struct DataDirectoryClaim;
DataDirectoryClaim ClaimDataDirectory(const std::filesystem::path& directory, std::chrono::milliseconds wait);

// An advisory lock on a data directory (flock on the directory itself, so nothing is written there),
// held until released, destroyed, or the process ends. Every program that reads or writes stored data
// holds it, so two of them never work on one directory at the same time.
class DataDirectoryLock {
public:
    DataDirectoryLock() = default;
    ~DataDirectoryLock() { Release(); }
    DataDirectoryLock(DataDirectoryLock&& other) noexcept : _fd(other._fd) { other._fd = -1; }
    DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    bool Held() const { return _fd >= 0; }
    void Release();

private:
    friend DataDirectoryClaim ClaimDataDirectory(const std::filesystem::path&, std::chrono::milliseconds);
    explicit DataDirectoryLock(int fd) : _fd(fd) {}
    int _fd = -1;
};

struct DataDirectoryClaim {
    DataDirectoryLock lock;
    int exitCode = 0;     // 0 when the directory is ours
    std::string message;  // otherwise one line for the user, naming the directory (escaped)
    bool Ok() const { return exitCode == 0; }
};

// Creates `directory` when it is absent, checks that it is a directory this process can open, and
// locks it, waiting up to `wait` while another process holds it (the game does not wait; the tools
// wait ToolLockWait). An empty path, a file, or a folder that cannot be made or opened is unusable
// (DataDirectoryUnusableExit); a directory still held after the wait is in use (DataDirectoryInUseExit).
// A directory that can be read but not written is usable: what is stored there can still be read.
DataDirectoryClaim ClaimDataDirectory(const std::filesystem::path& directory, std::chrono::milliseconds wait);

}  // namespace brindle::platform
