#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <thread>

namespace brindle {

// Appends lines to `folder`/events.jsonl on a worker thread. The caller's side copies a line into a
// slot of a fixed ring and returns: it never waits for the disk and never allocates. Each line is
// written with one write(2) (so a crash loses at most the lines still queued), and when the file
// would pass `maxBytes` it becomes events.1.jsonl (replacing the older one) and a new file starts.
// Only a regular file is written: a pipe, a device or a link in its place is refused without waiting
// for anyone to read it. A failure to write is logged once; the lines that fail are dropped and the
// game goes on. A line dropped because it is too long or the queue is full is logged once too.
class EventsFile {
public:
    static constexpr std::size_t LineCapacity = 1024;
    static constexpr std::size_t QueueCapacity = 256;
    static constexpr std::uint64_t DefaultMaxBytes = 4u * 1024u * 1024u;
    static constexpr const char* FileName = "events.jsonl";
    static constexpr const char* OldFileName = "events.1.jsonl";
    // How long the destructor waits for the worker to write what is queued. A worker stuck in the
    // kernel (a hung network mount) is left behind with the state it needs, so no exit hangs on it.
    static constexpr std::chrono::milliseconds StopWait{500};

    explicit EventsFile(std::filesystem::path folder, std::uint64_t maxBytes = DefaultMaxBytes);
    EventsFile(const EventsFile&) = delete;
    EventsFile& operator=(const EventsFile&) = delete;
    // Writes what is queued within StopWait, then stops the worker.
    ~EventsFile();

    // False (and the line is dropped) when the queue is full or the line longer than LineCapacity.
    bool Append(std::string_view line);
    // Counts a line the caller could not even format (longer than LineCapacity), logged once.
    void DropOverlong(std::string_view event);
    // Blocks until every line appended so far has been written or dropped. Tests only.
    void Drain();

    std::uint64_t DroppedLines() const;
    std::uint64_t FailedLines() const;
    const std::filesystem::path& Path() const { return _path; }

private:
    struct Shared;
    std::filesystem::path _path;
    std::shared_ptr<Shared> _shared;
    std::thread _worker;
};

}  // namespace brindle
