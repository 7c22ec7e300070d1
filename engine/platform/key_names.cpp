/*
 * Keeps the table of names that keys are stored under, and turns such a name into the text shown
 * on screen. The table holds no key codes: engine/platform/sdl/input.cpp pairs names with SDL
 * keycodes and looks up its letter and digit names here, so the spelling has to agree in both
 * places. Listing and checking read the same constant array, while labels are worked out from the
 * characters of the name alone, without consulting it. No state changes here, so the calls need no
 * particular order.
 */
#include "engine/platform/key_names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace brindle::platform {
namespace {

// The spellings are a contract with input.cpp: KeyDownEvent() copies a name into its event only
// when it finds it here, and KeyNameOf() finds letters and digits by searching for the
// one-character entries. Renaming an entry means renaming it in KeyTable there too, and a name
// stored under the old spelling would no longer be found. Underscores separate the words of the
// label, and the kp_ prefix is what KeyLabel() turns into "Keypad".
constexpr std::array<std::string_view, 97> Names = {"a",
                                                    "b",
                                                    "c",
                                                    "d",
                                                    "e",
                                                    "f",
                                                    "g",
                                                    "h",
                                                    "i",
                                                    "j",
                                                    "k",
                                                    "l",
                                                    "m",
                                                    "n",
                                                    "o",
                                                    "p",
                                                    "q",
                                                    "r",
                                                    "s",
                                                    "t",
                                                    "u",
                                                    "v",
                                                    "w",
                                                    "x",
                                                    "y",
                                                    "z",
                                                    "0",
                                                    "1",
                                                    "2",
                                                    "3",
                                                    "4",
                                                    "5",
                                                    "6",
                                                    "7",
                                                    "8",
                                                    "9",
                                                    "space",
                                                    "enter",
                                                    "tab",
                                                    "backspace",
                                                    "escape",
                                                    "left",
                                                    "right",
                                                    "up",
                                                    "down",
                                                    "pause",
                                                    "insert",
                                                    "delete",
                                                    "home",
                                                    "end",
                                                    "page_up",
                                                    "page_down",
                                                    "left_shift",
                                                    "right_shift",
                                                    "left_ctrl",
                                                    "right_ctrl",
                                                    "left_alt",
                                                    "right_alt",
                                                    "comma",
                                                    "period",
                                                    "slash",
                                                    "semicolon",
                                                    "quote",
                                                    "minus",
                                                    "equals",
                                                    "left_bracket",
                                                    "right_bracket",
                                                    "backslash",
                                                    "backquote",
                                                    "f1",
                                                    "f2",
                                                    "f3",
                                                    "f4",
                                                    "f5",
                                                    "f6",
                                                    "f7",
                                                    "f8",
                                                    "f9",
                                                    "f10",
                                                    "f11",
                                                    "f12",
                                                    "kp_0",
                                                    "kp_1",
                                                    "kp_2",
                                                    "kp_3",
                                                    "kp_4",
                                                    "kp_5",
                                                    "kp_6",
                                                    "kp_7",
                                                    "kp_8",
                                                    "kp_9",
                                                    "kp_enter",
                                                    "kp_plus",
                                                    "kp_minus",
                                                    "kp_multiply",
                                                    "kp_divide"};

}  // namespace

// The span points into a constant array that lives as long as the program, as do the literals
// behind its views. This lets KeyNameOf() and KeyDownEvent() hand out a view from it without
// copying the text.
std::span<const std::string_view> KeyNames() {
    return Names;
}

// Walks the table comparing whole names, case included: "left_shift" is found, "Left Shift" is
// not. A label from KeyLabel() therefore cannot stand in for the name itself.
bool IsKeyName(std::string_view name) {
    return std::find(Names.begin(), Names.end(), name) != Names.end();
}

// Accepts text that is not in the table as well; an empty name gives an empty label. For
// "page_up", the p starts a word and is raised, "age" is copied, the underscore becomes a space
// and starts a new word, so the result is "Page Up".
std::string KeyLabel(std::string_view name) {
    // Must come before the loop, which would turn "kp_5" into "Kp 5". The rest goes through the
    // same function, so "kp_enter" becomes "Keypad Enter". On a shorter name such as "f1"
    // substr(0, 3) yields the whole name, so no length check is needed.
    if (name.substr(0, 3) == "kp_") return "Keypad " + KeyLabel(name.substr(3));
    std::string label;
    bool wordStart = true;
    for (const char c : name) {
        if (c == '_') {
            label += ' ';
            wordStart = true;
            continue;
        }
        // toupper() needs a value that fits an unsigned char, hence the inner cast: a negative
        // char would be undefined behaviour. Digits come back unchanged, so "7" stays "7".
        label += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return label;
}

}  // namespace brindle::platform
