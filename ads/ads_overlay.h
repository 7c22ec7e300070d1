#pragma once

#include "engine/canvas/graphic.h"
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

// The full-screen "video" of the rewarded-video stand-in: a framed placeholder labelled as a video,
// an offer with AdsWatchButton and AdsCloseButton, then a countdown in the frame. Shown exactly while the
// stand-in has a video offered or playing. The object names are stable; scripts press the buttons by name.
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

    // The game's own pictures for it: rounded buttons and the frame of the placeholder video. None
    // gives plain rectangles.
    struct Look {
        canvas::Sprite button;
        canvas::Sprite panel;
    };

    // Creates the overlay as a root object of `scene`, hidden.
    static AdsOverlay& Build(scene::Scene& scene, const Look& look = {});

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
