#pragma once

#include "art/art_library.h"
#include "presentation/tiles/tile_data_dictionary.h"

namespace brindle {

// Sets the dictionary's two materials from the art library (the scene's values for them).
void UseTileMaterials(TileDataDictionary& dictionary, const art::ArtLibrary& library);

}  // namespace brindle
