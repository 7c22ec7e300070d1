/*
 * Keeps a renderer's property overrides in a fixed array: the setters wrap their value and share
 * Set, which holds each id at most once, and FindProperty searches the same used slots.
 */
#include "engine/render/scene/mesh_renderer.h"

#include <string>

#include "engine/core/log.h"

namespace brindle::render {

bool MeshRenderer::Set(const PropertyValue& value) {
    if (!value.id.IsValid()) return false;
    for (int i = 0; i < _overrides.count; ++i) {
        PropertyValue& slot = _overrides.values[static_cast<std::size_t>(i)];
        // Replacing comes before the capacity test, so a full set can still change the ids it
        // already has.
        if (slot.id == value.id) {
            slot = value;
            return true;
        }
    }
    if (_overrides.count >= PropertyOverrides::Max) {
        core::LogWarning("MeshRenderer::Set(): a renderer overrides at most " +
                         std::to_string(PropertyOverrides::Max) + " properties; \"" + value.id.Name() +
                         "\" is dropped (clear the others or use a material of its own)");
        return false;
    }
    // Slots below count are the used ones, so a new id goes at count, which then moves up by one.
    _overrides.values[static_cast<std::size_t>(_overrides.count++)] = value;
    return true;
}

bool MeshRenderer::SetColor(PropertyId id, glm::vec4 color) {
    return Set({id, PropertyType::Color, color, {}});
}

bool MeshRenderer::SetFloat(PropertyId id, float value) {
    return Set({id, PropertyType::Float, glm::vec4(value, 0.0f, 0.0f, 0.0f), {}});
}

bool MeshRenderer::SetTexture(PropertyId id, TextureHandle texture) {
    return Set({id, PropertyType::Texture, glm::vec4(0.0f), texture});
}

const PropertyValue* MeshRenderer::FindProperty(PropertyId id) const {
    for (int i = 0; i < _overrides.count; ++i)
        if (_overrides.values[static_cast<std::size_t>(i)].id == id)
            return &_overrides.values[static_cast<std::size_t>(i)];
    // Null means this renderer has no override for the id; the shared material is not consulted.
    return nullptr;
}

}  // namespace brindle::render
