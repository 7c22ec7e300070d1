#pragma once

#include <string>

#include "engine/rx/static_event.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"
#include "engine/scene/component.h"

namespace brindle {

class IAdsManager;

// The game's one way to ask for a rewarded video. Lives on the object of the advertising adapter
// and of the reward handlers.
class AdsManager : public scene::Component {
public:
    // Raised each time a video grants its reward, whatever the placement.
    static inline rx::StaticEvent<> OnWatchAds;

    // The one of the running game, if its scene is loaded.
    static AdsManager* Instance();

    // Shows a video for the placement if one is ready; otherwise raises OnRewardedAdsFailed.
    static void Rewarded(const std::string& placement);
    void ShowRewardedAds(const std::string& placement);
    bool IsRewardedAdsReady(const std::string& placement) const;

    rx::Observable<rx::Unit> OnRewardedAdsFailed() const { return _onRewardedAdsFailed.AsObservable(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    IAdsManager* _adsManager = nullptr;
    rx::Subject<rx::Unit> _onRewardedAdsFailed;
};

}  // namespace brindle
