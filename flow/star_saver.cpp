/*
 * Clears buffered progress, then records each proceed to a level as a clear of the one before: 5
 * clears 4.
 */
#include "flow/star_saver.h"

#include "progress/level_progress_manager.h"
#include "runner/level_proceeder.h"

namespace brindle {

void StarSaver::Start() {
    LevelProgressManager::Clear();
    levelProceeder->OnLevelProceed()
        .Subscribe([](const int& level) { LevelProgressManager::HandleLevelClear(level - 1); })
        .AddTo(Lifetime());
}

}  // namespace brindle
