/*
 * Fills and shows the panel with the best and latest scores of the local leaderboards. Start()
 * gives GameServices a function that opens the panel, which is how ShowLeaderboardUI() reaches it.
 * The texts are rebuilt at each opening, before the group turns on, and do not follow scores
 * reported while it is open.
 */
#include "services/platform/leaderboard_panel.h"

#include <algorithm>
#include <string>

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "services/platform/deployment_config.h"
#include "services/platform/game_services.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {
namespace {

// "2026-12-24T17:04:33" reads better as "2026-12-24 17:04".
std::string ShortTime(const std::string& time) {
    // Sixteen characters end after the minutes; a shorter string is kept whole.
    std::string shown = time.substr(0, 16);
    if (shown.size() > 10 && shown[10] == 'T') shown[10] = ' ';
    return shown;
}

}  // namespace

void LeaderboardPanel::Start() {
    GameServices::Current().SetLeaderboardScreen([this] { Open(); });
    if (closeButton) closeButton->OnClick().Subscribe([this](const rx::Unit&) { Close(); }).AddTo(Lifetime());
}

void LeaderboardPanel::OnDestroy() {
    // The stored function captures this component, so it must not outlive it.
    GameServices::Current().SetLeaderboardScreen({});
}

void LeaderboardPanel::Open() {
    Refresh();
    if (uiElementGroup) uiElementGroup->TurnOn(TransitionSeconds);
}

void LeaderboardPanel::Close() {
    if (uiElementGroup) uiElementGroup->TurnOff(TransitionSeconds);
}

void LeaderboardPanel::Refresh() {
    const DeploymentConfig& config = DeploymentConfig::Current();
    // Paired with boards by index: 0 is stage reached, 1 stars, 2 crowns. The order must match the
    // scene's, and boards may not hold more than these.
    const std::string* ids[] = {&config.stageReachedLeaderboard, &config.starsCollectedLeaderboard,
                                &config.crownsCollectedLeaderboard};
    LocalLeaderboards& scores = GameServices::Current().Leaderboards();
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const Board& board = boards[i];
        if (board.best) {
            const std::optional<std::int64_t> best = scores.Best(*ids[i]);
            board.best->text = best ? std::to_string(*best) : "-";
        }
        if (board.recent) {
            const std::vector<LocalLeaderboards::Score> recent = scores.Recent(*ids[i], RecentCount);
            // The notice counts as one line in the padding below. Were RecentCount 5, two scores
            // would get three blank lines, and the notice four.
            std::string lines = recent.empty() ? "no scores yet" : "";
            for (std::size_t k = 0; k < recent.size(); ++k) {
                if (k > 0) lines += '\n';
                lines += std::to_string(recent[k].value) + "   " + ShortTime(recent[k].time);
            }
            // Always RecentCount lines, so the first stays at the top of its centred block.
            for (std::size_t k = std::max<std::size_t>(recent.size(), 1); k < RecentCount; ++k)
                lines += "\n ";
            board.recent->text = lines;
        }
    }
}

}  // namespace brindle
