/*
 * Looks up the tile pictures by region name in the tile sheet and copies the library's two tile
 * materials into a dictionary.
 */
#include "presentation/tiles/tile_art.h"

namespace brindle {

TileSpriteSet TileSpritesFrom(const art::ArtLibrary& library) {
    auto sprite = [&](const char* region) {
        const art::SpriteRef ref = library.Sprite(art::Sheet::Tiles, region);
        return TileSprite{ref.texture, ref.uvRect};
    };
    TileSpriteSet set;
    set.start = sprite("start");
    set.normal = sprite("normal");
    set.jumpSingle = sprite("jumpSingle");
    set.jumpStart = sprite("jumpStart");
    set.jumpEnd = sprite("jumpEnd");
    set.left = sprite("left");
    set.right = sprite("right");
    set.end = sprite("end");
    return set;
}

// Call this before the dictionary's Build, which copies both materials into the shared set and
// does not read them again.
void UseTileMaterials(TileDataDictionary& dictionary, const art::ArtLibrary& library) {
    dictionary.tileMaterial = library.TileMaterial();
    dictionary.rabbitTileMaterial = library.RabbitTileMaterial();
}

}  // namespace brindle
