/*
 * Exercises the tile registry through its static interface: Get lays a tile under an id, GetTile
 * looks it up, and Remove or Clear fires its remove event and hands it to a pool that later Get
 * calls draw from. The registry and pool outlive a single test, so pool checks compare counts
 * taken before and after a step instead of fixed totals.
 */
#include "track/tile_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "track/tile_id_decoder.h"

namespace brindle {
namespace {

// The registry is the session's: every test starts and ends with it empty.
class TileManagerTest : public ::testing::Test {
protected:
    void SetUp() override { TileManager::Clear(); }
    // Listeners go before the registry is cleared: Clear fires remove events, and some listeners
    // refer to locals of a test body that has already returned.
    void TearDown() override {
        _subscriptions.clear();
        TileManager::Clear();
        core::SetLogSink({});
    }

    Tile& Lay(int id) { return TileManager::Get(id, TileType::Normal, {0.0f, float(id)}, {0.0f, 1.0f}); }

    // Counts the OnRemove events of a tile.
    void Watch(Tile& tile) {
        // Counts are keyed by the tile's address, so they stay with the object even when it is
        // pooled and laid again under another id.
        _subscriptions.push_back(tile.OnRemove().Subscribe([this, &tile](rx::Unit) { ++_removed[&tile]; }));
    }

    std::vector<rx::Subscription> _subscriptions;
    std::map<const Tile*, int> _removed;
};

TEST_F(TileManagerTest, GetRegistersATileWithTheGivenFields) {
    Tile& tile = TileManager::Get(5021, TileType::Narrow, {1.5f, -2.0f}, {-1.0f, 0.0f});
    EXPECT_EQ(tile.Id, 5021);
    EXPECT_EQ(tile.Type, TileType::Narrow);
    EXPECT_EQ(tile.Position, glm::vec2(1.5f, -2.0f));
    EXPECT_EQ(tile.Direction, glm::vec2(-1.0f, 0.0f));
    EXPECT_EQ(TileManager::GetTile(5021), &tile);
    EXPECT_EQ(TileManager::GetTile(5022), nullptr);
    EXPECT_EQ(TileManager::Count(), 1u);
}

TEST_F(TileManagerTest, RemoveFiresWhileRegisteredThenPoolsTheTileOnce) {
    Tile& tile = Lay(3000);
    bool registeredDuringEvent = false;
    _subscriptions.push_back(tile.OnRemove().Subscribe(
        [&](rx::Unit) { registeredDuringEvent = TileManager::GetTile(3000) == &tile; }));
    Watch(tile);
    const std::size_t pooled = TileManager::Pool().Count();

    TileManager::Remove(3000);
    // The id is free by now, so this second call must neither fire the event nor pool the tile
    // again.
    TileManager::Remove(3000);
    EXPECT_TRUE(registeredDuringEvent);
    EXPECT_EQ(_removed[&tile], 1);
    EXPECT_EQ(TileManager::GetTile(3000), nullptr);
    EXPECT_EQ(TileManager::Pool().Count(), pooled + 1);
    EXPECT_TRUE(TileManager::Pool().IsWaiting(tile));
}

TEST_F(TileManagerTest, RemovingAnUnregisteredTileStillFiresAndPoolsItOnce) {
    Tile& tile = Lay(4000);
    TileManager::Remove(4000);
    // Watching starts after the first removal, so the expected count of 1 comes from the removal
    // by reference alone.
    Watch(tile);
    const std::size_t pooled = TileManager::Pool().Count();

    TileManager::Remove(tile);
    EXPECT_EQ(_removed[&tile], 1);
    EXPECT_EQ(TileManager::Pool().Count(), pooled);  // already waiting: not queued a second time
}

TEST_F(TileManagerTest, RemovingAStaleTileLeavesTheTileThatNowHoldsItsId) {
    Tile& first = Lay(6000);
    // Take every waiting tile out, so the next Get cannot hand `first` back.
    TileManager::Remove(6000);
    std::vector<Tile*> drained;
    // Ids count up from 900001, well clear of 6000, and the loop ends once no tile is waiting.
    for (int i = 1; TileManager::Pool().Count() > 0; ++i) drained.push_back(&Lay(900000 + i));
    Tile& second = Lay(6000);
    ASSERT_NE(&first, &second);

    TileManager::Remove(first);
    EXPECT_EQ(TileManager::GetTile(6000), &second);
}

TEST_F(TileManagerTest, ClearRemovesEveryTileOnceInIdOrder) {
    std::vector<int> order;
    std::vector<Tile*> tiles;
    // Laid out of id order, so the expected order cannot come from insertion order.
    for (int id : {7002, 7000, 8001, 7001}) {
        Tile& tile = Lay(id);
        tiles.push_back(&tile);
        Watch(tile);
        _subscriptions.push_back(
            tile.OnRemove().Subscribe([&order, &tile](rx::Unit) { order.push_back(tile.Id); }));
    }
    // A listener that takes a neighbour with it must not make Clear fire anything twice.
    _subscriptions.push_back(tiles[1]->OnRemove().Subscribe([](rx::Unit) { TileManager::Remove(7001); }));

    // 7000 fires first and its listener removes 7001 on the spot; Clear must then go on to 7002
    // and 8001 without firing 7001 again.
    TileManager::Clear();
    EXPECT_EQ(TileManager::Count(), 0u);
    EXPECT_EQ(order, (std::vector<int>{7000, 7001, 7002, 8001}));
    for (Tile* tile : tiles) EXPECT_EQ(_removed[tile], 1) << tile->Id;
}

TEST_F(TileManagerTest, ATakenIdIsFreedBeforeItIsRegisteredAgain) {
    std::vector<std::string> errors;
    core::SetLogSink([&](core::LogLevel level, std::string_view line) {
        if (level == core::LogLevel::Error) errors.emplace_back(line);
    });
    Tile& old = Lay(2000);
    Watch(old);
    // Laying a taken id removes the old holder, event included, and logs one error naming the id;
    // the count stays at 1.
    Tile& fresh = Lay(2000);
    EXPECT_EQ(_removed[&old], 1);
    EXPECT_EQ(TileManager::GetTile(2000), &fresh);
    EXPECT_EQ(TileManager::Count(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("2000"), std::string::npos);
}

TEST_F(TileManagerTest, LayingALevelAgainReusesItsTiles) {
    const int start = TileIDDecoder::LevelToId(12);
    for (int order = 0; order < 50; ++order) Lay(start + order);
    // Read after the first laying, so an unchanged figure later means all 50 tiles of the second
    // laying came from the pool.
    const std::size_t created = TileManager::Pool().Created();
    TileManager::Clear();
    for (int order = 0; order < 50; ++order) Lay(start + order);
    EXPECT_EQ(TileManager::Pool().Created(), created);
    EXPECT_EQ(TileManager::GetTile(start + 49)->Id, start + 49);
}

}  // namespace
}  // namespace brindle
