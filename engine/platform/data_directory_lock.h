#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace brindle::platform {

// Exit codes of every program that needs a data directory and cannot have it.
inline constexpr int DataDirectoryUnusableExit = 2;
inline constexpr int DataDirectoryInUseExit = 3;
// How long a tool waits for the game (or another tool) to let go of the directory before refusing.
inline constexpr std::chrono::milliseconds ToolLockWait{3000};

// Write: the program stores data there and leaves its owner record. Read: it only reads, so it
// locks and checks the owner record as a writer would but writes nothing into the directory.
enum class ClaimMode { Write, Read };

struct DataDirectoryClaim;
DataDirectoryClaim ClaimDataDirectory(const std::filesystem::path& directory, std::chrono::milliseconds wait,
                                      ClaimMode mode = ClaimMode::Write);

class OwnerHolder;

// A data directory held by this process: an advisory lock on it (flock on the directory itself) and,
// beside it, the owner record in the directory (see OwnerRecord), which a second mount of the folder
// or a file system without locks still shows; a thread keeps its heartbeat fresh. Held until
// released, destroyed, or the process ends. Every program that reads or writes stored data holds
// it, so two of them never work on one directory at the same time.
class DataDirectoryLock {
public:
    DataDirectoryLock();
    ~DataDirectoryLock();
    DataDirectoryLock(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    bool Held() const { return _fd >= 0; }
    // Removes the owner record (when it is still ours) and drops the lock.
    void Release();

private:
    friend DataDirectoryClaim ClaimDataDirectory(const std::filesystem::path&, std::chrono::milliseconds,
                                                 ClaimMode);
    DataDirectoryLock(int fd, std::unique_ptr<OwnerHolder> owner);
    int _fd = -1;
    std::unique_ptr<OwnerHolder> _owner;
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
// (DataDirectoryUnusableExit); a directory still locked, or whose owner record names a process that
// still runs, after the wait is in use (DataDirectoryInUseExit). A stale owner record (its process has
// ended, or its heartbeat stopped) is taken over with a log line. A directory that can be read but
// not written is usable without a record: what is stored there can still be read. A Read claim
// creates nothing (an absent directory is unusable), leaves a stale record as it is and writes none.
DataDirectoryClaim ClaimDataDirectory(const std::filesystem::path& directory, std::chrono::milliseconds wait,
                                      ClaimMode mode);

}  // namespace brindle::platform
