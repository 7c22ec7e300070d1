/*
 * Bridges the ads manager on the same object to the item stock: Initialize subscribes, and a
 * reward for the configured placement is credited before OnRewarded is raised, so listeners can
 * read the new count.
 */
#include "flow/turtle/turtle_rewarded_ad_handler.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "flow/turtle/turtle_item_manager.h"

namespace brindle {

void TurtleRewardedAdHandler::Initialize() {
    IAdsManager* ads = Object().GetComponent<IAdsManager>();
    if (!ads) {
        core::LogError("TurtleRewardedAdHandler::Initialize(): no IAdsManager on \"" + Object().Name() +
                       "\"; put the handler beside the advertising adapter");
        return;
    }
    // Released with the component, so a reward never reaches a destroyed handler.
    _rewarded = ads->OnRewardedVideoAdRewarded().Subscribe(
        [this](const RewardedPlacement& placement) { OnRewardedVideoAdRewarded(placement); });
}

void TurtleRewardedAdHandler::OnRewardedVideoAdRewarded(const RewardedPlacement& placement) {
    // A reward under another placement name credits nothing and raises no event.
    if (placement.name != adPlacement) return;
    TurtleItemManager::Gain(placement.rewardAmount);
    OnRewarded.Invoke();
}

}  // namespace brindle
