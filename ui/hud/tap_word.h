#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "player/tap_judgement.h"

namespace brindle::canvas {
class RectTransform;
class Text;
}  // namespace brindle::canvas

namespace brindle {

// The word over the runner after every action tap: "Perfect" (with the run of them, "Perfect x3"),
// "Early" or "Late". It pops in, holds a moment, rises a little and fades, on game time.
class TapWord : public scene::Component {
public:
    static constexpr float PopSeconds = 0.12f;
    static constexpr float HoldSeconds = 0.35f;
    static constexpr float FadeSeconds = 0.3f;

    // Set in the scene.
    canvas::Text* label = nullptr;
    canvas::Text* shadow = nullptr;  // drawn under the label; may be left out
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.8f};
    canvas::RectTransform* rect = nullptr;
    glm::vec4 perfectColor{1.0f, 0.84f, 0.25f, 1.0f};
    glm::vec4 earlyColor{0.55f, 0.80f, 1.0f, 1.0f};
    glm::vec4 lateColor{1.0f, 0.62f, 0.35f, 1.0f};
    float popScale = 1.4f;
    float rise = 24.0f;  // canvas units over the fade

    // The word for a tap judged `timing` as the `streak`-th perfect one in a row, into `out` (at
    // least 16 bytes); empty for none.
    static void Word(TapTiming timing, int streak, char (&out)[16]);

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(TapTiming timing, int streak);

    glm::vec2 _home{0.0f};
    glm::vec4 _color{1.0f};
    float _age = -1.0f;
    bool _held = false;
};

}  // namespace brindle
