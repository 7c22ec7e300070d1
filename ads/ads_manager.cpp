/*
 * Carries requests for a rewarded video from game code to the adapter on the same object, and
 * sends each granted reward back out through a static event. Awake publishes the component in a
 * context slot, where the static Rewarded finds it; Start then looks up the adapter and subscribes
 * to it. A request made before Start has run counts as not ready and raises the failure event.
 */
#include "ads/ads_manager.h"

#include <vector>

#include "ads/i_ads_manager.h"
#include "ads/rewarded_ad_handler.h"
#include "engine/core/log.h"
#include "engine/core/slot_store.h"
#include "engine/scene/game_object.h"

namespace brindle {
namespace {

struct Installed {
    AdsManager* instance = nullptr;
};

AdsManager*& Current() {
    return core::ContextSlots().Get<Installed>().instance;
}

}  // namespace

AdsManager* AdsManager::Instance() {
    return Current();
}

void AdsManager::Awake() {
    Current() = this;
}

void AdsManager::OnDestroy() {
    // Another instance may have taken the slot since Awake, and destroying this one must not clear
    // that one's entry.
    if (Current() == this) Current() = nullptr;
}

void AdsManager::Start() {
    _adsManager = Object().GetComponent<IAdsManager>();
    if (!_adsManager) {
        core::LogError("AdsManager::Start(): no IAdsManager on \"" + Object().Name() +
                       "\"; add the advertising adapter to the same object");
        // _adsManager stays null here, so each later request ends in OnRewardedAdsFailed.
        return;
    }
    _adsManager->OnInitialized()
        .Subscribe([this](const rx::Unit&) {
            // Handlers are gathered before the first one runs, so an Initialize that adds
            // components cannot disturb the index loop.
            std::vector<RewardedAdHandler*> handlers;
            for (std::size_t i = 0; i < Object().ComponentCount(); ++i) {
                if (auto* handler = dynamic_cast<RewardedAdHandler*>(&Object().ComponentAt(i)))
                    handlers.push_back(handler);
            }
            for (RewardedAdHandler* handler : handlers) handler->Initialize();
        })
        .AddTo(Lifetime());
    _adsManager->OnRewardedVideoAdRewarded()
        .Subscribe([](const RewardedPlacement&) { OnWatchAds.Invoke(); })
        .AddTo(Lifetime());
}

void AdsManager::Rewarded(const std::string& placement) {
    AdsManager* instance = Current();
    if (!instance) {
        core::LogWarning("AdsManager::Rewarded(): no AdsManager in the loaded scenes; " + placement +
                         " dropped");
        return;
    }
    instance->ShowRewardedAds(placement);
}

bool AdsManager::IsRewardedAdsReady(const std::string& placement) const {
    return _adsManager && _adsManager->IsRewardedAdsReady(placement);
}

void AdsManager::ShowRewardedAds(const std::string& placement) {
    if (IsRewardedAdsReady(placement)) {
        _adsManager->ShowRewarded(placement);
    } else {
        _onRewardedAdsFailed.OnNext(rx::Unit{});
    }
}

}  // namespace brindle
