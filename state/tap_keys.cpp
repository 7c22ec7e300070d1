/*
 * Turns the stored comma-joined text into the list of keys that tap, and lets the player rebind a
 * slot by pressing a key. The stored text leads: it is cleaned when the register is made, a
 * subscription parses it into the name list on each change, and a new binding is saved as text and
 * comes back by that same path. A capture starts with BeginCapture, survives refused keys, and
 * ends with a bound key or CancelCapture.
 */
#include "state/tap_keys.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/key_names.h"
#include "state/session.h"
#include "state/writable_property.h"

namespace brindle {
namespace {

constexpr std::string_view Reserved[] = {"escape", "left", "right", "up", "down", "f11", "p", "pause"};

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ",") + name;
    return out;
}

struct Registers {
    WritableStringProperty stored{TapKeys::Key, TapKeys::Default};
    rx::ReactiveProperty<int> captureSlot{-1};
    // The stored list, parsed once a change: a key press during a run only compares names.
    std::vector<std::string> names;
    // Declared last, so it is destroyed before the list its callback fills.
    rx::Subscription parse;

    Registers() {
        std::string problems;
        const std::string clean = Join(TapKeys::Parse(stored.Value(), &problems));
        if (!problems.empty()) {
            core::LogWarning("TapKeys: stored \"" + std::string(TapKeys::Key) + "\": " + problems +
                             "; using \"" + clean + "\"");
            // Saved before the subscription below, so the names are built from the cleaned text:
            // "space,escape" has become "space" by then.
            stored.SetValue(clean);
        }
        // Subscribing delivers the current value at once, which fills the names without waiting
        // for a first change.
        parse = stored.Subscribe([this](const std::string& list) { names = TapKeys::Parse(list); });
    }
};

Registers& Instance() {
    return GameSession::Get<Registers>();
}

void Store(std::vector<std::string> names) {
    Instance().stored.SetValue(Join(names));
}

}  // namespace

bool TapKeys::IsReserved(std::string_view keyName) {
    return std::find(std::begin(Reserved), std::end(Reserved), keyName) != std::end(Reserved);
}

std::vector<std::string> TapKeys::Parse(std::string_view stored, std::string* problems) {
    std::vector<std::string> names;
    auto note = [problems](const std::string& what) {
        if (problems) *problems += (problems->empty() ? "" : ", ") + what;
    };
    std::size_t start = 0;
    while (start <= stored.size()) {
        // With no further comma, find gives npos and min turns it into the text's end; start then
        // moves past the size and the loop stops.
        const std::size_t comma = std::min(stored.find(',', start), stored.size());
        const std::string name(stored.substr(start, comma - start));
        start = comma + 1;
        // Blank entries are skipped without a note, so "space,,enter" counts as clean and is not
        // rewritten.
        if (name.empty()) continue;
        // Quoted into the log line: a hand-edited store can hold anything.
        const std::string shown = "'" + name.substr(0, 24) + "'";
        if (!platform::IsKeyName(name)) {
            note(shown + " is no key");
        } else if (IsReserved(name)) {
            // Repeats are tested before the limit, so the last name in "space,enter,space" is
            // reported as a repeat and not as one too many.
            note(shown + " is kept for the menus");
        } else if (std::find(names.begin(), names.end(), name) != names.end()) {
            note(shown + " is there twice");
        } else if (static_cast<int>(names.size()) == MaxKeys) {
            note(shown + " is one key too many");
        } else {
            names.push_back(name);
        }
    }
    if (names.empty()) {
        note("no key left");
        // Called without problems, so the notes gathered so far stay as they are. The default
        // holds valid names, so this goes one level deep.
        return Parse(Default);
    }
    return names;
}

const rx::ReadOnlyReactiveProperty<std::string>& TapKeys::Stored() {
    return Instance().stored.AsReadOnly();
}

const std::vector<std::string>& TapKeys::Names() {
    return Instance().names;
}

bool TapKeys::Taps(std::string_view keyName) {
    if (keyName.empty()) return false;
    for (const std::string& name : Instance().names)
        if (name == keyName) return true;
    return false;
}

const rx::ReadOnlyReactiveProperty<int>& TapKeys::CaptureSlot() {
    return Instance().captureSlot.AsReadOnly();
}

void TapKeys::BeginCapture(int slot) {
    Instance().captureSlot.SetValue(std::clamp(slot, 0, MaxKeys - 1));
}

void TapKeys::CancelCapture() {
    Instance().captureSlot.SetValue(-1);
}

bool TapKeys::Capture(std::string_view keyName) {
    const int slot = Instance().captureSlot.Value();
    if (slot < 0 || !platform::IsKeyName(keyName) || IsReserved(keyName)) return false;
    // A copy, because storing the new text rebuilds the list Names refers to.
    std::vector<std::string> names = Names();
    const auto same = std::find(names.begin(), names.end(), keyName);
    if (same == names.end()) {
        if (slot < static_cast<int>(names.size())) {
            names[static_cast<std::size_t>(slot)] = std::string(keyName);
        } else {
            // Slot 1 with one key bound has no entry to replace, so the key is appended.
            names.emplace_back(keyName);
        }
    } else if (slot == 1 && names.size() == 2 && same == names.begin()) {
        // With "space,enter", pressing space for slot 1 leaves "space".
        names.pop_back();
    }
    Store(std::move(names));
    CancelCapture();
    return true;
}

}  // namespace brindle
