#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/entities/world.h"
#include "engine/render/handles.h"
#include "engine/scene/component.h"

namespace brindle {

// How one burst looks: `count` dots thrown out from a point in the track plane, rising towards the
// camera, slowing, shrinking and fading over their life.
struct BurstStyle {
    glm::vec4 color{1.0f};
    int count = 8;
    float speed = 2.0f;  // units per second, outwards
    float rise = 1.0f;   // units per second towards the camera
    float size = 0.15f;  // radius at birth
    float life = 0.5f;   // seconds
};

// A fixed pool of soft dots drawn as entities of the shared entity store: all made on the component's
// first frame, never made or destroyed in play, so an effect allocates nothing. A burst takes the free dots
// first, then the next in turn. On game time, so a pause holds them. Without a mesh (headless) there is
// nothing to draw, and no dot is made or moved.
class ParticleBursts : public scene::Component {
public:
    static constexpr int Capacity = 96;

    // Set in the scene: a flat disc and a blended unlit material the instance colour tints.
    render::MeshHandle mesh;
    render::MaterialHandle material;
    int layer = 0;

    void Burst(glm::vec3 at, const BurstStyle& style);
    void Emit(glm::vec3 at, glm::vec3 velocity, glm::vec4 color, float size, float life);
    int LiveCount() const { return _live; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Dot {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec4 color{1.0f};
        float size = 0.0f;
        float age = 0.0f;
        float life = 0.0f;  // 0: free
        entities::Entity entity;
    };

    Dot& Take();
    void Draw(Dot& dot, float scale, float alpha);
    float Random();  // 0 to 1, from a fixed seed: runs look the same every time

    std::array<Dot, Capacity> _dots{};
    int _next = 0;
    int _live = 0;
    std::uint32_t _seed = 0x2545F491u;
    bool _drawn = false;
};

}  // namespace brindle
