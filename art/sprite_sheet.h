#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "art/image.h"
#include "art/shapes.h"
#include "engine/render/texture.h"

namespace brindle::art {

// A named picture inside a texture, in pixels and as the uv rectangle sprites draw with
// (u0, v0, u1, v1; v = 0 is the top row).
struct SpriteRegion {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;

    glm::vec4 UvRect(int textureWidth, int textureHeight) const;
};

struct SpriteSheet {
    std::string name;
    render::TextureDesc texture;
    std::vector<SpriteRegion> regions;

    // Null when there is no region of that name.
    const SpriteRegion* Find(std::string_view regionName) const;
};

// A sheet of equal square cells laid out left to right, top to bottom; each cell is drawn through
// a Canvas whose local 0..1 spans the cell.
class SheetBuilder {
public:
    SheetBuilder(std::string name, int cellSize, int columns, int rows);

    // The canvas of the next cell, recorded under `regionName`.
    Canvas NextCell(std::string regionName);
    SpriteSheet Finish(render::TextureWrap wrap = render::TextureWrap::Clamp);

private:
    std::string _name;
    int _cellSize;
    int _columns;
    int _rows;
    Image _image;
    std::vector<SpriteRegion> _regions;
};

}  // namespace brindle::art
