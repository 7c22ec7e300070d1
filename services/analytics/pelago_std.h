#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brindle {

// Wall-clock time in UTC and the one date format of every stored and reported date. The clock can be
// replaced (tests, scripts that step through absences); everything that asks for "now" asks here.
class PelagoStd {
public:
    using DateTime = std::chrono::sys_seconds;
    using NowFunction = std::function<DateTime()>;

    static constexpr const char* DateTimeFormat = "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    // "2024-03-05T14:07:09" and its terminating zero.
    static constexpr std::size_t DateTimeLength = 19;
    using DateTimeBuffer = char[DateTimeLength + 1];

    static DateTime Now();
    static std::string DateTimeToString(DateTime time);
    static std::string NowAsString() { return DateTimeToString(Now()); }
    // Without allocating: for the per-event path.
    static std::string_view FormatDateTime(DateTime time, DateTimeBuffer& out);
    // Exactly DateTimeFormat with a valid calendar date and time of day; anything else is nullopt.
    static std::optional<DateTime> ParseDateTime(std::string_view text);

    // An empty function brings the system clock back.
    static void SetNow(NowFunction now);
    // Moves "now" on by `seconds`, on whatever clock is in use.
    static void Advance(std::chrono::seconds seconds);
};

}  // namespace brindle
