#pragma once

#include <string_view>

namespace brindle {

class LevelGimmick {
public:
    // Get() can return values outside these members (levels 1 to 4 and 6 to 11); callers compare
    // with members, so such stages behave like Basic ones.
    enum class Gimmick : int { Basic = 0, Zoom = 1, Fast = 2, Small = 3, Roll = 4, Rabbit = 5, Narrow = 6 };

    static Gimmick Get(int level);
    static bool IsMember(Gimmick gimmick);
    // The member's name, or an empty view for a value outside the enumeration.
    static std::string_view Name(Gimmick gimmick);
};

}  // namespace brindle
