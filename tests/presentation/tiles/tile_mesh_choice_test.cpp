/*
 * Checks ChooseEntityMesh against a table in which each row describes a tile, its optional
 * neighbours and the mesh it must get. The test builds the row's tiles, links those neighbours
 * that exist and compares the whole choice, kind and narrow level together.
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

// One row of the table. `name` also becomes part of the test's name, so names must stay different
// after everything but letters and digits has turned into underscores.
struct Case {
    const char* name;
    std::optional<TileType> prev;  // none = no previous tile
    TileType type;
    TileSteering steering;
    std::optional<TileType> next;
    int widthLevel;
    TileMeshChoice entity;
};

constexpr auto N = TileType::Normal;
constexpr auto E = TileType::Empty;
constexpr auto None = TileSteering::None;
constexpr auto L = TileSteering::Left;
constexpr auto R = TileSteering::Right;

// The rows also fix which rule wins. A gap beside a normal tile beats its turn, so a left turn
// before a gap gives JumpStart and not LeftTurn, while an end tile keeps the Normal mesh even next
// to a gap.
const Case Cases[] = {
    {"plain", N, N, None, N, 0, {Kind::Normal}},
    {"before a gap", N, N, None, E, 0, {Kind::JumpStart}},
    {"after a gap", E, N, None, N, 0, {Kind::JumpEnd}},
    {"between gaps", E, N, None, E, 0, {Kind::JumpSingle}},
    {"left turn", N, N, L, N, 0, {Kind::LeftTurn}},
    {"right turn", N, N, R, N, 0, {Kind::RightTurn}},
    {"turn before a gap", N, N, L, E, 0, {Kind::JumpStart}},
    {"turn after a gap", E, N, R, N, 0, {Kind::JumpEnd}},
    {"narrow", N, TileType::Narrow, None, N, 2, {Kind::Narrow, 2}},
    // A width level past the four narrow meshes must not index outside them.
    {"narrow, bad level", N, TileType::Narrow, None, N, 7, {Kind::Narrow, 3}},
    {"start", std::nullopt, TileType::Start, None, N, 0, {Kind::Start}},
    {"end", N, TileType::End, None, N, 0, {Kind::Normal}},
    {"end next to a gap", N, TileType::End, None, E, 0, {Kind::Normal}},
    {"empty", N, E, None, N, 0, {Kind::Normal}},
    // A missing neighbour is not empty.
    {"first, gap next", std::nullopt, N, None, E, 0, {Kind::JumpStart}},
    {"first", std::nullopt, N, None, N, 0, {Kind::Normal}},
    {"last, gap before", E, N, None, std::nullopt, 0, {Kind::JumpEnd}},
    {"last turn", N, N, L, std::nullopt, 0, {Kind::LeftTurn}},
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class TileMeshChoiceTable : public ::testing::TestWithParam<Case> {};

TEST_P(TileMeshChoiceTable, TheEntityPresenterPicksTheShape) {
    const Case& c = GetParam();
    // The links take the neighbours' addresses, so all three tiles live until the end of the test.
    // With std::nullopt no link is made, which is a different case from a neighbour of type Empty.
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
}

INSTANTIATE_TEST_SUITE_P(Tiles, TileMeshChoiceTable, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             // GoogleTest accepts only letters, digits and underscores here:
                             // "narrow, bad level" becomes "narrow__bad_level".
                             std::string name = param.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace brindle
