/*
 * Checks, from one table, which shape three separate choosers pick for a tile: the entity mesh,
 * the renderer mesh and the sprite. The test builds a tile with up to two neighbours from a row
 * and passes that same tile to all three, so a row shows where they agree and where they differ. A
 * neighbour can be absent as well as empty, and the choosers do not treat the two alike.
 */
#include "presentation/tiles/tile_mesh_choice.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

namespace brindle {
namespace {

using Kind = TileMeshKind;
using Power = RendererMeshChoice::Power;
using Sprite = TileSpriteKind;

// One tile with its neighbours and the three expected answers. The renderer's answer also carries
// a power state: Off for an empty tile, Keep in the rows with no next tile, and On in the others.
struct Case {
    const char* name;
    std::optional<TileType> prev;  // none = no previous tile
    TileType type;
    TileSteering steering;
    std::optional<TileType> next;
    int widthLevel;
    TileMeshChoice entity;
    RendererMeshChoice renderer;
    Sprite sprite;
};

constexpr auto N = TileType::Normal;
constexpr auto E = TileType::Empty;
constexpr auto None = TileSteering::None;
constexpr auto L = TileSteering::Left;
constexpr auto R = TileSteering::Right;

// A gap outranks a turn: a right turn after a gap is JumpEnd in all three columns. In "last turn"
// the missing next tile counts as a gap for the sprite alone, so the sprite is JumpStart while the
// entity mesh stays LeftTurn.
const Case Cases[] = {
    {"plain", N, N, None, N, 0, {Kind::Normal}, {Power::On, {Kind::Normal}}, Sprite::Normal},
    {"before a gap", N, N, None, E, 0, {Kind::JumpStart}, {Power::On, {Kind::JumpStart}}, Sprite::JumpStart},
    {"after a gap", E, N, None, N, 0, {Kind::JumpEnd}, {Power::On, {Kind::JumpEnd}}, Sprite::JumpEnd},
    {"between gaps",
     E,
     N,
     None,
     E,
     0,
     {Kind::JumpSingle},
     {Power::On, {Kind::JumpSingle}},
     Sprite::JumpSingle},
    {"left turn", N, N, L, N, 0, {Kind::LeftTurn}, {Power::On, {Kind::LeftTurn}}, Sprite::Left},
    {"right turn", N, N, R, N, 0, {Kind::RightTurn}, {Power::On, {Kind::RightTurn}}, Sprite::Right},
    {"turn before a gap",
     N,
     N,
     L,
     E,
     0,
     {Kind::JumpStart},
     {Power::On, {Kind::JumpStart}},
     Sprite::JumpStart},
    {"turn after a gap", E, N, R, N, 0, {Kind::JumpEnd}, {Power::On, {Kind::JumpEnd}}, Sprite::JumpEnd},
    {"narrow",
     N,
     TileType::Narrow,
     None,
     N,
     2,
     {Kind::Narrow, 2},
     {Power::On, {Kind::Narrow, 2}},
     Sprite::Normal},
    // A width level past the four narrow meshes must not index outside them.
    {"narrow, bad level",
     N,
     TileType::Narrow,
     None,
     N,
     7,
     {Kind::Narrow, 3},
     {Power::On, {Kind::Narrow, 3}},
     Sprite::Normal},
    {"start",
     std::nullopt,
     TileType::Start,
     None,
     N,
     0,
     {Kind::Start},
     {Power::On, {Kind::Normal}},
     Sprite::Start},
    {"end", N, TileType::End, None, N, 0, {Kind::Normal}, {Power::On, {Kind::Normal}}, Sprite::End},
    {"end next to a gap",
     N,
     TileType::End,
     None,
     E,
     0,
     {Kind::Normal},
     {Power::On, {Kind::JumpStart}},
     Sprite::End},
    {"empty", N, E, None, N, 0, {Kind::Normal}, {Power::Off, {}}, Sprite::None},
    // Missing neighbours: not empty for the meshes, empty for the sprites.
    {"first, gap next",
     std::nullopt,
     N,
     None,
     E,
     0,
     {Kind::JumpStart},
     {Power::On, {Kind::JumpStart}},
     Sprite::JumpSingle},
    {"first", std::nullopt, N, None, N, 0, {Kind::Normal}, {Power::On, {Kind::Normal}}, Sprite::JumpEnd},
    {"last, gap before",
     E,
     N,
     None,
     std::nullopt,
     0,
     {Kind::JumpEnd},
     {Power::Keep, {Kind::Normal}},
     Sprite::JumpSingle},
    {"last turn",
     N,
     N,
     L,
     std::nullopt,
     0,
     {Kind::LeftTurn},
     {Power::Keep, {Kind::Normal}},
     Sprite::JumpStart},
};

// GoogleTest finds this function by the argument's type and prints the row's name in a failure, in
// place of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class TileMeshChoiceTable : public ::testing::TestWithParam<Case> {};

TEST_P(TileMeshChoiceTable, EachPresenterPicksItsShape) {
    const Case& c = GetParam();
    // The tile is linked to its neighbours by pointer, so all three live side by side until the
    // last check. Where a row has no neighbour, the link is left unset.
    Tile prev, tile, next;
    tile.Type = c.type;
    tile.Steering = c.steering;
    tile.WidthLevel = c.widthLevel;
    if (c.prev) {
        prev.Type = *c.prev;
        tile.SetPrev(&prev);
    }
    if (c.next) {
        next.Type = *c.next;
        tile.SetNext(&next);
    }
    EXPECT_EQ(ChooseEntityMesh(tile), c.entity);
    EXPECT_EQ(ChooseRendererMesh(tile), c.renderer);
    EXPECT_EQ(ChooseSprite(&tile), c.sprite);
}

// Test names may hold only letters, digits and underscores, so other characters are replaced:
// "narrow, bad level" becomes narrow__bad_level. Row names must remain distinct after this, as
// duplicate test names are rejected.
INSTANTIATE_TEST_SUITE_P(Tiles, TileMeshChoiceTable, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string name = param.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// A null tile is a valid argument for the sprite chooser and differs from an empty tile, which
// gets no sprite.
TEST(TileSpriteChoice, NoTileShowsTheNormalSprite) {
    EXPECT_EQ(ChooseSprite(nullptr), Sprite::Normal);
}

}  // namespace
}  // namespace brindle
