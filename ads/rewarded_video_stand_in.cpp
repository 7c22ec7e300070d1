/*
 * Runs a rewarded video as a small state machine: ShowRewardedVideo moves Idle to Offered, Watch
 * moves Offered to Playing, and either Close or the end of the countdown in Tick returns to Idle.
 * Only Tick pays the reward. Init has to come first, since no video is available before it.
 */
#include "ads/rewarded_video_stand_in.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace brindle {

void RewardedVideoStandIn::Init(std::string appKey, const Settings& settings) {
    _appKey = std::move(appKey);
    _settings = settings;
    // A length that is NaN, infinite or negative becomes 0, and such a video ends on the first
    // unpaused Tick after Watch.
    if (!std::isfinite(_settings.videoSeconds) || _settings.videoSeconds < 0.0f)
        _settings.videoSeconds = 0.0f;
    _settings.rewardAmount = std::max(_settings.rewardAmount, 0);
    _initialized = true;
}

void RewardedVideoStandIn::ValidateIntegration() const {
    // Whether a key is configured is worth a line; the key itself never is.
    core::LogInfo(std::string("RewardedVideoStandIn :: ") +
                  (_initialized ? "initialised" : "not initialised") +
                  (HasAppKey() ? ", app key set" : ", no app key") +
                  (_settings.adsAvailable ? ", videos available" : ", videos off"));
}

bool RewardedVideoStandIn::IsRewardedVideoAvailable() const {
    return _initialized && _settings.adsAvailable && _phase == Phase::Idle;
}

bool RewardedVideoStandIn::ShowRewardedVideo(const std::string& placement) {
    // Availability requires Idle, so a second request cannot replace the placement of a video
    // already offered or playing.
    if (!IsRewardedVideoAvailable()) return false;
    _placement = placement;
    _phase = Phase::Offered;
    _remaining = _settings.videoSeconds;
    if (_debug) core::LogInfo("RewardedVideoStandIn :: offer " + placement);
    return true;
}

void RewardedVideoStandIn::Watch() {
    if (_phase != Phase::Offered) return;
    _phase = Phase::Playing;
    _remaining = _settings.videoSeconds;
}

void RewardedVideoStandIn::Close() {
    if (_phase == Phase::Idle) return;
    if (_debug) core::LogInfo("RewardedVideoStandIn :: closed " + _placement);
    _phase = Phase::Idle;
    _remaining = 0.0;
}

void RewardedVideoStandIn::Tick(float realDeltaSeconds) {
    if (_phase != Phase::Playing || _paused) return;
    // A NaN delta must not get through: _remaining would become NaN, the comparison below would be
    // false, and the video would pay out at once.
    if (std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0.0f) _remaining -= realDeltaSeconds;
    // Small slack: frame deltas summed up must end a 3 s video on frame 180, not 181.
    if (_remaining > 1e-6) return;
    _remaining = 0.0;
    // Back to Idle before the callback runs, so its receiver can already offer the next video.
    _phase = Phase::Idle;
    if (_debug) core::LogInfo("RewardedVideoStandIn :: rewarded " + _placement);
    if (_onRewarded) _onRewarded(RewardedPlacement{_placement, _settings.rewardAmount});
}

}  // namespace brindle
