#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/component.h"

namespace brindle::render {

class RenderSystem;

// Base of the components the render system keeps in its registries. A component is listed while it
// is active and enabled, so the system never walks the scene tree to find what to draw.
class RenderComponent : public scene::Component {
public:
    enum class Kind : std::uint8_t { Camera, Mesh, Sprite, Line, Text, Animator };
    static constexpr std::size_t KindCount = 6;

    Kind GetKind() const { return _kind; }
    // The system this component is listed in; none while disabled or when its scene manager has none.
    RenderSystem* System() const { return _system; }

protected:
    explicit RenderComponent(Kind kind) : _kind(kind) {}

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class RenderSystem;

    Kind _kind;
    RenderSystem* _system = nullptr;
    std::size_t _slot = 0;
};

}  // namespace brindle::render
