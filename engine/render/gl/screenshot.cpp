// The one translation unit with stb_image_write's implementation.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/render/gl/gl_renderer.h"

namespace brindle::render {

bool GlRenderer::Screenshot(const std::filesystem::path& path) {
    std::vector<std::uint8_t> pixels;
    if (!ReadPixels(pixels)) return false;
    // Alpha from the back buffer is whatever blending left; a screenshot should be opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (stbi_write_png(path.c_str(), _width, _height, 4, pixels.data(), _width * 4) == 0) {
        core::LogError("GlRenderer::Screenshot(): cannot write " + core::Escaped(path.string()));
        return false;
    }
    return true;
}

}  // namespace brindle::render
