#include "services/analytics/events_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/core/worker_threads.h"
#include "engine/platform/stored_data_sync.h"
#include "engine/platform/stored_file.h"

namespace brindle {

// Everything the worker touches. The worker holds it too, so a worker that cannot be waited for
// still finds it alive after the EventsFile is gone.
struct EventsFile::Shared {
    struct Slot {
        std::array<char, LineCapacity> text;
        std::size_t size = 0;
    };

    Shared(std::filesystem::path folderPath, std::uint64_t maxFileBytes)
        : folder(std::move(folderPath)),
          path(this->folder / FileName),
          oldPath(this->folder / OldFileName),
          shown("\"" + core::Escaped(path.string()) + "\""),
          maxBytes(maxFileBytes),
          ring(QueueCapacity) {}

    void Run();
    // Writes the queued slots; called with the lock held, which it releases while writing.
    void WriteQueued(std::unique_lock<std::mutex>& lock);
    void Write(const Slot& slot);
    bool Open();
    void Close();
    void Fail(const std::string& what);
    void Drop(const std::string& why);

    const std::filesystem::path folder;
    const std::filesystem::path path;
    const std::filesystem::path oldPath;
    const std::string shown;  // the path as log lines show it
    const std::uint64_t maxBytes;

    // Worker side only.
    int fd = -1;
    std::uint64_t fileBytes = 0;
    bool failureLogged = false;

    // Caller side only.
    bool overlongLogged = false;
    bool fullLogged = false;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;
    std::vector<Slot> ring;
    std::size_t head = 0;   // next slot to write
    std::size_t count = 0;  // queued slots
    bool writing = false;   // the worker holds a slot outside the lock
    bool stop = false;
    bool finished = false;  // the worker has returned
    std::uint64_t dropped = 0;
    std::uint64_t failed = 0;
};

EventsFile::EventsFile(std::filesystem::path folder, std::uint64_t maxBytes)
    : _path(folder / FileName), _shared(std::make_shared<Shared>(std::move(folder), maxBytes)) {
    if (!core::WorkerThreads) return;
    _worker = std::thread([shared = _shared] {
        shared->Run();
        std::lock_guard lock(shared->mutex);
        shared->finished = true;
        shared->drained.notify_all();
    });
}

EventsFile::~EventsFile() {
    if (!core::WorkerThreads) {
        _shared->Close();
        return;
    }
    std::unique_lock lock(_shared->mutex);
    _shared->stop = true;
    _shared->wake.notify_one();
    if (_shared->drained.wait_for(lock, StopWait, [this] { return _shared->finished; })) {
        lock.unlock();
        _worker.join();
        return;
    }
    const std::size_t left = _shared->count;
    lock.unlock();
    core::LogWarning("EventsFile: writing " + _shared->shown + " did not finish within " +
                     std::to_string(StopWait.count()) + " ms; the last " + std::to_string(left) +
                     " analytics line(s) may be lost");
    _worker.detach();
}

bool EventsFile::Append(std::string_view line) {
    if (line.empty()) return true;
    Shared& s = *_shared;
    {
        std::lock_guard lock(s.mutex);
        if (line.size() <= LineCapacity && s.count < s.ring.size()) {
            Shared::Slot& slot = s.ring[(s.head + s.count) % s.ring.size()];
            std::memcpy(slot.text.data(), line.data(), line.size());
            slot.size = line.size();
            ++s.count;
            s.wake.notify_one();
            if (core::WorkerThreads) return true;
        }
    }
    if (!core::WorkerThreads && s.count > 0) {
        // Without a worker the line is written now: one write(2), as the worker does.
        std::unique_lock lock(s.mutex);
        s.WriteQueued(lock);
        lock.unlock();
        platform::StoredDataChanged();
        return true;
    }
    if (line.size() > LineCapacity) {
        if (!std::exchange(s.overlongLogged, true))
            s.Drop("a line of " + std::to_string(line.size()) + " bytes is over the limit of " +
                   std::to_string(LineCapacity));
        else
            s.Drop({});
    } else {
        s.Drop(std::exchange(s.fullLogged, true) ? std::string() : "the queue of lines is full");
    }
    return false;
}

void EventsFile::DropOverlong(std::string_view event) {
    Shared& s = *_shared;
    s.Drop(std::exchange(s.overlongLogged, true)
               ? std::string()
               : "a line of event \"" + core::Escaped(event) + "\" would be over the limit of " +
                     std::to_string(LineCapacity) + " bytes");
}

void EventsFile::Drain() {
    std::unique_lock lock(_shared->mutex);
    _shared->drained.wait(lock,
                          [this] { return (_shared->count == 0 && !_shared->writing) || _shared->finished; });
}

std::uint64_t EventsFile::DroppedLines() const {
    std::lock_guard lock(_shared->mutex);
    return _shared->dropped;
}

std::uint64_t EventsFile::FailedLines() const {
    std::lock_guard lock(_shared->mutex);
    return _shared->failed;
}

// An empty `why` counts the line without a log line: the first drop of its kind has said it.
void EventsFile::Shared::Drop(const std::string& why) {
    {
        std::lock_guard lock(mutex);
        ++dropped;
    }
    if (!why.empty())
        core::LogWarning("EventsFile: " + why + "; it is dropped (later ones are dropped without a word)");
}

void EventsFile::Shared::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stop || count > 0; });
        if (count == 0) {
            if (stop) break;
            continue;
        }
        WriteQueued(lock);
    }
    lock.unlock();
    Close();
}

void EventsFile::Shared::WriteQueued(std::unique_lock<std::mutex>& lock) {
    while (count > 0) {
        // The slot stays reserved while it is written: Append only fills slots past the count.
        const Slot& slot = ring[head];
        writing = true;
        lock.unlock();
        Write(slot);
        lock.lock();
        writing = false;
        head = (head + 1) % ring.size();
        --count;
    }
    drained.notify_all();
}

void EventsFile::Shared::Fail(const std::string& what) {
    {
        std::lock_guard lock(mutex);
        ++failed;
    }
    if (failureLogged) return;
    failureLogged = true;
    core::LogError("EventsFile: " + what + "; analytics events are dropped until writing works again");
}

bool EventsFile::Shared::Open() {
    if (fd >= 0) return true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Fail("cannot create \"" + core::Escaped(folder.string()) + "\": " + ec.message());
        return false;
    }
    // Non-blocking, so a pipe without a reader cannot hold the worker (and the exit) in open().
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            Fail(shown + " is " + platform::FileKind(info.st_mode) +
                 ", not a regular file; it is left as it is");
        else
            Fail("cannot open " + shown + ": " + std::strerror(error));
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Fail(shown + " is " + platform::FileKind(info.st_mode) + ", not a regular file; it is left as it is");
        Close();
        return false;
    }
    // A regular file never blocks anyway; writes go on as plain blocking writes.
    (void)::fcntl(fd, F_SETFL, O_APPEND);
    fileBytes = static_cast<std::uint64_t>(info.st_size);
    return true;
}

void EventsFile::Shared::Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void EventsFile::Shared::Write(const Slot& slot) {
    if (!Open()) return;
    if (fileBytes > 0 && fileBytes + slot.size > maxBytes) {
        Close();
        std::error_code ec;
        std::filesystem::rename(path, oldPath, ec);
        if (ec) {
            Fail("cannot roll " + shown + " over: " + ec.message());
            return;
        }
        if (!Open()) return;
    }
    std::size_t written = 0;
    while (written < slot.size) {
        const ssize_t n = ::write(fd, slot.text.data() + written, slot.size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail("cannot write " + shown + ": " + std::strerror(errno));
            // Half a line would spoil the file for its readers: cut it off again (shrinking works on a
            // full disk), and look at the file afresh next time.
            if (written > 0) (void)!::ftruncate(fd, static_cast<off_t>(fileBytes));
            Close();
            return;
        }
        written += static_cast<std::size_t>(n);
    }
    fileBytes += slot.size;
}

}  // namespace brindle
