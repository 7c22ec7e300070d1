#include "flow/star_saver.h"

#include "engine/core/log.h"
#include "progress/level_progress_manager.h"
#include "runner/level_proceeder.h"

namespace brindle {

void StarSaver::Start() {
    LevelProgressManager::Clear();
    if (levelProceeder == nullptr) {
        core::LogError("StarSaver::Start(): levelProceeder is not set; set it in the scene");
        return;
    }
    levelProceeder->OnLevelProceed()
        .Subscribe([](const int& level) { LevelProgressManager::HandleLevelClear(level - 1); })
        .AddTo(Lifetime());
}

}  // namespace brindle
