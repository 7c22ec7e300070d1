#pragma once

#include <cstdint>

namespace brindle::render {

// Resources live in the renderer; callers hold these small ids. Zero is "none", and a slot's
// generation changes when it is destroyed, so a stale handle is rejected instead of drawing
// whatever reused the slot.
struct ResourceHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsValid() const { return generation != 0; }
    friend bool operator==(ResourceHandle, ResourceHandle) = default;
};

struct MeshHandle : ResourceHandle {};
struct TextureHandle : ResourceHandle {};
struct MaterialHandle : ResourceHandle {};
struct FontHandle : ResourceHandle {};

}  // namespace brindle::render
