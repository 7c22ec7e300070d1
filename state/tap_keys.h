#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/reactive_property.h"

namespace brindle {

// The one or two keys that tap during a run, stored under "tap_keys" as their names joined by a
// comma ("space,enter"; platform/key_names.h). A stored list is checked on load: unknown names,
// keys the menus keep (Escape, the arrows, F11, P, Pause) and repeats are dropped with a log line,
// and with none left the default comes back. Every gamepad button but B, Start and the d-pad taps
// whatever is stored. A register of the game session; it also holds the Options panel's "press a
// key" capture.
class TapKeys {
public:
    static constexpr const char* Key = "tap_keys";
    static constexpr const char* Default = "space,enter";
    static constexpr int MaxKeys = 2;

    // The stored list, greeted with the current value.
    static const rx::ReadOnlyReactiveProperty<std::string>& Stored();
    static const std::vector<std::string>& Names();
    static bool Taps(std::string_view keyName);
    // Keys the menus keep, never bound.
    static bool IsReserved(std::string_view keyName);

    // The list a stored text stands for, with what was dropped and why in `problems` (empty when
    // the text was clean).
    static std::vector<std::string> Parse(std::string_view stored, std::string* problems = nullptr);

    // The capture row: slot 0 or 1 waits for the next key. -1: none waits.
    static const rx::ReadOnlyReactiveProperty<int>& CaptureSlot();
    static void BeginCapture(int slot);
    static void CancelCapture();
    // A key pressed while a slot waits: binds it there and ends the capture. A reserved or unknown
    // key binds nothing and the slot keeps waiting. The other slot's key pressed for slot 1 clears
    // slot 1 (one key left); for slot 0 it swaps nothing and just ends the capture. False when no
    // slot waits or the key was refused.
    static bool Capture(std::string_view keyName);
};

}  // namespace brindle
