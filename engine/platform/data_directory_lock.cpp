#include "engine/platform/data_directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/printable.h"

namespace brindle::platform {
namespace {

constexpr std::chrono::milliseconds PollInterval{25};

DataDirectoryClaim Refuse(int exitCode, std::string message) {
    DataDirectoryClaim claim;
    claim.exitCode = exitCode;
    claim.message = std::move(message);
    return claim;
}

int TryLock(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

}  // namespace

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
    if (this != &other) {
        Release();
        _fd = other._fd;
        other._fd = -1;
    }
    return *this;
}

void DataDirectoryLock::Release() {
    if (_fd >= 0) ::close(_fd);  // closing the last descriptor drops the lock
    _fd = -1;
}

DataDirectoryClaim ClaimDataDirectory(const std::filesystem::path& directory,
                                      std::chrono::milliseconds wait) {
    namespace fs = std::filesystem;
    if (directory.empty()) return Refuse(DataDirectoryUnusableExit, "the data directory \"\" is empty");
    const std::string shown = "\"" + core::Escaped(directory.string()) + "\"";

    std::error_code ec;
    if (!fs::exists(directory, ec)) {
        fs::create_directories(directory, ec);
        if (ec)
            return Refuse(DataDirectoryUnusableExit,
                          "cannot create the data directory " + shown + ": " + ec.message());
    }
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        const std::string why = error == ENOTDIR ? "it is not a directory" : std::strerror(error);
        return Refuse(DataDirectoryUnusableExit, "cannot use the data directory " + shown + ": " + why);
    }

    const auto deadline = std::chrono::steady_clock::now() + wait;
    int error = TryLock(fd);
    while (error == EWOULDBLOCK && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(PollInterval);
        error = TryLock(fd);
    }
    if (error == EWOULDBLOCK) {
        ::close(fd);
        return Refuse(DataDirectoryInUseExit,
                      "the game (or one of its tools) is already running with the data directory " + shown);
    }
    if (error != 0) {
        // Some network file systems have no locks; refusing would leave the game unplayable there.
        core::LogWarning("ClaimDataDirectory(): cannot lock " + shown + " (" + std::strerror(error) +
                         "); going on without the lock, so do not run the game twice on it");
    }
    DataDirectoryClaim claim;
    claim.lock = DataDirectoryLock(fd);
    return claim;
}

}  // namespace brindle::platform
