#pragma once

#include <string>

#include "engine/core/frame_loop.h"
#include "engine/rx/reactive_property.h"
#include "engine/scene/component.h"

namespace brindle::canvas {
class Text;
}
namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

class MapGenerator;
class PlayerObject;
class Tap;
class TutorialFinger;

// Teaches the one gesture on the first stages: input is held except close to the tile of the next
// expected tap, and just before that tile the game freezes with a message until the player taps.
class TutorialManager : public scene::Component {
public:
    static constexpr int TutorialLevels = 4;
    static constexpr float CloseDistance = 2.5f;
    static constexpr float AcceptDistance = 0.5f;
    static constexpr float StopDistance = 0.1f;
    static constexpr float OverlaySeconds = 0.35f;

    static constexpr const char* TurnMessage = "Tap anywhere to turn";
    static constexpr const char* JumpMessage = "Tap anywhere to jump";
    static constexpr const char* AgainMessage = "No need to swipe, just tap";

    explicit TutorialManager(core::FrameLoop& loop = core::MainLoop()) : _loop(loop) {}

    // Set in the scene.
    pelago::ui::UIElementGroup* _fingerUiElementGroup = nullptr;
    pelago::ui::UIElementGroup* _messageUiElementGroup = nullptr;
    MapGenerator* mapGenerator = nullptr;
    PlayerObject* player = nullptr;
    canvas::Text* tutorialText = nullptr;
    TutorialFinger* _tutorialFinger = nullptr;

    static bool IsTutorial(int lv) { return lv < TutorialLevels; }
    static bool ShouldStopTime(int lv) {
        (void)lv;
        return true;
    }

    void UpdateMessage(const Tap* tap);
    void StopTimeAndShowMessage();

    // Whether the game stands frozen, waiting for the player's tap: the game session's, as what a
    // player sees; false while no tutorial runs.
    static const rx::ReadOnlyReactiveProperty<bool>& WaitingForTap();
    // The message on screen, or empty while none is shown.
    std::string ShownMessage() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLevel(bool tutorial);
    void Release();

    core::FrameLoop& _loop;
    bool _turnedOn = false;
    int _jumpTapCount = 0;
    int _turnTapCount = 0;
};

}  // namespace brindle
