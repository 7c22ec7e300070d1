#include "services/analytics/events_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"

namespace brindle {

EventsFile::EventsFile(std::filesystem::path folder, std::uint64_t maxBytes)
    : _folder(std::move(folder)),
      _path(_folder / FileName),
      _oldPath(_folder / OldFileName),
      _maxBytes(maxBytes),
      _ring(QueueCapacity) {
    _worker = std::thread([this] { Run(); });
}

EventsFile::~EventsFile() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _worker.join();
    Close();
}

bool EventsFile::Append(std::string_view line) {
    if (line.empty()) return true;
    {
        std::lock_guard lock(_mutex);
        if (line.size() > LineCapacity || _count == _ring.size()) {
            ++_dropped;
            return false;
        }
        Slot& slot = _ring[(_head + _count) % _ring.size()];
        std::memcpy(slot.text.data(), line.data(), line.size());
        slot.size = line.size();
        ++_count;
    }
    _wake.notify_one();
    return true;
}

void EventsFile::Drain() {
    std::unique_lock lock(_mutex);
    _drained.wait(lock, [this] { return _count == 0 && !_writing; });
}

std::uint64_t EventsFile::DroppedLines() const {
    std::lock_guard lock(_mutex);
    return _dropped;
}

std::uint64_t EventsFile::FailedLines() const {
    std::lock_guard lock(_mutex);
    return _failed;
}

void EventsFile::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || _count > 0; });
        if (_count == 0) {
            if (_stop) return;
            continue;
        }
        // The slot stays reserved while it is written: Append only fills slots past the count.
        const Slot& slot = _ring[_head];
        _writing = true;
        lock.unlock();
        Write(slot);
        lock.lock();
        _writing = false;
        _head = (_head + 1) % _ring.size();
        --_count;
        if (_count == 0) _drained.notify_all();
    }
}

void EventsFile::Fail(const std::string& what) {
    {
        std::lock_guard lock(_mutex);
        ++_failed;
    }
    if (_failureLogged) return;
    _failureLogged = true;
    core::LogError("EventsFile: " + what + "; analytics events are dropped until writing works again");
}

bool EventsFile::Open() {
    if (_fd >= 0) return true;
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    if (ec) {
        Fail("cannot create " + _folder.string() + ": " + ec.message());
        return false;
    }
    _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (_fd < 0) {
        Fail("cannot open " + _path.string() + ": " + std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (::fstat(_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Fail(_path.string() + " is not a regular file");
        Close();
        return false;
    }
    _fileBytes = static_cast<std::uint64_t>(info.st_size);
    return true;
}

void EventsFile::Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

void EventsFile::Write(const Slot& slot) {
    if (!Open()) return;
    if (_fileBytes > 0 && _fileBytes + slot.size > _maxBytes) {
        Close();
        std::error_code ec;
        std::filesystem::rename(_path, _oldPath, ec);
        if (ec) {
            Fail("cannot roll " + _path.string() + " over: " + ec.message());
            return;
        }
        if (!Open()) return;
    }
    std::size_t written = 0;
    while (written < slot.size) {
        const ssize_t n = ::write(_fd, slot.text.data() + written, slot.size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail("cannot write " + _path.string() + ": " + std::strerror(errno));
            // Half a line would spoil the file for its readers: cut it off again (shrinking works on a
            // full disk), and look at the file afresh next time.
            if (written > 0) (void)!::ftruncate(_fd, static_cast<off_t>(_fileBytes));
            Close();
            return;
        }
        written += static_cast<std::size_t>(n);
    }
    _fileBytes += slot.size;
}

}  // namespace brindle
