#pragma once

#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "state/level.h"
#include "tests/engine/prefs/temp_store.h"
#include "track/tap_queue.h"
#include "track/tile_manager.h"

namespace brindle::testing {

// The session's registers and the context's frame loop start clean for every test, on level 0, with the
// preference store in a temporary directory.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static void Clean() {
        TapQueue::Clear();
        TileManager::Clear();
        Level::SetCurrentLevel(0);
        core::MainLoop().Reset();
    }

    static Tile& PlaceTile(int id, TileType type, glm::vec2 position, glm::vec2 direction, float scale = 1.0f,
                           int widthLevel = 0) {
        Tile& tile = TileManager::Get(id, type, position, direction);
        tile.Scale = scale;
        tile.WidthLevel = widthLevel;
        return tile;
    }

    prefs::testing::TempStore _store;
};

}  // namespace brindle::testing
