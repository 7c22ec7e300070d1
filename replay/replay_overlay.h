#pragma once

#include "engine/scene/component.h"

namespace brindle::canvas {
class Button;
class Image;
class Text;
}  // namespace brindle::canvas

namespace brindle::scene {
class GameObject;
}

namespace brindle {

// Over a replay being watched: a badge that says so with its speed (a press switches 1x and 2x), and
// a ring that pulses with every tap the replay makes. Hidden in every other run.
class ReplayOverlay : public scene::Component {
public:
    static constexpr float PulseSeconds = 0.4f;

    // Set in the scene.
    scene::GameObject* badge = nullptr;
    canvas::Text* label = nullptr;
    canvas::Button* speedButton = nullptr;
    canvas::Text* speedLabel = nullptr;
    canvas::Image* ring = nullptr;

protected:
    void Start() override;
    void Update() override;

private:
    void Show(bool replaying);
    void ShowSpeed();

    float _pulse = 0.0f;  // seconds of the ring's pulse left
};

}  // namespace brindle
