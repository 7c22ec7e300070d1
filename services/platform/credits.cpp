/*
 * Splits the text into lines in one pass and turns each into a heading or an entry: the untrimmed
 * line decides the kind, the trimmed one gives the words.
 */
#include "services/platform/credits.h"

namespace brindle {
namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

std::vector<CreditsLine> ParseCredits(std::string_view text) {
    std::vector<CreditsLine> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::string_view line = Trim(raw);
        if (line.empty()) continue;
        CreditsLine out;
        if (raw.front() == ' ' || raw.front() == '\t') {
            out.kind = CreditsLine::Kind::Entry;
            // "  SDL 2: zlib License" gives the name "SDL 2" and the detail "zlib License".
            // Without ": " the npos makes substr take the whole line as name, and the detail stays
            // empty.
            const auto colon = line.find(": ");
            out.name = std::string(Trim(line.substr(0, colon)));
            if (colon != std::string_view::npos) out.detail = std::string(Trim(line.substr(colon + 2)));
        } else {
            out.name = std::string(line);
        }
        lines.push_back(std::move(out));
    }
    return lines;
}

}  // namespace brindle
