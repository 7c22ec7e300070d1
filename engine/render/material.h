#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/render/handles.h"

namespace brindle::render {

enum class ShaderKind {
    LitVertexColor,  // directional light + ambient, vertex colour times "_Color"
    UnlitTexture,    // "_MainTex" times "_Color" times vertex colour
    UnlitColor,      // "_Color" times vertex colour
    Sprite,          // like UnlitTexture, alpha-tested and blended, drawn on quads
    UI,              // the canvas pass
    // UnlitTexture over a blend of two pictures: "_MainTex" at "_Fading" 0, "_MainTex2" at 1.
    UnlitTextureBlend,
};

// A shader property name ("_Color", "_AlphaFade") interned once to a small number, so draws carry
// ids instead of strings. Look names up at set-up time, never per frame.
class PropertyId {
public:
    static constexpr int MaxIds = 64;

    PropertyId() = default;
    static PropertyId Of(std::string_view name);  // thread-safe; logs and returns none when full

    bool IsValid() const { return _value >= 0; }
    int Value() const { return _value; }
    std::string Name() const;
    friend bool operator==(PropertyId, PropertyId) = default;

private:
    explicit PropertyId(int value) : _value(value) {}
    int _value = -1;
};

// The names the built-in shaders read.
namespace properties {
PropertyId Color();        // "_Color", vec4
PropertyId MainTexture();  // "_MainTex", texture
}  // namespace properties

enum class PropertyType : std::uint8_t { Float, Vector, Color, Texture };

struct PropertyValue {
    PropertyId id;
    PropertyType type = PropertyType::Float;
    glm::vec4 value{0.0f};  // Float uses x
    TextureHandle texture;

    friend bool operator==(const PropertyValue&, const PropertyValue&) = default;
};

enum class BlendMode : std::uint8_t { Opaque, Transparent };

// A material is a shader kind and a small fixed set of properties; setting a property that is
// already there overwrites it in place.
struct MaterialDesc {
    static constexpr int MaxProperties = 8;

    ShaderKind shader = ShaderKind::UnlitColor;
    BlendMode blend = BlendMode::Opaque;
    bool depthTest = true;
    std::array<PropertyValue, MaxProperties> properties{};
    int propertyCount = 0;

    bool SetFloat(PropertyId id, float value);
    bool SetVector(PropertyId id, glm::vec4 value);
    bool SetColor(PropertyId id, glm::vec4 value);
    bool SetTexture(PropertyId id, TextureHandle texture);
    const PropertyValue* Find(PropertyId id) const;

    // False when the set is full or the id is none; the property is then not stored.
    bool Set(const PropertyValue& property);
};

}  // namespace brindle::render
