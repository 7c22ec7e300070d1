/*
 * Copies the art library's four tile materials into the dictionary's fields; call it before Build,
 * which copies them into the shared set.
 */
#include "presentation/tiles/tile_art.h"

namespace brindle {

void UseTileMaterials(TileDataDictionary& dictionary, const art::ArtLibrary& library) {
    dictionary.tileMaterial = library.TileMaterial();
    dictionary.rabbitTileMaterial = library.RabbitTileMaterial();
    dictionary.markMaterial = library.TileMarkMaterial();
    dictionary.rabbitMarkMaterial = library.RabbitTileMarkMaterial();
}

}  // namespace brindle
