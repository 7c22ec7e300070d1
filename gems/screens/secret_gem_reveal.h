#pragma once

#include "engine/canvas/graphic.h"
#include "engine/rx/subject.h"
#include "engine/rx/subscription.h"
#include "engine/rx/unit.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace brindle::canvas {
class RectTransform;
}
namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

class GemImage;
class GemText;
class SecretGem;
class SecretGemStone;

// The window that presents a revealed gem: the gem at the centre, then name and condition.
class SecretGemInfoUi : public scene::Component {
public:
    static constexpr double InfoDelaySeconds = 0.9;
    static constexpr float InfoSeconds = 0.3f;
    static constexpr float HideSeconds = 0.35f;

    explicit SecretGemInfoUi(tween::TweenManager& tweens = tween::TweenManager::Main()) : _tweens(tweens) {}

    // Set in the scene.
    scene::GameObject* elementsObject = nullptr;
    canvas::RectTransform* gemTransform = nullptr;
    GemImage* gemImage = nullptr;
    canvas::Image* backlight = nullptr;  // the glow behind the gem, in the gem's light colour
    GemText* gemText = nullptr;
    pelago::ui::UIElementGroup* infoGroup = nullptr;

    void Show(const SecretGem& gem);
    // Bound to the window's close button.
    void Hide();
    bool IsShowing() const { return _showing; }
    rx::Observable<rx::Unit> OnInfoDone() const { return _onInfoDone.AsObservable(); }

protected:
    void Start() override;

private:
    tween::TweenManager& _tweens;
    rx::Subject<rx::Unit> _onInfoDone;
    rx::Subscription _infoTimer;
    tween::Tween _move;
    float _rise = 0.0f;  // 0 at the centre, 1 at home
    tween::Tween _scale;
    bool _showing = false;
};

// Runs the reveal of each announced gem: the stone, its four hits, the flash, the info window;
// closing that asks the manager for the next gem, and the end of the queue closes the screen.
class SecretGemAchievementUi : public scene::Component {
public:
    enum class Phase { Closed, Stone, Flash, Info };
    static constexpr float OpenSeconds = 0.75f;
    static constexpr float CloseSeconds = 0.5f;

    explicit SecretGemAchievementUi(tween::TweenManager& tweens = tween::TweenManager::Main())
        : _tweens(tweens) {}

    // Set in the scene.
    canvas::Image* highlight = nullptr;
    pelago::ui::UIElementGroup* uiElementGroup = nullptr;
    SecretGemStone* secretGemStone = nullptr;
    SecretGemInfoUi* infoUi = nullptr;

    SecretGem* gemAchieved = nullptr;
    Phase CurrentPhase() const { return _phase; }

    rx::Observable<rx::Unit> OnRevealStart() const { return _onRevealStart.AsObservable(); }
    rx::Observable<rx::Unit> OnRevealEnd() const { return _onRevealEnd.AsObservable(); }

protected:
    void Start() override;

private:
    void Announce(SecretGem* gem);
    void Highlight();
    void Reveal();

    tween::TweenManager& _tweens;
    rx::Subject<rx::Unit> _onRevealStart;
    rx::Subject<rx::Unit> _onRevealEnd;
    rx::Subscription _crashed;
    tween::Sequence _flash;
    tween::Tween _fadeOut;
    Phase _phase = Phase::Closed;
};

}  // namespace brindle
