/*
 * Checks the entities that a tile object gets when a tile is linked to it: a body with mesh,
 * material and placement, and a mark on special tiles while the high-contrast track is on. A test
 * adds a TileMeshEntityGenerator to the object, fills in a Tile, calls LinkTile and reads the
 * result from the default entity world. Removing the tile or destroying the object must take the
 * entities away again. That world and the mesh dictionary are shared by the process, so the
 * fixture empties both before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/entities/components.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "presentation/tiles/tile_data_dictionary.h"
#include "presentation/tiles/tile_mesh_entity_generator.h"
#include "state/contrast_setting.h"
#include "tests/engine/prefs/temp_store.h"
#include "world/tile_object.h"

namespace brindle {
namespace {

// A tile object in a scene of its own, with the shared mesh set built into a null renderer.
class TilePresenters : public ::testing::Test {
protected:
    TilePresenters() {
        TileDataDictionary::Reset();
        entities::World::Default().Clear();
        scene::GameObject& builder = scene.CreateObject("TileData");
        auto& dictionary = builder.AddComponent<TileDataDictionary>();
        dictionary.renderer = &renderer;
        dictionary.tileMaterial = renderer.CreateMaterial({});
        dictionary.rabbitTileMaterial = renderer.CreateMaterial({});
        dictionary.markMaterial = renderer.CreateMaterial({});
        dictionary.rabbitMarkMaterial = renderer.CreateMaterial({});
        // The dictionary builds its meshes during this frame, so its renderer and materials must
        // be set before it. Tiles linked afterwards find the whole set ready.
        Frame();
        tileObject = &object.AddComponent<TileObject>();
    }
    ~TilePresenters() override {
        TileDataDictionary::Reset();
        entities::World::Default().Clear();
    }

    // Runs one whole frame by hand, as this fixture attaches the manager to no frame loop. Start
    // comes before update, so a new component is started before its first update.
    void Frame() {
        manager.BeginFrame();
        manager.RunStart();
        manager.RunUpdate();
        manager.RunLateUpdate();
        manager.EndFrame();
    }

    // `first` with a following tile of type `type`.
    void Follow(Tile& first, Tile& following, TileType type) {
        following.Type = type;
        first.SetNext(&following);
    }

    // What the components point at outlives the scene, as the registry's tiles outlive a run.
    prefs::testing::TempStore store;
    Tile tile, next, gap;
    render::NullRenderer renderer;
    // The order of these members matters: the scene is created by the manager and the object by
    // the scene, in their initializers.
    scene::SceneManager manager;
    scene::Scene& scene = manager.CreateScene("GamePlay");
    scene::GameObject& object = scene.CreateObject("Tile");
    TileObject* tileObject = nullptr;
};

TEST_F(TilePresenters, TheDictionaryBuildsOnItsFirstFrameAndRemovesItself) {
    EXPECT_TRUE(TileDataDictionary::JumpSingleTileMesh().handle.IsValid());
    // The builder object is gone, yet its meshes can still be reached, because they are read
    // through static functions.
    EXPECT_EQ(manager.Find("TileData"), nullptr);
}

TEST_F(TilePresenters, EntityIsPlacedOnceWithTheMaterialOfTheLinkMoment) {
    auto& generator = object.AddComponent<TileMeshEntityGenerator>();
    entities::World& world = entities::World::Default();
    tile.Position = {2.0f, 3.0f};
    tile.Direction = {-1.0f, 0.0f};
    tile.Scale = 0.8f;
    tile.IsRabbit = true;
    // The empty tile that follows makes this a JumpStart. The rabbit flag has no part in the shape
    // and shows only in the material.
    Follow(tile, next, TileType::Empty);
    tileObject->LinkTile(tile);

    const entities::Entity entity = generator.CurrentEntity();
    ASSERT_TRUE(world.IsAlive(entity));
    const entities::RenderMesh* look = world.Get<entities::RenderMesh>(entity);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->mesh, TileDataDictionary::JumpStartTileMesh().handle);
    EXPECT_EQ(look->material, TileDataDictionary::RabbitTileMaterial());
    // x and y are the tile's position. The z of 0.05 is half the depth of 0.1 checked below, and
    // neither depends on the tile's scale.
    EXPECT_EQ(world.Get<entities::Translation>(entity)->value, glm::vec3(2.0f, 3.0f, 0.05f));
    const glm::vec3 scale = world.Get<entities::NonUniformScale>(entity)->value;
    // The tile's scale of 0.8 is reduced by a factor of 0.95 to 0.76 in the plane, while z keeps
    // its fixed depth.
    EXPECT_NEAR(scale.x, 0.76f, 1e-6f);
    EXPECT_NEAR(scale.y, 0.76f, 1e-6f);
    EXPECT_NEAR(scale.z, 0.1f, 1e-6f);
    const glm::quat rotation = world.Get<entities::Rotation>(entity)->value;
    // The tile's direction is where the entity's local y axis must point, so (0, 1, 0) has to turn
    // into (-1, 0, 0).
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(up.x, -1.0f, 1e-5f);
    EXPECT_NEAR(world.Get<entities::RenderBounds>(entity)->extents.x,
                TileDataDictionary::JumpStartTileMesh().bounds.extents.x, 1e-6f);
    EXPECT_TRUE(world.Has<entities::LocalToWorld>(entity));

    // The entity does not follow the object afterwards.
    object.GetTransform().SetPosition({9.0f, 9.0f, 0.0f});
    EXPECT_EQ(world.Get<entities::Translation>(entity)->value, glm::vec3(2.0f, 3.0f, 0.05f));

    tileObject->Remove();
    EXPECT_FALSE(world.IsAlive(entity));
    // The count covers the whole world, so an entity that the generator no longer knows about
    // would be noticed as well.
    EXPECT_EQ(world.AliveCount(), 0u);
}

TEST_F(TilePresenters, RabbitAfterTheLinkKeepsTheTileMaterialAndEmptyTilesGetNoEntity) {
    auto& generator = object.AddComponent<TileMeshEntityGenerator>();
    entities::World& world = entities::World::Default();
    tile.Scale = 1.0f;
    tileObject->LinkTile(tile);
    // The flag changes only after the link. The material was chosen at the link, so the entity
    // must keep the plain one.
    tile.IsRabbit = true;
    ASSERT_TRUE(world.IsAlive(generator.CurrentEntity()));
    EXPECT_EQ(world.Get<entities::RenderMesh>(generator.CurrentEntity())->material,
              TileDataDictionary::TileMaterial());
    tileObject->Remove();

    gap.Type = TileType::Empty;
    tileObject->LinkTile(gap);
    // For an empty tile no entity is made at all, so the handle itself is invalid, not merely one
    // whose entity has died.
    EXPECT_FALSE(generator.CurrentEntity().IsValid());
    EXPECT_EQ(world.AliveCount(), 0u);
}

// With the high-contrast track on, a rabbit, narrow or end tile carries its mark (the rabbit tile's in
// the colour for marks on rabbit tiles), placed as the tile is and gone with it; other tiles, and
// every tile with the setting off, carry none.
TEST_F(TilePresenters, TheHighContrastTrackMarksTheSpecialTilesAndOnlyThem) {
    auto& generator = object.AddComponent<TileMeshEntityGenerator>();
    entities::World& world = entities::World::Default();
    struct Case {
        const char* what;
        TileType type;
        bool rabbit;
        bool high;
        TileMarkKind mark;
    };
    const Case cases[] = {
        {"rabbit", TileType::Normal, true, true, TileMarkKind::Rabbit},
        {"narrow", TileType::Narrow, false, true, TileMarkKind::Narrow},
        {"end", TileType::End, false, true, TileMarkKind::End},
        {"plain", TileType::Normal, false, true, TileMarkKind::None},
        {"start", TileType::Start, false, true, TileMarkKind::None},
        {"rabbit, setting off", TileType::Normal, true, false, TileMarkKind::None},
        {"end, setting off", TileType::End, false, false, TileMarkKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting and the tile's fields are all written before LinkTile, so that the link
        // already sees the row's values.
        ContrastSetting::SetHigh(c.high);
        tile.Type = c.type;
        tile.IsRabbit = c.rabbit;
        // Only the narrow row needs a width level; the others go back to 0, since the same Tile
        // serves every row.
        tile.WidthLevel = c.type == TileType::Narrow ? 2 : 0;
        tile.Scale = 0.8f;
        tile.Position = {1.0f, 2.0f};
        tileObject->LinkTile(tile);
        const entities::Entity mark = generator.CurrentMark();
        if (c.mark == TileMarkKind::None) {
            EXPECT_FALSE(mark.IsValid());
            // The one entity left is the tile's body.
            EXPECT_EQ(world.AliveCount(), 1u);
        } else {
            ASSERT_TRUE(world.IsAlive(mark));
            const entities::RenderMesh* look = world.Get<entities::RenderMesh>(mark);
            EXPECT_EQ(look->mesh, TileDataDictionary::MarkMesh(c.mark).handle);
            EXPECT_EQ(look->material, c.rabbit ? TileDataDictionary::RabbitMarkMaterial()
                                               : TileDataDictionary::MarkMaterial());
            const entities::Entity body = generator.CurrentEntity();
            // Body and mark share position and scale exactly. What brings the mark in front of the
            // tile is part of its mesh, not of its placement.
            EXPECT_EQ(world.Get<entities::Translation>(mark)->value,
                      world.Get<entities::Translation>(body)->value);
            EXPECT_EQ(world.Get<entities::NonUniformScale>(mark)->value,
                      world.Get<entities::NonUniformScale>(body)->value);
        }
        // Both entities must go with the tile, and the object is then free for the next row's
        // link.
        tileObject->Remove();
        EXPECT_EQ(world.AliveCount(), 0u);
    }
}

TEST_F(TilePresenters, DestroyingTheObjectTakesItsEntityWithIt) {
    object.AddComponent<TileMeshEntityGenerator>();
    tile.Scale = 1.0f;
    tileObject->LinkTile(tile);
    ASSERT_EQ(entities::World::Default().AliveCount(), 1u);
    tileObject->OnTileRemoved();  // keep the object's streams alive past this point
    object.Destroy();
    // The count is taken only after a whole frame has followed Destroy(), so the entity has until
    // the end of that frame to disappear.
    Frame();
    EXPECT_EQ(entities::World::Default().AliveCount(), 0u);
}

}  // namespace
}  // namespace brindle
