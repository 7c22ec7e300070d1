#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/task.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace brindle::canvas {
class Button;
class Image;
class RectTransform;
}  // namespace brindle::canvas

namespace brindle {

// A spotlight: the screen dims, a control is lifted above the dim beside its explanation, and the
// player closes it with the overlay's close button or by pressing the control itself. One spotlight
// at a time; a second one replaces the first, so callers show them one after another.
class UITutorial : public scene::Component {
public:
    static constexpr float DimAlpha = 0.8f;
    static constexpr float DimSeconds = 0.3f;
    static constexpr float GrowSeconds = 0.3f;
    static constexpr float CloseSeconds = 0.3f;
    static constexpr float ButtonCloseSeconds = 0.1f;

    struct TutorialData {
        scene::GameObject* targetObject = nullptr;
        scene::GameObject* descriptionObject = nullptr;
    };

    explicit UITutorial(tween::TweenManager& tweens = tween::TweenManager::Main()) : _tweens(tweens) {}

    // Set in the scene. `screen` is the full-screen dimmer the spotlit control and its explanation
    // are drawn over; the close button and the explanations are its children.
    canvas::Image* screen = nullptr;
    std::vector<TutorialData> tutorialData;
    canvas::Button* closeButton = nullptr;

    // Finish when the spotlight closes; at once when the overlay has no entry for the target.
    scene::Task ShowTutorial(scene::GameObject& go);
    scene::Task ShowButtonTutorial(canvas::Button& button);
    TutorialData* GetTutorialData(const scene::GameObject* go);
    void Close(float duration);

    // The control in the spotlight now; none while no spotlight shows.
    const scene::GameObject* Spotlit() const { return _spotlit; }
    // A spotlight is up and not yet closing.
    bool IsOpen() const { return _closer != nullptr; }
    // What closes the spotlight up now: its close button, or the spotlit button itself; none while
    // closed. It takes a press once the explanation has grown in.
    canvas::Button* Closer() const { return _closer; }
    // Closes the spotlight up now as its close button would, without pressing a spotlit button (the
    // keys' "back"); false while nothing is open or the explanation is still growing in.
    bool Dismiss();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    scene::Task ProcessTutorial(scene::GameObject& go, canvas::Button& close);
    void Lift(scene::GameObject& go);
    void PutBack();
    scene::GameObject& StandIn();
    void SetDimAlpha(float alpha);
    float DimAlphaNow() const;

    tween::TweenManager& _tweens;
    tween::Sequence _sequence;
    TutorialData* _currentTutorialData = nullptr;
    scene::GameObject* _spotlit = nullptr;
    scene::GameObject* _originalParent = nullptr;
    scene::GameObject* _standIn = nullptr;  // holds the lifted control's place
    // Where the lifted control sat in its parent, to put it back exactly.
    struct Placement {
        glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
    } _originalPlacement;
    rx::Subscription _buttonClose;
    canvas::Button* _closer = nullptr;
    // Completion: each spotlight waits until the count of closed ones reaches its own number.
    std::uint64_t _opened = 0;
    std::uint64_t _closed = 0;
};

}  // namespace brindle
