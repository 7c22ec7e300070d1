#pragma once

#include <filesystem>

#include "engine/render/font.h"

namespace brindle::render {

// The two faces the game uses (fonts-dejavu-core).
inline const std::filesystem::path DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::filesystem::path DejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Rasterises printable ASCII, Latin-1 and a few symbols (arrows, star, ellipsis) at `pixelSize`
// into `out`. False, with SDL_ttf's error in the log, when the font cannot be read.
bool RasterizeFont(const std::filesystem::path& path, int pixelSize, FontAtlas& out);

}  // namespace brindle::render
