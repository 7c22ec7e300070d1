#include "engine/platform/data_directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/platform/owner_record.h"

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

enum class FileRead { Read, Absent, Unusable };

// The owner file into `out` (at most `size` bytes; a longer file is not ours). Never blocks and never
// allocates, so the heartbeat thread can use it.
FileRead ReadOwnerFile(const char* path, char* out, std::size_t size, std::size_t& length) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? FileRead::Absent : FileRead::Unusable;
    struct stat info {};
    FileRead outcome = FileRead::Read;
    length = 0;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) outcome = FileRead::Unusable;
    while (outcome == FileRead::Read) {
        if (length == size) {
            outcome = FileRead::Unusable;
            break;
        }
        const ssize_t n = ::read(fd, out + length, size - length);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) outcome = FileRead::Unusable;
        if (n <= 0) break;
        length += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return outcome;
}

// `text` into a file of its own at `temporary` (created exclusively, never through a link). The
// record is not worth an fsync: a crash only leaves one that is stale anyway.
bool WriteTemporary(const char* temporary, const char* text, std::size_t length) {
    ::unlink(temporary);
    const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < length) {
        const ssize_t n = ::write(fd, text + written, length - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool ok = ::close(fd) == 0 && written == length;
    if (!ok) ::unlink(temporary);
    return ok;
}

std::string Describe(const OwnerRecord& owner) {
    return "process " + std::to_string(owner.pid) + " on " + owner.host;
}

// Temporary owner files a killed process left (ours are removed as soon as they are renamed). Only
// called once the folder is ours, so no other process is writing one.
void RemoveLeftoverTemporaries(const std::filesystem::path& directory) {
    const std::string prefix = std::string(OwnerRecord::FileName) + ".tmp-";
    const std::string own = prefix + std::to_string(::getpid());
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (name.rfind(prefix, 0) == 0 && name != own && it->is_regular_file(ignored) &&
            !it->is_symlink(ignored))
            std::filesystem::remove(it->path(), ignored);
    }
}

}  // namespace

// The owner record this process wrote, and the thread that refreshes its heartbeat.
class OwnerHolder {
public:
    OwnerHolder(const std::filesystem::path& directory, OwnerRecord self)
        : _path((directory / OwnerRecord::FileName).string()),
          _temporary(_path + ".tmp-" + std::to_string(self.pid)),
          _shown("\"" + core::Escaped(directory.string()) + "\""),
          _self(std::move(self)) {}

    ~OwnerHolder() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
        if (_length == 0) return;  // never wrote: the temporary name may be another claim's of this process
        if (StillOurs()) ::unlink(_path.c_str());
        ::unlink(_temporary.c_str());
    }
    OwnerHolder(const OwnerHolder&) = delete;
    OwnerHolder& operator=(const OwnerHolder&) = delete;

    const char* Path() const { return _path.c_str(); }

    // Writes our record: only where none is when `exclusive`, else over whatever is there. False when
    // the folder takes no files (read-only) or, exclusive, when a record appeared meanwhile.
    bool Write(bool exclusive, bool& raced) {
        raced = false;
        _self.heartbeat = static_cast<std::int64_t>(std::time(nullptr));
        _length = FormatOwnerRecord(_self, _text, sizeof _text);
        if (_length >= sizeof _text || !WriteTemporary(_temporary.c_str(), _text, _length)) return false;
        if (exclusive) {
            const int linked = ::link(_temporary.c_str(), _path.c_str());
            const int error = errno;
            if (linked == 0 || error == EEXIST) {
                ::unlink(_temporary.c_str());
                raced = linked != 0;
                return linked == 0;
            }
            // A file system without hard links: a rename is the best it offers.
        }
        if (::rename(_temporary.c_str(), _path.c_str()) == 0) return true;
        ::unlink(_temporary.c_str());
        return false;
    }

    bool StillOurs() {
        char current[OwnerRecord::MaxBytes];
        std::size_t length = 0;
        return ReadOwnerFile(_path.c_str(), current, sizeof current, length) == FileRead::Read &&
               length == _length && std::memcmp(current, _text, length) == 0;
    }

    void StartHeartbeat() {
        _thread = std::thread([this] { Beat(); });
    }

private:
    // Allocates nothing in its loop: the game's frames are counted for allocations.
    void Beat() {
        std::unique_lock lock(_mutex);
        for (;;) {
            if (_wake.wait_for(lock, OwnerHeartbeat, [this] { return _stopping; })) return;
            if (!StillOurs()) {
                core::LogWarning("DataDirectoryLock: another process took the data directory " + _shown +
                                 " over while this one ran (its heartbeat stopped for too long); do not run "
                                 "the game on it twice");
                return;
            }
            bool raced = false;
            Write(false, raced);
        }
    }

    std::string _path;
    std::string _temporary;
    std::string _shown;
    OwnerRecord _self;
    char _text[OwnerRecord::MaxBytes] = {};
    std::size_t _length = 0;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::thread _thread;
};

namespace {

struct OwnerClaim {
    std::unique_ptr<OwnerHolder> holder;  // none when the folder takes no files
    std::string refusal;                  // who has the folder, when a live owner does
};

// Who holds the directory by its owner record, for a reader: a live owner other than this process,
// waited for until `deadline`, is the refusal; no record, a stale one or a damaged one is none.
std::string LiveOwner(const std::filesystem::path& directory,
                      std::chrono::steady_clock::time_point deadline) {
    const OwnerRecord self = CurrentOwner();
    const std::string path = (directory / OwnerRecord::FileName).string();
    for (;;) {
        char text[OwnerRecord::MaxBytes];
        std::size_t length = 0;
        if (ReadOwnerFile(path.c_str(), text, sizeof text, length) != FileRead::Read) return {};
        const std::optional<OwnerRecord> owner = ParseOwnerRecord(std::string_view(text, length));
        if (!owner) return {};
        std::string why;
        const bool same = owner->host == self.host && owner->boot == self.boot && owner->pid == self.pid &&
                          owner->start == self.start;
        if (!same && !OwnerIsLive(*owner, self, why)) return {};
        if (std::chrono::steady_clock::now() >= deadline)
            return same ? "this process holds it already" : Describe(*owner) + " holds it";
        std::this_thread::sleep_for(PollInterval);
    }
}

// Reads the owner record and writes ours where there is none or a stale one, waiting until
// `deadline` while a live one is there.
OwnerClaim ClaimOwner(const std::filesystem::path& directory, std::chrono::steady_clock::time_point deadline,
                      const std::string& shown) {
    OwnerClaim claim;
    auto holder = std::make_unique<OwnerHolder>(directory, CurrentOwner());
    const OwnerRecord self = CurrentOwner();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char text[OwnerRecord::MaxBytes];
        std::size_t length = 0;
        const FileRead read = ReadOwnerFile(holder->Path(), text, sizeof text, length);
        bool raced = false;
        if (read == FileRead::Absent) {
            if (holder->Write(true, raced)) break;
            if (raced) continue;
            return claim;  // a folder that takes no files: nothing stored there can be changed either
        }
        const std::optional<OwnerRecord> owner =
            read == FileRead::Read ? ParseOwnerRecord(std::string_view(text, length)) : std::nullopt;
        std::string why = "it is not an owner record";
        if (owner) {
            const bool same = owner->host == self.host && owner->boot == self.boot &&
                              owner->pid == self.pid && owner->start == self.start;
            if (same || OwnerIsLive(*owner, CurrentOwner(), why)) {
                if (std::chrono::steady_clock::now() < deadline) {
                    std::this_thread::sleep_for(PollInterval);
                    continue;
                }
                claim.refusal = same ? "this process holds it already" : Describe(*owner) + " holds it";
                return claim;
            }
        }
        if (!holder->Write(false, raced)) return claim;
        const std::string line = "ClaimDataDirectory(): took the data directory " + shown + " over from " +
                                 (owner ? Describe(*owner) : std::string("an owner record")) + " (" +
                                 core::Escaped(why) + ")";
        // After a crash on this machine the record is only a leftover; anything else is worth a warning.
        if (owner && owner->host == self.host) {
            core::LogInfo(line);
        } else {
            core::LogWarning(line);
        }
        break;
    }
    // Two processes taking one stale record over at once: the last rename wins, the other yields.
    if (!holder->StillOurs()) {
        claim.refusal = "another process took it over at the same moment";
        return claim;
    }
    RemoveLeftoverTemporaries(directory);
    holder->StartHeartbeat();
    claim.holder = std::move(holder);
    return claim;
}

}  // namespace

DataDirectoryLock::DataDirectoryLock() = default;
DataDirectoryLock::DataDirectoryLock(int fd, std::unique_ptr<OwnerHolder> owner)
    : _fd(fd), _owner(std::move(owner)) {}
DataDirectoryLock::~DataDirectoryLock() {
    Release();
}
DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept
    : _fd(other._fd), _owner(std::move(other._owner)) {
    other._fd = -1;
}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
    if (this != &other) {
        Release();
        _fd = other._fd;
        _owner = std::move(other._owner);
        other._fd = -1;
    }
    return *this;
}

void DataDirectoryLock::Release() {
    _owner.reset();              // the record goes before the lock, so nobody sees the lock free and it not
    if (_fd >= 0) ::close(_fd);  // closing the last descriptor drops the lock
    _fd = -1;
}

DataDirectoryClaim ClaimDataDirectory(const std::filesystem::path& directory, std::chrono::milliseconds wait,
                                      ClaimMode mode) {
    namespace fs = std::filesystem;
    if (directory.empty()) return Refuse(DataDirectoryUnusableExit, "the data directory \"\" is empty");
    const std::string shown = "\"" + core::Escaped(directory.string()) + "\"";

    std::error_code ec;
    if (!fs::exists(directory, ec)) {
        if (mode == ClaimMode::Read)
            return Refuse(DataDirectoryUnusableExit, "there is no data directory " + shown);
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

    const std::string inUse =
        "the game (or one of its tools) is already running with the data directory " + shown;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    int error = TryLock(fd);
    while (error == EWOULDBLOCK && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(PollInterval);
        error = TryLock(fd);
    }
    if (error == EWOULDBLOCK) {
        ::close(fd);
        return Refuse(DataDirectoryInUseExit, inUse);
    }
    if (error != 0) {
        // Some network file systems have no locks; refusing would leave the game unplayable there.
        core::LogWarning("ClaimDataDirectory(): cannot lock " + shown + " (" + std::strerror(error) +
                         "); going on without the lock, so do not run the game twice on it");
    }
    // In the browser the folder is this tab's own copy of IndexedDB, which no other process sees; the
    // page lets one tab of the game run at a time, and a record left by a closed tab would only
    // look like this process's own.
#ifdef __EMSCRIPTEN__
    DataDirectoryClaim tab;
    tab.lock = DataDirectoryLock(fd, nullptr);
    return tab;
#endif
    // The lock may be one that does not lock (a second mount of the folder): the record tells.
    if (mode == ClaimMode::Read) {
        if (const std::string refusal = LiveOwner(directory, deadline); !refusal.empty()) {
            ::close(fd);
            return Refuse(DataDirectoryInUseExit, inUse + " (" + refusal + ")");
        }
        DataDirectoryClaim claim;
        claim.lock = DataDirectoryLock(fd, nullptr);
        return claim;
    }
    OwnerClaim owner = ClaimOwner(directory, deadline, shown);
    if (!owner.refusal.empty()) {
        ::close(fd);
        return Refuse(DataDirectoryInUseExit, inUse + " (" + owner.refusal + ")");
    }
    DataDirectoryClaim claim;
    claim.lock = DataDirectoryLock(fd, std::move(owner.holder));
    return claim;
}

}  // namespace brindle::platform
