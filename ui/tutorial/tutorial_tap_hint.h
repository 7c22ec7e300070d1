#pragma once

#include "engine/canvas/graphic.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace brindle {

// While the tutorial holds the game for the player's tap, the tap's own marker (the turn's arrow,
// the jump's chevron) stands large over the runner, which covers the one on its tile, pulsing
// gently. Hidden otherwise. Put it on an object that stays active; `plate` is what it shows.
class TutorialTapHint : public scene::Component {
public:
    // Set in the scene: the marker's image, on a plate that carries it over any track or ground.
    canvas::Image* marker = nullptr;
    scene::GameObject* plate = nullptr;
    canvas::Sprite leftSprite;
    canvas::Sprite rightSprite;
    canvas::Sprite jumpSprite;
    float pulseSeconds = 0.45f;
    float pulseScale = 1.12f;

    bool IsShown() const;

protected:
    void Start() override;
    void OnDestroy() override { _pulse.Kill(false); }

private:
    void Show(bool waiting);

    tween::Tween _pulse;
};

}  // namespace brindle
