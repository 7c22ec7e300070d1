#pragma once

#include "art/palette.h"
#include "art/sprite_sheet.h"
#include "generation/level_gimmick.h"

namespace brindle::art {

// The ground ("plain") of a gimmick's world: its two colours with a faint pattern of that world
// (noise, dunes, a grid, moss, waves, furrows, frost). Tiles seamlessly; wrap mode Repeat.
render::TextureDesc MakePlainTexture(LevelGimmick::Gimmick gimmick, int size = 256);
// The same pattern in other colours (the high-contrast ground).
render::TextureDesc MakePlainTexture(LevelGimmick::Gimmick gimmick, const GimmickPalette& palette,
                                     int size = 256);
// The swirl inside a start gate's portal, in the gimmick's colour; round, clear outside the disc.
render::TextureDesc MakePortalTexture(LevelGimmick::Gimmick gimmick, int size = 256);
// The stage-select picture of a gimmick: a rounded tile of its world with one of its objects.
// Regions "button_<Name>" for each gimmick (Name as LevelGimmick::Name) and "button_locked".
SpriteSheet MakeStageButtonSheet(int cellSize = 128);

}  // namespace brindle::art
