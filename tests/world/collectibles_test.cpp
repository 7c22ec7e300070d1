/*
 * Tests how stars, rabbit markers and gems are placed on a parsed track, collected, and handed
 * back to their pools. A test lays out a short code with Lay, narrows the tile objects with Pick
 * and passes them to a generator, then finds the placed copies with InUse. Touches arrive either
 * straight through InteractWith or through physics, from a body made by Runner. The results are
 * read from the star event counter, the player, or LevelProgressManager, whose progress is reached
 * through static calls and keyed by level number.
 */
#include "world/collectibles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/player.h"
#include "tests/world/world_test_support.h"
#include "track/map_code_parser.h"
#include "world/interactable.h"
#include "world/item_interactor.h"
#include "world/tile_object.h"

namespace brindle {
namespace {

using testing_support::WorldFixture;

class Collectibles : public WorldFixture {
protected:
    Collectibles() {
        BuildWorld();
        scene::GameObject& root = manager.CreateScene("GamePlay").CreateObject("Generators");
        stars = &root.AddComponent<StarGenerator>();
        rabbits = &root.AddComponent<RabbitGenerator>();
        gems = &root.AddComponent<GemGenerator>();
        collected =
            LevelProgressManager::OnCollectStar().Subscribe([this](const rx::Unit&) { ++starEvents; });
        // Runs one frame with the generators in the scene before a test lays any tile, so frame
        // counts in the tests start after this one.
        Frames(1);
    }

    // Parses `code` as `level` and places a tile object on every tile.
    std::vector<TileObject*> Lay(int level, const std::string& code) {
        // The parser holds the tiles of the last code it parsed, so Stars(), Normals() and
        // Rabbits() have to be read before Lay is called again.
        parser.Parse(level, code);
        std::vector<TileObject*> objects;
        for (Tile* tile : parser.Tiles()) {
            TileObject* object = Pool("Tile").GetObject<TileObject>();
            object->LinkTile(*tile);
            objects.push_back(object);
        }
        return objects;
    }

    // Maps parsed tiles to the objects Lay put on them. An id is level * 1000 plus the tile's
    // order in the track, and `laid` is in that same order, so tile 2013 is found at laid[13].
    // This needs `laid` to be the full result of Lay for the same level, and orders below 1000.
    std::vector<TileObject*> Pick(const std::vector<TileObject*>& laid, std::span<Tile* const> tiles) {
        std::vector<TileObject*> picked;
        for (const Tile* tile : tiles) picked.push_back(laid[static_cast<std::size_t>(tile->Id % 1000)]);
        return picked;
    }

    // A runner with two trigger colliders, as a body with a foot and a head sensor would have.
    scene::GameObject& Runner(glm::vec2 at) {
        scene::GameObject& runner = manager.FindScene("GamePlay")->CreateObject("Runner");
        runner.SetActive(false);  // set up before it wakes, as the scene builder does
        runner.GetTransform().SetPosition({at.x, at.y, 0.0f});
        auto& body = runner.AddComponent<physics::Rigidbody2D>(physics);
        // Without gravity the runner stays at the given position, so it touches just what lies
        // there.
        body.gravityScale = 0.0f;
        // Both triggers sit on the same centre and belong to the same body, so a collectible under
        // the runner is entered twice in one physics step.
        for (float radius : {0.1f, 0.2f}) {
            auto& trigger = runner.AddComponent<physics::CircleCollider2D>(physics);
            trigger.radius = radius;
            trigger.isTrigger = true;
        }
        runner.AddComponent<ItemInteractor>().player = &player;
        runner.SetActive(true);
        return runner;
    }

    MapCodeParser parser;
    Player player;
    StarGenerator* stars = nullptr;
    RabbitGenerator* rabbits = nullptr;
    GemGenerator* gems = nullptr;
    int starEvents = 0;
    rx::Subscription collected;
};

TEST_F(Collectibles, StarsAreNumberedInTrackOrder) {
    std::string code(60, '-');
    // Positions count from 0 in the code, while the start tile takes order 0 in the track.
    // Position 12 therefore becomes order 13, which is tile 2013 on level 2.
    for (int at : {12, 30, 51}) code[static_cast<std::size_t>(at)] = '*';
    const std::vector<TileObject*> laid = Lay(2, code);
    stars->Generate(2, Pick(laid, parser.Stars()));

    const std::vector<StarObject*> placed = InUse<StarObject>("Star");
    ASSERT_EQ(placed.size(), 3u);
    const int tileOrders[] = {13, 31, 52};  // the code's position + 1 for the start tile
    // Nothing here relies on the order in which the pool lists its copies: each star's own Index
    // selects the tile it must stand on. The range asserts come first because Index is then used
    // to read tileOrders.
    for (StarObject* star : placed) {
        SCOPED_TRACE(star->Index);
        EXPECT_EQ(star->Level, 2);
        ASSERT_GE(star->Index, 0);
        ASSERT_LT(star->Index, 3);
        const Tile* tile = TileManager::GetTile(2000 + tileOrders[star->Index]);
        const glm::vec3 at = star->GetTransform().Position();
        EXPECT_EQ(glm::vec2(at.x, at.y), tile->Position);
    }
}

// A star on the tile before a turn or a jump knows it, so its look can keep that tap's marker in view.
TEST_F(Collectibles, StarsKnowWhenTheNextTileExpectsATap) {
    // The characters after the five stars are '<', '^', '-', '>' and '-'. The last star has a turn
    // two tiles ahead, which must not count: only the very next tile matters.
    const std::vector<TileObject*> laid = Lay(3, "--*<---*^ ---*---*>--*-<--");
    stars->Generate(3, Pick(laid, parser.Stars()));
    std::vector<bool> beforeTap(5);
    for (StarObject* star : InUse<StarObject>("Star"))
        beforeTap[static_cast<std::size_t>(star->Index)] = star->BeforeTap;
    EXPECT_EQ(beforeTap, (std::vector<bool>{true, true, false, true, false}));
}

TEST_F(Collectibles, GemObjectiveComesAtOnceOrAfterTheLastBackgroundPiece) {
    struct Case {
        bool async;
        int normals;
        int objectiveFrame;  // frames after Generate until the objective is set
    };
    // In the background the objective takes one frame per piece, and still one frame when there
    // are no pieces. Placed at once, it is there as soon as Generate returns, even for an empty
    // list.
    const Case cases[] = {{false, 5, 0}, {true, 5, 5}, {false, 0, 0}, {true, 0, 1}, {true, 1, 1}};
    int level = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(level);
        const std::vector<TileObject*> laid =
            Lay(level, std::string(static_cast<std::size_t>(c.normals), '-') + "*");
        const std::vector<TileObject*> normals = Pick(laid, parser.Normals());
        ASSERT_EQ(static_cast<int>(normals.size()), c.normals);
        // Gems of earlier cases stay on their tiles, so the count is compared with what was in use
        // before this case.
        const std::size_t before = InUse<GemObject>("Gem").size();
        gems->Generate(level, normals, c.async);
        // One short of every piece never completes the stage; all of them does once the objective is set.
        for (int i = 0; i + 1 < c.normals; ++i) LevelProgressManager::CollectGem(level);
        // The objective can't be read directly, so each frame probes for it by collecting the last
        // piece. With five pieces in the background, the fifth collection leaves the stage
        // incomplete in frames 0 to 4 and completes it in frame 5. After a probe the progress is
        // cleared and taken back to one short, ready for the next frame.
        for (int frame = 0;; ++frame) {
            const bool set = frame >= c.objectiveFrame;
            if (c.normals > 0) {
                EXPECT_FALSE(LevelProgressManager::CollectedEveryGems(level)) << frame;
                LevelProgressManager::CollectGem(level);
                EXPECT_EQ(LevelProgressManager::CollectedEveryGems(level), set) << frame;
                LevelProgressManager::Clear();
                for (int i = 0; i + 1 < c.normals; ++i) LevelProgressManager::CollectGem(level);
            } else {
                // With no pieces there is nothing to collect. An objective of zero counts as
                // complete, while a stage with no objective yet does not.
                EXPECT_EQ(LevelProgressManager::CollectedEveryGems(level), set) << frame;
            }
            if (set) break;
            Frames(1);
        }
        EXPECT_EQ(InUse<GemObject>("Gem").size(), before + static_cast<std::size_t>(c.normals));
        EXPECT_EQ(gems->PendingCount(), 0u);
        LevelProgressManager::Clear();
        ++level;
    }
}

TEST_F(Collectibles, DisablingTheGemGeneratorStopsABackgroundPlacement) {
    const std::vector<TileObject*> laid = Lay(40, "------");
    gems->Generate(40, Pick(laid, parser.Normals()), true);
    Frames(2);
    gems->SetEnabled(false);
    Frames(10);
    // One piece is placed by Generate itself and one in each of the two frames, which makes three
    // of six. The ten frames after disabling would have been enough for the rest.
    EXPECT_EQ(InUse<GemObject>("Gem").size(), 3u);
    EXPECT_FALSE(LevelProgressManager::CollectedEveryGems(40));
    for (int i = 0; i < 6; ++i) LevelProgressManager::CollectGem(40);
    EXPECT_FALSE(LevelProgressManager::CollectedEveryGems(40));  // no objective was set
}

TEST_F(Collectibles, StarTouchedTwiceInOneFrameIsCollectedOnce) {
    const std::vector<TileObject*> laid = Lay(5, "--*--*--*");
    stars->Generate(5, Pick(laid, parser.Stars()));
    Frames(1);  // colliders move to their tiles
    const Tile* first = parser.Stars()[0];
    // The copy is kept by pointer because InUse no longer lists it once it has been collected.
    StarObject* star = InUse<StarObject>("Star")[0];
    ASSERT_EQ(star->Index, 0);
    Runner(first->Position);
    Frames(1);  // both runner triggers start touching in the same step
    EXPECT_EQ(starEvents, 1);
    EXPECT_TRUE(LevelProgressManager::GetRealtimeProgress(5)->Slots()[0].Value());
    EXPECT_FALSE(LevelProgressManager::GetRealtimeProgress(5)->Slots()[1].Value());
    EXPECT_FALSE(star->Object().ActiveSelf());
    // The collected star went back to its pool, leaving the other two of the three.
    EXPECT_EQ(InUse<StarObject>("Star").size(), 2u);
    // A direct second touch on the returned copy reaches nobody either.
    star->interactable->InteractWith(player);
    EXPECT_EQ(starEvents, 1);
}

TEST_F(Collectibles, CollectiblesLeaveWithTheirTileAndComeBackClean) {
    const std::vector<TileObject*> laid = Lay(6, "*-w");
    stars->Generate(6, Pick(laid, parser.Stars()));
    gems->Generate(6, Pick(laid, parser.Normals()), false);
    rabbits->Generate(Pick(laid, parser.Rabbits()));
    // Removing the tiles is all it takes: each collectible returns to its pool with the tile it
    // stands on, without a frame passing.
    TileManager::Clear();
    EXPECT_TRUE(InUse<StarObject>("Star").empty());
    EXPECT_TRUE(InUse<GemObject>("Gem").empty());
    EXPECT_TRUE(InUse<RabbitTile>("Rabbit").empty());

    // The same copy, reused on another stage, collects exactly once for its new stage and index.
    const std::vector<TileObject*> again = Lay(7, "-*");
    stars->Generate(7, Pick(again, parser.Stars()));
    StarObject* star = InUse<StarObject>("Star")[0];
    // A link left over from stage 6 would show up here as a second event or as a filled slot on
    // stage 6.
    star->interactable->InteractWith(player);
    EXPECT_EQ(starEvents, 1);
    EXPECT_FALSE(LevelProgressManager::GetRealtimeProgress(6)->Slots()[0].Value());
    EXPECT_TRUE(LevelProgressManager::GetRealtimeProgress(7)->Slots()[0].Value());
}

TEST_F(Collectibles, RabbitMarkerSwitchesRabbitModeOnEveryTouch) {
    const std::vector<TileObject*> laid = Lay(8, "-w-");
    rabbits->Generate(Pick(laid, parser.Rabbits()));
    RabbitTile* rabbit = InUse<RabbitTile>("Rabbit")[0];
    int turtleRabbit = 0;
    // Declared after the counter its callback refers to, so it is destroyed before the counter is.
    rx::Subscription watch = Player::OnTurtleRabbit.Subscribe([&] { ++turtleRabbit; });

    rabbit->interactable->InteractWith(player);
    EXPECT_TRUE(player.IsRabbit().Value());
    rabbit->interactable->InteractWith(player);  // already a rabbit, not a turtle: nothing new
    EXPECT_EQ(turtleRabbit, 0);

    player.SetAsTurtle();
    rabbit->interactable->InteractWith(player);
    rabbit->interactable->InteractWith(player);
    // Both touches raise the event, so becoming a rabbit once does not use up the turtle state set
    // above.
    EXPECT_EQ(turtleRabbit, 2);
    EXPECT_TRUE(rabbit->Object().ActiveSelf());  // never consumed
}

TEST_F(Collectibles, RunnerTouchingARabbitMarkerThroughPhysicsBecomesARabbit) {
    const std::vector<TileObject*> laid = Lay(9, "-w-");
    rabbits->Generate(Pick(laid, parser.Rabbits()));
    // The marker's collider has to reach its tile before the runner appears on it; the frame after
    // that delivers the touch.
    Frames(1);
    Runner(parser.Rabbits()[0]->Position);
    Frames(1);
    EXPECT_TRUE(player.IsRabbit().Value());
}

}  // namespace
}  // namespace brindle
