#pragma once

#include <string>

#include "engine/rx/observable.h"
#include "engine/rx/unit.h"

namespace brindle {

// What the advertising service pays out for one watched video.
struct RewardedPlacement {
    std::string name;
    int rewardAmount = 0;
};

// The advertising adapter as the game sees it. Every event reaches its subscribers on the main
// thread, whatever thread the advertising service reported on.
class IAdsManager {
public:
    virtual ~IAdsManager() = default;

    virtual rx::Observable<rx::Unit> OnInitialized() const = 0;
    // The viewer earned the placement's reward.
    virtual rx::Observable<RewardedPlacement> OnRewardedVideoAdRewarded() const = 0;

    virtual void ShowRewarded(const std::string& placement) = 0;
    virtual bool IsRewardedAdsReady(const std::string& placement) const = 0;
};

}  // namespace brindle
