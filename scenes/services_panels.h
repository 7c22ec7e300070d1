#pragma once

#include "engine/scene/game_object.h"

namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

class LeaderboardPanel;
class RatingWindow;

// The services' panels over a whole canvas, hidden until opened: the leaderboards ("LeaderboardPanel",
// closed by "LeaderboardCloseButton") and the rating prompt ("RatingWindow" with "RatingStar:0" to
// "RatingStar:4", "RatingSubmitButton" and "RatingNotNowButton").
LeaderboardPanel& BuildLeaderboardPanel(scene::GameObject& canvasRoot, const art::ArtLibrary* art);
RatingWindow& BuildRatingWindow(scene::GameObject& canvasRoot, const art::ArtLibrary* art);

}  // namespace brindle
