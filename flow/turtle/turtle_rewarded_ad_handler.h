#pragma once

#include <string>

#include "ads/i_ads_manager.h"
#include "ads/rewarded_ad_handler.h"
#include "engine/rx/static_event.h"
#include "engine/rx/subscription.h"

namespace brindle {

// Credits the turtle items a watched "Turtle" video pays, then tells the game-over screen.
class TurtleRewardedAdHandler : public RewardedAdHandler {
public:
    static constexpr const char* TurtlePlacement = "Turtle";
    // Raised after the items were credited.
    static inline rx::StaticEvent<> OnRewarded;

    // Set in the scene.
    std::string adPlacement = TurtlePlacement;

    // Listens to the advertising adapter on this object; calling it again replaces the listener.
    void Initialize() override;
    void OnRewardedVideoAdRewarded(const RewardedPlacement& placement);

private:
    rx::Subscription _rewarded;
};

}  // namespace brindle
