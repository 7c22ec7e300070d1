#pragma once

#include "engine/canvas/graphic.h"
#include "engine/canvas/toggle.h"
#include "engine/scene/game_object.h"

namespace brindle {

class GameServicesManager;

// The services' controls on the title page: the options on the sound and push switches, the
// sign-in button, the signed-in group ("GameServicesPanel" with "LeaderboardButton" and
// "SignOutButton") and the privacy-policy button.
void AddTitleServices(scene::GameObject& titlePanel, canvas::Toggle& sound, canvas::Toggle& push,
                      GameServicesManager* gameServices, const canvas::Sprite& buttonPicture);

}  // namespace brindle
