#pragma once

namespace brindle {

// The map code alphabet: one character per tile, read from a stage's start to its end.
struct TileCode {
    static constexpr char NORMAL = '-';
    static constexpr char LEFT = '<';
    static constexpr char RIGHT = '>';
    static constexpr char NARROW = '|';
    static constexpr char JUMP = '^';  // always followed by EMPTY
    static constexpr char EMPTY = ' ';
    static constexpr char STAR = '*';
    static constexpr char RABBIT = 'w';
};

}  // namespace brindle
