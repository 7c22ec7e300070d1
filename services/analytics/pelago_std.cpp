/*
 * Supplies the current time in whole seconds and converts times to and from one fixed 19-character
 * text form. Now reads either the system clock or a replacement function and adds an adjustable
 * offset; both live in one process-wide WallClock that SetNow and Advance change. Formatting and
 * parsing share the same fixed character positions, so a change to one layout has to be made in
 * the other too.
 */
#include "services/analytics/pelago_std.h"

namespace brindle {
namespace {

struct WallClock {
    PelagoStd::NowFunction now;
    std::chrono::seconds offset{0};
};

WallClock& Clock() {
    static WallClock clock;
    return clock;
}

// Reads exactly `count` decimal digits; signs and spaces are refused. There is no bounds check:
// the caller must make sure that at + count lies within the text. On failure `value` may hold a
// partial number.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

PelagoStd::DateTime PelagoStd::Now() {
    const WallClock& clock = Clock();
    const DateTime base =
        clock.now ? clock.now() : std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return base + clock.offset;
}

std::string_view PelagoStd::FormatDateTime(DateTime time, DateTimeBuffer& out) {
    // Floor rounds towards the past, so the time of day is not negative even before 1970: one
    // second before the epoch becomes the previous day at 23:59:59.
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss clock{time - day};
    const int year = static_cast<int>(date.year());
    // Four digits, as the format says; dates outside 0000-9999 are clamped rather than widened.
    const int shownYear = year < 0 ? 0 : year > 9999 ? 9999 : year;
    // Fills the field from its last digit backwards, which yields the leading zeros: value 7 with
    // width 2 writes '7', then '0' before it.
    auto put = [&out](std::size_t at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    };
    put(0, shownYear, 4);
    out[4] = '-';
    put(5, static_cast<int>(static_cast<unsigned>(date.month())), 2);
    out[7] = '-';
    put(8, static_cast<int>(static_cast<unsigned>(date.day())), 2);
    out[10] = 'T';
    put(11, static_cast<int>(clock.hours().count()), 2);
    out[13] = ':';
    put(14, static_cast<int>(clock.minutes().count()), 2);
    out[16] = ':';
    put(17, static_cast<int>(clock.seconds().count()), 2);
    out[DateTimeLength] = '\0';
    // The view points into `out` and is valid only as long as that buffer is alive and unchanged.
    return {out, DateTimeLength};
}

std::string PelagoStd::DateTimeToString(DateTime time) {
    DateTimeBuffer buffer;
    return std::string(FormatDateTime(time, buffer));
}

std::optional<PelagoStd::DateTime> PelagoStd::ParseDateTime(std::string_view text) {
    // Must come first: the fixed indexes below rely on this length.
    if (text.size() != DateTimeLength) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int year, month, day, hour, minute, second;
    if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
        !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second)) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // ok() rejects dates such as 2023-02-29. The time fields need upper limits only, since Digits
    // cannot produce a negative number.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return std::chrono::sys_days{date} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
           std::chrono::seconds{second};
}

void PelagoStd::SetNow(NowFunction now) {
    Clock().now = std::move(now);
    // Whatever Advance had added is dropped, so the new clock starts unshifted.
    Clock().offset = std::chrono::seconds{0};
}

void PelagoStd::Advance(std::chrono::seconds seconds) {
    Clock().offset += seconds;
}

}  // namespace brindle
