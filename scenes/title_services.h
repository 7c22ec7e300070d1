#pragma once

#include "engine/canvas/graphic.h"
#include "engine/canvas/toggle.h"
#include "engine/scene/game_object.h"

namespace brindle {

class GameServicesManager;

// The services' controls on the title page: the options on the sound and push switches, the
// sign-in button and the signed-in group ("GameServicesPanel" with "LeaderboardButton" and
// "SignOutButton") at the top right, and the privacy-policy button in `optionsRow`.
void AddTitleServices(scene::GameObject& titlePanel, scene::GameObject& optionsRow, canvas::Toggle& sound,
                      canvas::Toggle& push, GameServicesManager* gameServices,
                      const canvas::Sprite& buttonPicture);

}  // namespace brindle
