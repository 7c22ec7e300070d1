#pragma once

#include <span>
#include <string>
#include <string_view>

namespace brindle::platform {

// The keys a player can bind, by the names they are stored under: "a" to "z", "0" to "9", "space",
// "enter", "tab", "backspace", "left_shift", "kp_5", "f1", ... and the ones the menus keep
// ("escape", the arrows, "f11", "p", "pause"), in lowercase ASCII.
std::span<const std::string_view> KeyNames();
bool IsKeyName(std::string_view name);

// How a key's name reads on screen: "Space", "Left Shift", "Keypad 5", "Z".
std::string KeyLabel(std::string_view name);

}  // namespace brindle::platform
