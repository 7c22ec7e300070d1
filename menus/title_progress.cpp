#include "menus/title_progress.h"

#include <algorithm>

#include "engine/canvas/graphic.h"
#include "progress/level_progress_manager.h"
#include "state/game_state.h"
#include "state/level.h"

namespace brindle {
namespace {

std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string TitleProgress::Describe(int stagesCleared, int stars, int crowns) {
    if (stagesCleared <= 0 && stars <= 0 && crowns <= 0) return {};
    // U+00B7, a middle dot, in UTF-8.
    const std::string dot = " \xC2\xB7 ";
    return Counted(stagesCleared, "stage cleared", "stages cleared") + dot + Counted(stars, "star", "stars") +
           dot + Counted(crowns, "crown", "crowns");
}

void TitleProgress::Start() {
    Refresh();
    GameState::OnStateEnter(GameState::State::MainMenu)
        .Subscribe([this](GameState::State) { Refresh(); })
        .AddTo(Lifetime());
}

void TitleProgress::Refresh() {
    if (!text) return;
    // Stages are cleared in order (a skip clears the one it skips), so the first not yet cleared
    // counts those before it.
    const int cleared = std::min(Level::NextLevel().Value(), Level::LevelMax + 1);
    const auto [stars, crowns] = LevelProgressManager::GetStarsCrownsCollected();
    text->text = Describe(cleared, stars, crowns);
}

}  // namespace brindle
