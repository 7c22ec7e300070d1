#pragma once

#include <functional>
#include <string>

#include "ads/i_ads_manager.h"

namespace brindle {

// The local stand-in for a rewarded-video network: no network, no video, just the life of one
// "video" — offered, watched for a countdown of real time, rewarded — or closed early for nothing.
// Driven by Tick from the main thread; the reward callback may be called from the ticking thread
// only, but its receiver must not assume so (a real network reports on its own threads).
class RewardedVideoStandIn {
public:
    enum class Phase { Idle, Offered, Playing };

    struct Settings {
        bool adsAvailable = true;  // false: no video is ever available (--no-ads)
        int rewardAmount = 1;
        float videoSeconds = 3.0f;
    };

    using RewardCallback = std::function<void(const RewardedPlacement&)>;

    // The key is kept for the network and never written anywhere.
    void Init(std::string appKey, const Settings& settings);
    // Logs whether the stand-in is set up to hand out videos.
    void ValidateIntegration() const;
    void SetAdapterDebug(bool enabled) { _debug = enabled; }
    // A paused application does not watch: the countdown holds.
    void OnApplicationPause(bool paused) { _paused = paused; }

    bool IsInitialized() const { return _initialized; }
    bool HasAppKey() const { return !_appKey.empty(); }
    bool IsRewardedVideoAvailable() const;

    // Offers the video; false (and nothing happens) when none is available.
    bool ShowRewardedVideo(const std::string& placement);
    // The viewer starts the offered video.
    void Watch();
    // The viewer leaves; no reward.
    void Close();
    void Tick(float realDeltaSeconds);

    void SetRewardCallback(RewardCallback callback) { _onRewarded = std::move(callback); }

    Phase CurrentPhase() const { return _phase; }
    float RemainingSeconds() const { return static_cast<float>(_remaining); }
    const std::string& Placement() const { return _placement; }

private:
    std::string _appKey;
    Settings _settings;
    RewardCallback _onRewarded;
    std::string _placement;
    Phase _phase = Phase::Idle;
    double _remaining = 0.0;
    bool _initialized = false;
    bool _paused = false;
    bool _debug = false;
};

}  // namespace brindle
