/*
 * Checks the swelling of a tapped tile by comparing the scale its entity is drawn at with the
 * tile's resting scale. The fixture builds a small scene by hand: the data dictionary first, then
 * two objects that each carry a tile object, a mesh entity generator and a cue. Tests tap through
 * the shared TapQueue and step the frames themselves, so time moves by exactly what Frame is
 * given. The queue, the dictionary, the default entity world and the current level are static
 * state, so the fixture sets or clears them before each test.
 */
#include "presentation/tiles/tile_tap_cue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/entities/components.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "presentation/tiles/tile_data_dictionary.h"
#include "presentation/tiles/tile_mesh_entity_generator.h"
#include "state/level.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/presentation/stand_in_runner.h"
#include "track/tap_controller.h"
#include "track/tap_queue.h"
#include "world/tile_object.h"

namespace brindle {
namespace {

// Two linked tile objects drawn as entities, each with its cue, on a clock of the test's own.
class TileTapCueTest : public ::testing::Test {
protected:
    TileTapCueTest() {
        TileDataDictionary::Reset();
        entities::World::Default().Clear();
        TapQueue::Clear();
        Level::SetCurrentLevel(1);
        auto& dictionary = scene.CreateObject("TileData").AddComponent<TileDataDictionary>();
        dictionary.renderer = &renderer;
        dictionary.tileMaterial = renderer.CreateMaterial({});
        dictionary.rabbitTileMaterial = renderer.CreateMaterial({});
        // The dictionary gets a frame to start in before the tile objects exist.
        Frame();
        for (int i = 0; i < 2; ++i) {
            scene::GameObject& object = scene.CreateObject("Tile");
            tileObjects[i] = &object.AddComponent<TileObject>();
            generators[i] = &object.AddComponent<TileMeshEntityGenerator>();
            cues[i] = &object.AddComponent<TileTapCue>(loop);
            tiles[i].Id = 1012 + i;
            tiles[i].Scale = 0.8f;
            tileObjects[i]->LinkTile(tiles[i]);
        }
        Frame();
    }
    ~TileTapCueTest() override {
        TapQueue::Clear();
        TileDataDictionary::Reset();
        entities::World::Default().Clear();
    }

    // The clock moves first so that this frame's updates see the new time; the scene passes then
    // run in the order start, update, late update.
    void Frame(float seconds = 1.0f / 60.0f) {
        loop.GetClock().Advance(seconds);
        manager.BeginFrame();
        manager.RunStart();
        manager.RunUpdate();
        manager.RunLateUpdate();
        manager.EndFrame();
    }

    void TapFor(int tileId) {
        TapQueue::Enqueue(TapQueue::LeftTap(tileId));
        controller.Tap();
    }

    // How much wider than at rest tile `i` is drawn.
    float Drawn(int i) const {
        // The result is a ratio less one: a tile drawn at 1.05 times its flat width gives 0.05,
        // and one at rest gives 0.
        const auto* scale =
            entities::World::Default().Get<entities::NonUniformScale>(generators[i]->CurrentEntity());
        return scale->value.x / TileMeshEntityGenerator::FlatScale(tiles[i]).x - 1.0f;
    }

    // Members are built in this order and destroyed in reverse, so the store outlives the rest;
    // scene needs manager before it, and controller needs player.
    prefs::testing::TempStore store;  // the level is stored: never in the player's data
    Tile tiles[2];
    render::NullRenderer renderer;
    core::FrameLoop loop;
    scene::SceneManager manager;
    scene::Scene& scene = manager.CreateScene("GamePlay");
    TileObject* tileObjects[2] = {};
    TileMeshEntityGenerator* generators[2] = {};
    TileTapCue* cues[2] = {};
    testing::StandInRunner player;
    TapController controller{player};
};

TEST(TileTapCueGrowth, SwellsAndSettlesWithinItsTime) {
    EXPECT_EQ(TileTapCue::Growth(0.0f), 0.0f);
    EXPECT_EQ(TileTapCue::Growth(TileTapCue::Seconds), 0.0f);
    EXPECT_EQ(TileTapCue::Growth(-1.0f), 0.0f);
    float peak = 0.0f;
    // Samples 1/30 to 29/30 of the time and leaves out both ends, where the growth is zero.
    for (int i = 1; i < 30; ++i) {
        const float growth = TileTapCue::Growth(TileTapCue::Seconds * static_cast<float>(i) / 30.0f);
        EXPECT_GT(growth, 0.0f);
        peak = std::max(peak, growth);
    }
    EXPECT_NEAR(peak, TileTapCue::PeakGrowth, 0.01f);
}

TEST_F(TileTapCueTest, OnlyTheTappedTileSwellsAndItComesBackToItsSize) {
    TapFor(1013);
    Frame();
    EXPECT_FLOAT_EQ(Drawn(0), 0.0f);
    EXPECT_GT(Drawn(1), 0.02f);
    // The tile itself does not move or grow, only its picture.
    EXPECT_FLOAT_EQ(tiles[1].Scale, 0.8f);
    // Thirty frames of 1/60 s make half a second, which must outlast the cue.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(cues[1]->IsCueing());
    EXPECT_FLOAT_EQ(Drawn(1), 0.0f);
}

TEST_F(TileTapCueTest, APauseHoldsTheCueAndARemovedTileLeavesNoneBehind) {
    TapFor(1012);
    Frame();
    const float held = Drawn(0);
    ASSERT_GT(held, 0.0f);
    loop.GetClock().SetTimeScale(0.0f);
    // Sixty frames go by, but at time scale 0 the cue must not advance.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FLOAT_EQ(Drawn(0), held);
    loop.GetClock().SetTimeScale(1.0f);

    // The object goes back to its pool mid-cue and comes out for another tile: drawn at rest.
    tileObjects[0]->Remove();
    EXPECT_FALSE(cues[0]->IsCueing());
    // With a new scale, a size left over from the old tile would show up as well as a leftover
    // swell.
    tiles[0].Scale = 1.0f;
    tileObjects[0]->LinkTile(tiles[0]);
    Frame();
    EXPECT_FLOAT_EQ(Drawn(0), 0.0f);
}

}  // namespace
}  // namespace brindle
