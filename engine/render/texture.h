#pragma once

#include <cstdint>
#include <vector>

namespace brindle::render {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

// RGBA8 pixels, rows top to bottom, as procedural art produces them.
struct TextureDesc {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = false;

    bool IsValid() const {
        return width > 0 && height > 0 &&
               pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

}  // namespace brindle::render
