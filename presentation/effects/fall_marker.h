#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/entities/world.h"
#include "engine/render/handles.h"
#include "engine/scene/component.h"

namespace brindle {

class PlayerObject;

// The red cross on the tile a fall is marked on (the tile the tap was for, or the one the runner
// left), from the moment of the fall until the run's scene goes. Two bars of the entity store, made
// on the component's first frame; it beats once as it appears.
class FallMarker : public scene::Component {
public:
    static constexpr float AppearSeconds = 0.35f;

    // Set in the scene: a unit quad and a blended unlit material.
    PlayerObject* playerObject = nullptr;
    render::MeshHandle mesh;
    render::MaterialHandle material;
    glm::vec4 color{0.92f, 0.16f, 0.18f, 0.95f};
    float length = 0.8f;      // of each bar, in tile lengths
    float thickness = 0.14f;  // in tile lengths

    // The tile marked, 0 while none.
    int MarkedTile() const { return _tileId; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Mark(int tileId);
    void Place(float beat);

    std::array<entities::Entity, 2> _bars{};
    int _tileId = 0;
    float _age = -1.0f;
    float _scale = 1.0f;
    glm::vec3 _at{0.0f};
    bool _drawn = false;
};

}  // namespace brindle
