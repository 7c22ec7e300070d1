/*
 * Tracks the stage in play and the player's progress through the stages. Progress is a persisted
 * property checked once when the register is made; the stage in play lives in memory and takes its
 * first value from it. Clearing a stage raises progress only and leaves the stage in play where it
 * is.
 */
#include "state/level.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "state/game_start_data_board.h"
#include "state/session.h"
#include "state/writable_property.h"

namespace brindle {
namespace {

struct Registers {
    WritableIntProperty _next{Level::NextLevelKey, 0};
    rx::ReactiveProperty<int> _current;

    Registers() {
        // The stored value comes from a file anyone can edit: keep it to the stages that exist.
        const int stored = _next.Value();
        const int valid = std::clamp(stored, 0, Level::AllCleared);
        if (valid != stored) {
            core::LogWarning("Level: stored \"next_level\" " + std::to_string(stored) +
                             " is out of range; using " + std::to_string(valid));
            _next.SetValue(valid);
        }
        // With every stage cleared the stored value is 500, which is no stage, so play starts on
        // 499.
        _current.SetValue(std::min(valid, Level::LevelMax));
    }
};

Registers& Instance() {
    return GameSession::Get<Registers>();
}

}  // namespace

const rx::ReadOnlyReactiveProperty<int>& Level::Current() {
    return Instance()._current.AsReadOnly();
}

const rx::ReadOnlyReactiveProperty<int>& Level::NextLevel() {
    return Instance()._next.AsReadOnly();
}

void Level::SetCurrentLevel(int level) {
    Instance()._current.SetValue(level);
}

void Level::ClearLevel(int level) {
    // Watching a replay must not advance the player's own progress.
    if (GameStartDataBoard::IsReplay) return;
    UpdateNextLevel(level + 1);
}

void Level::UpdateNextLevel(int level) {
    // Clearing stage 499 passes 500, which equals AllCleared and is still accepted.
    if (level > AllCleared) return;
    Registers& r = Instance();
    // Replaying stage 3 with progress at 10 asks for 4 and changes nothing.
    if (r._next.Value() < level) r._next.SetValue(level);
}

void Level::Reset() {
    GameSession::Drop<Registers>();
}

}  // namespace brindle
