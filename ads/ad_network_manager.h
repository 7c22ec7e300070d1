#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "ads/i_ads_manager.h"
#include "ads/rewarded_video_stand_in.h"
#include "engine/rx/subject.h"
#include "engine/scene/component.h"

namespace brindle {

class AdsOverlay;

// Deployment configuration of the advertising service, read by the scene that builds the adapter.
// The app fills it from its options before the boot scene loads (--no-ads clears adsAvailable).
struct AdsConfiguration {
    std::string appKey;  // secret of the deployment: never logged
    bool adsAvailable = true;
    int rewardAmount = 1;  // what the "Turtle" placement pays
    float videoSeconds = 3.0f;

    static AdsConfiguration& Deployment();
};

// The adapter to the advertising network; on the desktop the network is the local stand-in with its
// overlay. Rewards reach the game through a queue drained in Update, so subscribers always run on
// the main thread.
class AdNetworkManager : public scene::Component, public IAdsManager {
public:
    // Set in the scene.
    std::string appKey;
    bool adsAvailable = true;
    int rewardAmount = 1;
    float videoSeconds = 3.0f;
    AdsOverlay* overlay = nullptr;

    rx::Observable<rx::Unit> OnInitialized() const override { return _onInitialized.AsObservable(); }
    rx::Observable<RewardedPlacement> OnRewardedVideoAdRewarded() const override {
        return _onRewarded.AsObservable();
    }
    void ShowRewarded(const std::string& placement) override;
    bool IsRewardedAdsReady(const std::string& placement) const override;

    // The app shell calls this on every pause change of the application.
    void OnApplicationPause(bool paused) { _video.OnApplicationPause(paused); }

    // For the network's own threads: queues a reward for the next main-thread Update.
    void PostReward(RewardedPlacement reward);

    bool IsInitialized() const { return _video.IsInitialized(); }
    RewardedVideoStandIn& Video() { return _video; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    scene::Task Initialize();
    void DeliverRewards();

    RewardedVideoStandIn _video;
    rx::Subject<rx::Unit> _onInitialized;
    rx::Subject<RewardedPlacement> _onRewarded;

    std::mutex _pendingMutex;
    std::vector<RewardedPlacement> _pending;
    std::vector<RewardedPlacement> _delivering;
    std::atomic<bool> _hasPending{false};
};

}  // namespace brindle
