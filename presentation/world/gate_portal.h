#pragma once

#include "engine/render/handles.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace brindle::render {
class Renderer;
}

namespace brindle {

class Gate;

// A gate's portal: the picture of its stage's gimmick and, with a renderer, a material of the gate's
// own made from `portalMaterial`, so gates of different gimmicks can stand side by side.
class GatePortal : public scene::Component {
public:
    // Set in the scene.
    const Gate* gate = nullptr;
    render::Renderer* renderer = nullptr;
    render::MaterialDesc portalMaterial;

    // None until the gate is linked to its start tile.
    render::TextureHandle Texture() const;
    // None without a renderer.
    render::MaterialHandle Material() const { return _material; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    render::MaterialHandle _material;
    render::TextureHandle _shown;
};

}  // namespace brindle
