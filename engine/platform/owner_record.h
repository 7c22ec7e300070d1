#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brindle::platform {

// Who has a data directory, kept in a file in it beside the folder lock: a lock can fail to lock (a
// second mount of the folder, a network file system without locks), a file every mount shows cannot.
// The holder refreshes `heartbeat` while it runs, so a record left by a crash is known as stale.
struct OwnerRecord {
    static constexpr const char* FileName = "owner";
    // A file beyond this is not one of ours.
    static constexpr std::size_t MaxBytes = 1024;
    static constexpr std::size_t MaxHostBytes = 255;
    static constexpr std::size_t MaxBootBytes = 64;

    std::string host;
    std::string boot;  // the kernel's boot id: a process id means nothing after a restart
    std::int32_t pid = 0;
    std::uint64_t start = 0;     // the process's start, in clock ticks since boot: ids are reused
    std::int64_t heartbeat = 0;  // Unix time of the last refresh

    friend bool operator==(const OwnerRecord&, const OwnerRecord&) = default;
};

// How often the holder refreshes its record, and how old a heartbeat may grow before another host
// takes the folder over (room for a slow network and clocks that differ by a little).
inline constexpr std::chrono::seconds OwnerHeartbeat{15};
inline constexpr std::chrono::seconds OwnerStaleAfter{120};

// This process as an owner, with the heartbeat of now.
OwnerRecord CurrentOwner();

// The record's text. Writes at most `size` bytes (never allocates, so the heartbeat thread can use
// it); returns the length the whole text needs.
std::size_t FormatOwnerRecord(const OwnerRecord& record, char* out, std::size_t size);
std::string FormatOwnerRecord(const OwnerRecord& record);
// None for anything that is not a whole record: every field present once, each in range, nothing else.
std::optional<OwnerRecord> ParseOwnerRecord(std::string_view text);

// Whether the owner still runs, as `self` can tell: on the same host and boot by its process (its
// heartbeat does not matter there: a game stopped in a debugger still holds the folder), elsewhere by
// its heartbeat. `why` says why a stale one is stale.
bool OwnerIsLive(const OwnerRecord& owner, const OwnerRecord& self, std::string& why);

}  // namespace brindle::platform
