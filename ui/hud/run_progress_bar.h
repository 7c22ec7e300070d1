#pragma once

#include <array>

#include "engine/scene/component.h"

namespace brindle::canvas {
class Image;
class RectTransform;
}  // namespace brindle::canvas

namespace brindle {

// The thin bar along the bottom of the HUD: how far through the current stage the runner is, with a
// tick at the best try so far; the fill grows tile by tile. It fades in once the runner has left the start
// platform and out when it falls.
class RunProgressBar : public scene::Component {
public:
    // Set in the scene: the fill (anchored at the bar's left) and the best try's tick.
    canvas::RectTransform* fill = nullptr;
    canvas::RectTransform* bestTick = nullptr;
    // The bar's pictures, faded together at the fall.
    std::array<canvas::Image*, 3> images{};
    float fadeSeconds = 0.4f;

    float Shown() const { return _shown; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Fade(float alpha);

    std::array<float, 3> _alphas{};
    float _appear = -1.0f;  // seconds into the fade in, negative before it
    float _fade = -1.0f;    // seconds into the fade out, negative before it
    float _shown = 0.0f;
};

}  // namespace brindle
