#include "ads/ad_network_manager.h"

#include "ads/ads_overlay.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"

namespace brindle {

AdsConfiguration& AdsConfiguration::Deployment() {
    static AdsConfiguration configuration;
    return configuration;
}

void AdNetworkManager::Start() {
    _pending.reserve(4);
    _delivering.reserve(4);
    StartTask(Initialize());
}

scene::Task AdNetworkManager::Initialize() {
    // A frame later, as a network would answer: every manager on this object has subscribed by then,
    // whatever order the components started in.
    co_await scene::WaitFrames(1);
    _video.SetRewardCallback([this](const RewardedPlacement& reward) { PostReward(reward); });
    _video.Init(appKey, {adsAvailable, rewardAmount, videoSeconds});
    _video.ValidateIntegration();
    _video.SetAdapterDebug(true);
    if (overlay) overlay->Bind(_video);
    _onInitialized.OnNext(rx::Unit{});
}

void AdNetworkManager::Update() {
    _video.Tick(core::MainLoop().GetClock().UnscaledDeltaTime());
    DeliverRewards();
    if (overlay) overlay->Refresh();
}

void AdNetworkManager::OnDestroy() {
    _video.SetRewardCallback(nullptr);
    if (overlay) overlay->Unbind();
}

bool AdNetworkManager::IsRewardedAdsReady(const std::string&) const {
    // The network answers for any video, not per placement; without the overlay there is nothing to show.
    return overlay != nullptr && _video.IsRewardedVideoAvailable();
}

void AdNetworkManager::ShowRewarded(const std::string& placement) {
    if (!IsRewardedAdsReady(placement)) {
        core::LogWarning("AdNetworkManager::ShowRewarded(): no video available for " + placement);
        return;
    }
    _video.ShowRewardedVideo(placement);
    if (overlay) overlay->Refresh();
}

void AdNetworkManager::PostReward(RewardedPlacement reward) {
    std::lock_guard lock(_pendingMutex);
    _pending.push_back(std::move(reward));
    _hasPending.store(true, std::memory_order_release);
}

void AdNetworkManager::DeliverRewards() {
    if (!_hasPending.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(_pendingMutex);
        _delivering.swap(_pending);
        _hasPending.store(false, std::memory_order_relaxed);
    }
    for (const RewardedPlacement& reward : _delivering) _onRewarded.OnNext(reward);
    _delivering.clear();
}

}  // namespace brindle
