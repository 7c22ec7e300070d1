#pragma once

#include <array>

#include "engine/scene/component.h"

namespace brindle::canvas {
class Button;
class Text;
}  // namespace brindle::canvas
namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

// The game services' leaderboard screen on the desktop: for stage reached, stars and crowns, the best
// score reported and the latest reports with their times. It answers the services' request to show
// the leaderboards while it exists.
class LeaderboardPanel : public scene::Component {
public:
    static constexpr float TransitionSeconds = 0.3f;
    static constexpr int RecentCount = 5;

    struct Board {
        canvas::Text* best = nullptr;
        canvas::Text* recent = nullptr;
    };

    // Set in the scene: stage reached, stars collected, crowns collected.
    std::array<Board, 3> boards{};
    pelago::ui::UIElementGroup* uiElementGroup = nullptr;
    canvas::Button* closeButton = nullptr;

    void Open();
    void Close();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();
};

}  // namespace brindle
