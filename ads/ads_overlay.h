#pragma once

#include "engine/rx/subscription.h"
#include "engine/scene/component.h"

namespace brindle::canvas {
class Button;
class Text;
}  // namespace brindle::canvas

namespace brindle::scene {
class Scene;
}

namespace brindle {

class RewardedVideoStandIn;

// The full-screen "video" of the rewarded-video stand-in: an offer with AdsWatchButton and
// AdsCloseButton, then a countdown. Shown exactly while the stand-in has a video offered or playing.
// The object names are stable; scripts press the buttons by name.
class AdsOverlay : public scene::Component {
public:
    static constexpr const char* RootName = "AdsOverlay";
    static constexpr const char* WatchButtonName = "AdsWatchButton";
    static constexpr const char* CloseButtonName = "AdsCloseButton";
    static constexpr const char* CountdownName = "AdsCountdown";
    static constexpr int SortOrder = 1000;  // above every screen and the wipe

    // Set by Build.
    canvas::Text* countdownText = nullptr;
    canvas::Button* watchButton = nullptr;
    canvas::Button* closeButton = nullptr;

    // Creates the overlay as a root object of `scene`, hidden.
    static AdsOverlay& Build(scene::Scene& scene);

    // The buttons act on `video` from now on; it must outlive this overlay or be unbound first.
    void Bind(RewardedVideoStandIn& video);
    void Unbind();
    // Brings the overlay in line with the video's phase and countdown.
    void Refresh();

protected:
    void OnDestroy() override { Unbind(); }

private:
    RewardedVideoStandIn* _video = nullptr;
    rx::Lifetime _buttons;
    int _shownSeconds = -1;
};

}  // namespace brindle
