/*
 * Interns shader property names into ids and keeps the property list of a material. Names become
 * ids through one mutex-guarded table, where an id is simply the name's position. The typed
 * setters of a material pack their argument into a PropertyValue and go through Set, so
 * overwriting, capacity and none ids are handled in one place.
 */
#include "engine/render/material.h"

#include <mutex>
#include <vector>

#include "engine/core/log.h"

namespace brindle::render {
namespace {

struct Registry {
    std::mutex mutex;
    // Entries are only appended, never erased or reordered, because an id handed out earlier is an
    // index into this vector.
    std::vector<std::string> names;
};

// Process-wide by nature, like type ids: a name gets its id once and callers keep it (in statics,
// in materials of any renderer); nothing in it points into a game.
Registry& Names() {
    static Registry registry;
    return registry;
}

}  // namespace

PropertyId PropertyId::Of(std::string_view name) {
    Registry& registry = Names();
    std::lock_guard lock(registry.mutex);
    for (std::size_t i = 0; i < registry.names.size(); ++i)
        if (registry.names[i] == name) return PropertyId(static_cast<int>(i));
    // Tested after the search, so a full table still resolves the names it holds; with 64 names
    // stored the ids run from 0 to 63.
    if (registry.names.size() >= MaxIds) {
        core::LogError("PropertyId::Of(): more than 64 shader property names; \"" + std::string(name) +
                       "\" is ignored");
        return PropertyId();
    }
    registry.names.emplace_back(name);
    return PropertyId(static_cast<int>(registry.names.size() - 1));
}

std::string PropertyId::Name() const {
    Registry& registry = Names();
    std::lock_guard lock(registry.mutex);
    // The string is copied out while the lock is held, since a later Of() may reallocate the
    // vector.
    return _value >= 0 && static_cast<std::size_t>(_value) < registry.names.size() ? registry.names[_value]
                                                                                   : std::string();
}

namespace properties {
PropertyId Color() {
    static const PropertyId id = PropertyId::Of("_Color");
    return id;
}
PropertyId MainTexture() {
    static const PropertyId id = PropertyId::Of("_MainTex");
    return id;
}
}  // namespace properties

const PropertyValue* MaterialDesc::Find(PropertyId id) const {
    for (int i = 0; i < propertyCount; ++i)
        if (properties[i].id == id) return &properties[i];
    return nullptr;
}

bool MaterialDesc::Set(const PropertyValue& property) {
    if (!property.id.IsValid()) return false;
    for (int i = 0; i < propertyCount; ++i) {
        if (properties[i].id == property.id) {
            properties[i] = property;
            return true;
        }
    }
    if (propertyCount >= MaxProperties) {
        core::LogWarning("MaterialDesc::Set(): a material holds at most 8 properties; \"" +
                         property.id.Name() + "\" is dropped");
        return false;
    }
    properties[propertyCount++] = property;
    return true;
}

bool MaterialDesc::SetFloat(PropertyId id, float value) {
    // The unused components are zeroed so that equal floats also compare equal under
    // PropertyValue's member-wise ==.
    return Set({id, PropertyType::Float, glm::vec4(value, 0.0f, 0.0f, 0.0f), {}});
}
bool MaterialDesc::SetVector(PropertyId id, glm::vec4 value) {
    return Set({id, PropertyType::Vector, value, {}});
}
bool MaterialDesc::SetColor(PropertyId id, glm::vec4 value) {
    return Set({id, PropertyType::Color, value, {}});
}
bool MaterialDesc::SetTexture(PropertyId id, TextureHandle texture) {
    return Set({id, PropertyType::Texture, glm::vec4(0.0f), texture});
}

}  // namespace brindle::render
