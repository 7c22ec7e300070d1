#pragma once

#include "art/art_library.h"
#include "presentation/tiles/tile_data_dictionary.h"
#include "presentation/tiles/tile_sprite_set.h"

namespace brindle {

// The flat tile pictures of the art library, for the sprite presenter.
TileSpriteSet TileSpritesFrom(const art::ArtLibrary& library);

// Sets the dictionary's two materials from the art library (the scene's values for them).
void UseTileMaterials(TileDataDictionary& dictionary, const art::ArtLibrary& library);

}  // namespace brindle
