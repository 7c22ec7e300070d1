/*
 * Packs separately drawn pictures into one image and records where each one landed. SheetBuilder
 * hands out cells in call order through NextCell, the caller draws on each canvas, and Finish
 * turns the image and the recorded regions into a SpriteSheet, whose regions are then looked up by
 * name.
 */
#include "art/sprite_sheet.h"

#include "engine/core/log.h"

namespace brindle::art {

glm::vec4 SpriteRegion::UvRect(int textureWidth, int textureHeight) const {
    // A size of zero or less counts as 1, which avoids dividing by zero.
    const float w = static_cast<float>(textureWidth > 0 ? textureWidth : 1);
    const float h = static_cast<float>(textureHeight > 0 ? textureHeight : 1);
    return {static_cast<float>(x) / w, static_cast<float>(y) / h, static_cast<float>(x + width) / w,
            static_cast<float>(y + height) / h};
}

const SpriteRegion* SpriteSheet::Find(std::string_view regionName) const {
    // The first match wins if two regions share a name.
    for (const SpriteRegion& region : regions)
        if (region.name == regionName) return &region;
    return nullptr;
}

SheetBuilder::SheetBuilder(std::string name, int cellSize, int columns, int rows)
    : _name(std::move(name)),
      _cellSize(cellSize),
      _columns(columns),
      _rows(rows),
      _image(cellSize * columns, cellSize * rows) {}

Canvas SheetBuilder::NextCell(std::string regionName) {
    int index = static_cast<int>(_regions.size());
    if (index >= _columns * _rows) {
        core::LogError("SheetBuilder::NextCell(): sheet \"" + _name + "\" is full; give it more cells");
        index = _columns * _rows - 1;  // draws over the last cell rather than outside the image
    }
    // With 4 columns of 128 pixels, index 5 is column 1, row 1, so the cell starts at (128, 128).
    const int x = (index % _columns) * _cellSize;
    const int y = (index / _columns) * _cellSize;
    _regions.push_back({std::move(regionName), x, y, _cellSize, _cellSize});
    return Canvas(_image, {static_cast<float>(x), static_cast<float>(y)}, static_cast<float>(_cellSize),
                  {x, y, x + _cellSize, y + _cellSize});
}

SpriteSheet SheetBuilder::Finish(render::TextureWrap wrap) {
    SpriteSheet sheet;
    sheet.name = _name;
    sheet.texture = _image.ToTexture(wrap);
    // Moves the list out of the builder, so Finish is for one call at the end.
    sheet.regions = std::move(_regions);
    return sheet;
}

}  // namespace brindle::art
