/*
 * Builds, writes, reads and judges the small text record that says which process holds a data
 * directory. CurrentOwner() gathers this process's identity from the system, the two formatters
 * turn a record into lines of text, and ParseOwnerRecord() accepts only text of that same shape.
 * OwnerIsLive() then compares a parsed record with a fresh one of the caller's own, whose
 * heartbeat serves as the present time. Reading and writing the record's file is left to the
 * caller.
 */
#include "engine/platform/owner_record.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

namespace brindle::platform {
namespace {

constexpr std::string_view Magic = "brindle-owner 1";

// Hosts and boot ids are single printable words; anything else is not a record of ours.
bool IsWord(std::string_view text, std::size_t limit) {
    if (text.empty() || text.size() > limit) return false;
    for (const char c : text) {
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    return true;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    // 20 characters hold the longest 64-bit values, 18446744073709551615 and -9223372036854775808.
    if (text.empty() || text.size() > 20) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text has to be used up, so "12x" fails; so does a value too large for T.
    return error == std::errc() && end == text.data() + text.size();
}

// Gives the first line without its newline, and an empty string when the file cannot be read or
// the line is over 256 bytes.
std::string ReadSmallFile(const char* path) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text.size() > 256 ? std::string() : text;
}

// Field 22 of /proc/PID/stat, after the command name in parentheses (which may hold anything).
std::optional<std::uint64_t> ProcessStart(std::int32_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searches from the back because the command name may itself contain ')' and spaces.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::size_t at = close + 1;
    // `at` begins on the space before field 3 and moves one field per round; after 19 rounds it is
    // on the space before field 22.
    for (int field = 3; field < 22; ++field) {
        at = stat.find(' ', at + 1);
        if (at == std::string::npos) return std::nullopt;
    }
    const std::size_t end = stat.find(' ', at + 1);
    std::uint64_t start = 0;
    if (!ParseNumber(std::string_view(stat).substr(at + 1, end - at - 1), start)) return std::nullopt;
    return start;
}

}  // namespace

OwnerRecord CurrentOwner() {
    OwnerRecord self;
    char host[256] = {};
    // The zeroed buffer and the byte held back keep the name terminated even if it is cut short.
    if (::gethostname(host, sizeof host - 1) == 0 && IsWord(host, OwnerRecord::MaxHostBytes))
        self.host = host;
    if (self.host.empty()) self.host = "unknown";
    self.boot = ReadSmallFile("/proc/sys/kernel/random/boot_id");
    if (!IsWord(self.boot, OwnerRecord::MaxBootBytes)) self.boot = "unknown";
    self.pid = static_cast<std::int32_t>(::getpid());
    // 0 stands for an unknown start, and OwnerIsLive() then skips the comparison of start times.
    self.start = ProcessStart(self.pid).value_or(0);
    self.heartbeat = static_cast<std::int64_t>(std::time(nullptr));
    return self;
}

std::size_t FormatOwnerRecord(const OwnerRecord& record, char* out, std::size_t size) {
    const int n = std::snprintf(
        out, size, "%.*s\nhost %s\nboot %s\npid %" PRId32 "\nstart %" PRIu64 "\nheartbeat %" PRId64 "\n",
        static_cast<int>(Magic.size()), Magic.data(), record.host.c_str(), record.boot.c_str(), record.pid,
        record.start, record.heartbeat);
    return n < 0 ? 0 : static_cast<std::size_t>(n);
}

std::string FormatOwnerRecord(const OwnerRecord& record) {
    char text[OwnerRecord::MaxBytes];
    const std::size_t n = FormatOwnerRecord(record, text, sizeof text);
    // A length equal to the buffer's already means a lost character, since snprintf() keeps one
    // byte for the terminator.
    return n < sizeof text ? std::string(text, n) : std::string();
}

std::optional<OwnerRecord> ParseOwnerRecord(std::string_view text) {
    if (text.size() > OwnerRecord::MaxBytes || !text.starts_with(Magic) || !text.ends_with('\n')) {
        return std::nullopt;
    }
    OwnerRecord record;
    unsigned seen = 0;
    std::size_t at = Magic.size() + 1;
    // Rejects a longer first line that merely begins with Magic, such as "brindle-owner 12".
    if (text.size() < at || text[Magic.size()] != '\n') return std::nullopt;
    while (at < text.size()) {
        // Always finds a newline, because the text was checked to end with one.
        const std::size_t end = text.find('\n', at);
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        const std::string_view key = line.substr(0, space);
        const std::string_view value = line.substr(space + 1);
        unsigned bit = 0;
        bool ok = false;
        if (key == "host") {
            bit = 1u;
            ok = IsWord(value, OwnerRecord::MaxHostBytes);
            record.host = value;
        } else if (key == "boot") {
            bit = 2u;
            ok = IsWord(value, OwnerRecord::MaxBootBytes);
            record.boot = value;
        } else if (key == "pid") {
            bit = 4u;
            ok = ParseNumber(value, record.pid) && record.pid > 0;
        } else if (key == "start") {
            bit = 8u;
            ok = ParseNumber(value, record.start);
        } else if (key == "heartbeat") {
            bit = 16u;
            ok = ParseNumber(value, record.heartbeat);
        }
        // An unknown key leaves `ok` false. A second "pid" line fails because bit 4 is already in
        // `seen`.
        if (!ok || (seen & bit) != 0) return std::nullopt;
        seen |= bit;
    }
    // 1 + 2 + 4 + 8 + 16 = 31: all five fields were there, in whatever order.
    if (seen != 31u) return std::nullopt;
    return record;
}

bool OwnerIsLive(const OwnerRecord& owner, const OwnerRecord& self, std::string& why) {
    if (owner.host == self.host) {
        if (owner.boot != self.boot) {
            why = "it was left before this machine last started";
            return false;
        }
        // Signal 0 delivers nothing and only tests for the process; EPERM means it exists but
        // belongs to another user.
        const bool running = ::kill(owner.pid, 0) == 0 || errno == EPERM;
        // A process that started at another time only reuses the id.
        const std::optional<std::uint64_t> start = running ? ProcessStart(owner.pid) : std::nullopt;
        // An unknown start on either side counts as a match, so doubt leaves the folder with its
        // owner. With 5000 recorded and 9000 found, the id was reused and the owner is gone.
        if (running && (!start || owner.start == 0 || *start == owner.start)) return true;
        why = "process " + std::to_string(owner.pid) + " has ended";
        return false;
    }
    // An age of 120 s is still live, 121 s is stale. A heartbeat ahead of our clock gives a
    // negative age and counts as live.
    const std::int64_t age = self.heartbeat - owner.heartbeat;
    if (age <= static_cast<std::int64_t>(OwnerStaleAfter.count())) return true;
    why = "its heartbeat on " + owner.host + " is " + std::to_string(age) + " s old";
    return false;
}

}  // namespace brindle::platform
