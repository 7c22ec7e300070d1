#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brindle {

// data/credits.txt, compiled into the game.
std::string_view CreditsText();

// One row of the credits: a heading ("Libraries"), or an entry under it ("SDL 2", "zlib License").
struct CreditsLine {
    enum class Kind { Heading, Entry };
    Kind kind = Kind::Heading;
    std::string name;
    std::string detail;  // entries only; may be empty
    friend bool operator==(const CreditsLine&, const CreditsLine&) = default;
};

// Headings start at the line's first column; entries are indented and split into name and detail at
// the first ": ". Blank lines only separate.
std::vector<CreditsLine> ParseCredits(std::string_view text);

}  // namespace brindle
