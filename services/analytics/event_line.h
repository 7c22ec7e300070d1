#pragma once

#include <cstddef>
#include <string_view>

#include "services/analytics/analytics_parameter.h"

namespace brindle {

// The lines of analytics/events.jsonl, written into a caller's buffer without allocating:
//   {"time": "2024-03-05T14:07:09", "event": "stage_start", "params": {"stage": 3, "try": 1}}
//   {"time": "2024-03-05T14:07:09", "user_property": "first_version", "value": "1.0.0"}
// Parameters keep their order; strings are JSON-escaped, with U+FFFD for each byte that is not part of
// well-formed UTF-8, so a line is always valid JSON; a double that is not finite is null. Each
// returns the line's length with its '\n', or 0 when it does not fit in `capacity`.
std::size_t FormatEventLine(char* out, std::size_t capacity, std::string_view time, std::string_view event,
                            AnalyticsParameters parameters);
std::size_t FormatUserPropertyLine(char* out, std::size_t capacity, std::string_view time,
                                   std::string_view name, std::string_view value);

}  // namespace brindle
