/*
 * Walks the partitions up to the one holding Level::LevelMax, keeps one past the highest marked
 * level, stores that value and then resets the Level registers.
 */
#include "progress/place_from_saves.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "progress/level_progress_manager.h"
#include "state/level.h"

namespace brindle {

int RebuildNextLevelFromSaves() {
    using Manager = LevelProgressManager;
    prefs::PreferenceStore& store = prefs::Store();
    // An existing value wins whatever the records hold, so a second call after a rebuild returns
    // 0.
    if (store.HasKey(Level::NextLevelKey)) return 0;
    int next = 0;
    for (int partition = 0; partition <= Manager::GetPartition(Level::LevelMax); ++partition) {
        for (const Manager::ProgressStatus& status : Manager::ProgressStatusPartition(partition)) {
            const bool cleared = status.GemComplete() ||
                                 std::count(status.Collected().begin(), status.Collected().end(), true) > 0;
            // With marks on levels 3 and 7 the result is 8, in whatever order the records come.
            // Levels above LevelMax are ignored, so next stays at or below LevelMax + 1.
            if (cleared && status.Level() <= Level::LevelMax) next = std::max(next, status.Level() + 1);
        }
    }
    if (next == 0) return 0;
    store.SetInt(Level::NextLevelKey, next);
    // The registers read the store when first used; any made before now would hold the old value.
    Level::Reset();
    core::LogWarning("The preference store has no \"next_level\"; rebuilt it from the save files as " +
                     std::to_string(next) + " (stage " + std::to_string(next - 1) +
                     " is the last one with a star or a crown)");
    return next;
}

}  // namespace brindle
