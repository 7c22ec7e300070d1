#pragma once

#include <filesystem>

#include "engine/render/font.h"

namespace brindle::render {

// The two faces the game uses (fonts-dejavu-core, or copies installed with the game).
inline const std::filesystem::path DejaVuSans = "DejaVuSans.ttf";
inline const std::filesystem::path DejaVuSansBold = "DejaVuSans-Bold.ttf";

// Rasterises printable ASCII, Latin-1 and a few symbols (arrows, star, ellipsis) at `pixelSize`
// into `out`. A bare file name is looked up with platform::FindFont(). False, with SDL_ttf's error
// in the log, when the font cannot be read.
bool RasterizeFont(const std::filesystem::path& path, int pixelSize, FontAtlas& out);

}  // namespace brindle::render
