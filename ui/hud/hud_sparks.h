#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/component.h"

namespace brindle::canvas {
class Image;
class RectTransform;
}  // namespace brindle::canvas

namespace brindle {

// A little spark on the HUD: small stars thrown out from the clear word when a stage is cleared, or
// (`onCrown`) from the star slots when the crown lands on them. A fixed set of pictures, made in the
// scene; on game time.
class HudSparks : public scene::Component {
public:
    static constexpr int Count = 16;
    static constexpr float Seconds = 0.6f;
    static constexpr float CrownLandSeconds = 0.3f;  // the crown's drop onto the slots

    // Set in the scene: the pictures (each on its own rect, anchored where the sparks start) and
    // whether they answer the crown rather than the clear word.
    std::array<canvas::Image*, Count> sparks{};
    std::array<canvas::RectTransform*, Count> rects{};
    bool onCrown = false;
    glm::vec4 color{1.0f, 0.92f, 0.45f, 1.0f};
    float reach = 90.0f;  // canvas units a spark flies

    void Burst(glm::vec2 at, int count);
    int Live() const;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Spark {
        glm::vec2 from{0.0f};
        glm::vec2 way{0.0f};
        float age = -1.0f;
    };
    std::array<Spark, Count> _state{};
    glm::vec2 _home{0.0f};
    float _crownIn = -1.0f;
    std::uint32_t _seed = 0x9E3779B9u;
};

}  // namespace brindle
