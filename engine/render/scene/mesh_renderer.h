#pragma once

#include <glm/glm.hpp>

#include "engine/render/frame.h"
#include "engine/render/handles.h"
#include "engine/render/material.h"
#include "engine/render/scene/render_component.h"

namespace brindle::render {

// Draws a mesh with a material at its object's transform, on its object's layer. Renderers that
// share mesh, material and layer are drawn together as one instanced batch; a "_Color" override
// rides along per instance, while float and texture overrides (or one submesh) draw the renderer
// on its own, since the instance layout has no room for them.
class MeshRenderer : public RenderComponent {
public:
    MeshRenderer() : RenderComponent(Kind::Mesh) {}
    MeshRenderer(MeshHandle meshHandle, MaterialHandle materialHandle)
        : RenderComponent(Kind::Mesh), mesh(meshHandle), material(materialHandle) {}

    // Set in the scene.
    MeshHandle mesh;
    MaterialHandle material;
    int submesh = -1;  // -1 draws every submesh

    // Per-renderer shader properties over the shared material. Setting an id that is already there
    // overwrites it; false (logged) for a none id or when a new id finds the set full.
    bool SetColor(PropertyId id, glm::vec4 color);
    bool SetFloat(PropertyId id, float value);
    bool SetTexture(PropertyId id, TextureHandle texture);
    const PropertyValue* FindProperty(PropertyId id) const;
    void ClearProperties() { _overrides = {}; }
    const PropertyOverrides& Overrides() const { return _overrides; }

private:
    bool Set(const PropertyValue& value);

    PropertyOverrides _overrides;
};

}  // namespace brindle::render
