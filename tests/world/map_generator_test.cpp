/*
 * Tests how a run's track is generated, from stage codes to pooled tiles, tap markers,
 * collectibles and gates. StartRun wires a MapGenerator to its helpers and runs one frame, which
 * places the current stage whole and parses the next. Later frames place that next stage piece by
 * piece: tiles first, then tap markers, then stars and rabbits along with the last of these, and
 * gems after that. Level::SetCurrentLevel sets off the following build, and removing a tile sends
 * back what stands on it. The last tests check tile objects on their own and the contact areas
 * between tiles.
 */
#include "world/map_generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "generation/level_gimmick.h"
#include "generation/map_code_factory.h"
#include "presentation/world/gate_portal.h"
#include "tests/world/world_test_support.h"
#include "world/collectibles.h"
#include "world/gate.h"
#include "world/start_tile_manager.h"
#include "world/tap_object.h"
#include "world/tile_object.h"

namespace brindle {
namespace {

using testing_support::WorldFixture;

struct StageCounts {
    int tiles = 0;
    int taps = 0;
    int normals = 0;
};

// Works out the expected counts from the code text alone, without the parser. Every character
// takes a tile, blanks included, and the start and end tiles come on top. The twelve characters of
// TaplessCode give 14 tiles, no taps and 8 normal tiles.
StageCounts CountsOf(const std::string& code) {
    StageCounts c;
    c.tiles = static_cast<int>(code.size()) + 2;  // start and end tile
    for (char ch : code) {
        if (ch == '<' || ch == '>' || ch == '^') ++c.taps;
        if (ch == '-') ++c.normals;
    }
    return c;
}

// Ignores the level, so every stage gets the same layout with three stars, one rabbit marker and
// no turn or jump. The string is static because the caller receives a reference to it.
const std::string& TaplessCode(int) {
    static const std::string code = "--*--*-w-*--";
    return code;
}

// A game-play scene as the run builds it: the generator and the parts it drives.
class MapGeneration : public WorldFixture {
protected:
    // Builds the world itself, so a test calls this once, before anything that needs a scene. A
    // null `source` leaves the stage codes to MapCodeFactory, which the tests read for their
    // expected counts.
    void StartRun(int level, MapGenerator::CodeSource source = nullptr) {
        BuildWorld();
        // The level has to be set before the root wakes, because the first stage built is the
        // current one.
        Level::SetCurrentLevel(level);
        scene::Scene& play = manager.CreateScene("GamePlay");
        scene::GameObject& root = play.CreateObject("Track");
        // Keeps the components from waking while they are still being linked. The generator needs
        // its helpers and code source in place before SetActive(true) below.
        root.SetActive(false);
        auto& starGenerator = root.AddComponent<StarGenerator>();
        auto& rabbitGenerator = root.AddComponent<RabbitGenerator>();
        gems = &root.AddComponent<GemGenerator>();
        starts = &root.AddComponent<StartTileManager>();
        starts->gateTemplate = MakeGateTemplate(&renderer);
        generator = &root.AddComponent<MapGenerator>();
        generator->starGenerator = &starGenerator;
        generator->rabbitGenerator = &rabbitGenerator;
        generator->gemGenerator = gems;
        generator->startTileManager = starts;
        generator->codeSource = source;
        root.SetActive(true);
        Frames(1);  // the generator's first frame
    }

    static const GatePortal& Portal(const Gate* gate) {
        const GatePortal* portal = gate->Object().GetComponent<GatePortal>();
        EXPECT_NE(portal, nullptr);
        return *portal;
    }

    // Collects the gates among the start tile manager's children, in child order. The tests rely
    // on that order: an earlier stage's gate comes first and the newest is last.
    std::vector<Gate*> Gates() const {
        std::vector<Gate*> gates;
        scene::GameObject& root = starts->Object();
        for (std::size_t i = 0; i < root.ChildCount(); ++i) {
            // A destroyed child can still be in the list, and its gate must not be counted.
            if (root.Child(i).IsDestroyed()) continue;
            if (Gate* gate = root.Child(i).GetComponent<Gate>()) gates.push_back(gate);
        }
        return gates;
    }

    // Searches only the markers in use, so the result is null for a tap that has no marker on the
    // track.
    TapObject* MarkerOf(const Tap* tap) {
        for (TapObject* marker : InUse<TapObject>("Tap")) {
            if (marker->LinkedTap().Value() == tap) return marker;
        }
        return nullptr;
    }

    MapGenerator* generator = nullptr;
    StartTileManager* starts = nullptr;
    GemGenerator* gems = nullptr;
};

TEST_F(MapGeneration, FirstStageAtOnceThenTheNextOneObjectPerFrame) {
    StartRun(7);
    const StageCounts seven = CountsOf(MapCodeFactory::GetCode(7));
    const StageCounts eight = CountsOf(MapCodeFactory::GetCode(8));

    EXPECT_EQ(static_cast<int>(InUse<TileObject>("Tile").size()), seven.tiles);
    for (int i = 0; i < seven.tiles; ++i) ASSERT_NE(generator->GetTileObject(7000 + i), nullptr) << i;
    EXPECT_EQ(static_cast<int>(InUse<TapObject>("Tap").size()), seven.taps);
    EXPECT_EQ(InUse<StarObject>("Star").size(), 3u);
    EXPECT_EQ(static_cast<int>(InUse<GemObject>("Gem").size()), seven.normals);
    // Stage 8 is parsed in the same frame, but none of it is placed yet.
    EXPECT_NE(TileManager::GetTile(8000), nullptr);
    EXPECT_EQ(generator->GetTileObject(8000), nullptr);

    // Frame k places tile k - 1 of the stage, starting with tile 8000 in the first frame. No tap
    // marker may appear until the last tile is down, which the check after the loop confirms.
    for (int k = 1; k <= eight.tiles; ++k) {
        Frames(1);
        ASSERT_EQ(static_cast<int>(InUse<TileObject>("Tile").size()), seven.tiles + k) << k;
        EXPECT_NE(generator->GetTileObject(8000 + k - 1), nullptr);
    }
    EXPECT_EQ(InUse<TapObject>("Tap").size(), static_cast<std::size_t>(seven.taps));
    for (int k = 1; k <= eight.taps; ++k) {
        Frames(1);
        ASSERT_EQ(static_cast<int>(InUse<TapObject>("Tap").size()), seven.taps + k) << k;
        // The stage's stars come with its last tap marker.
        EXPECT_EQ(InUse<StarObject>("Star").size(), k == eight.taps ? 6u : 3u);
    }
    EXPECT_FALSE(generator->IsBuilding());
    // Gem pieces follow one per frame, the first in the frame of the last tap.
    EXPECT_EQ(static_cast<int>(InUse<GemObject>("Gem").size()), seven.normals + 1);
    // One piece is already there from the frame of the last tap, so normals - 1 more frames
    // complete the stage.
    Frames(eight.normals - 1);
    EXPECT_EQ(static_cast<int>(InUse<GemObject>("Gem").size()), seven.normals + eight.normals);
}

TEST_F(MapGeneration, StageWithoutTapsAddsItsCollectiblesWithItsLastTile) {
    StartRun(3, &TaplessCode);
    const StageCounts next = CountsOf(TaplessCode(4));
    EXPECT_TRUE(InUse<TapObject>("Tap").empty());
    EXPECT_EQ(InUse<StarObject>("Star").size(), 3u);
    EXPECT_EQ(InUse<RabbitTile>("Rabbit").size(), 1u);
    // The next stage has 14 tiles, so after 13 frames one tile is still to come and the
    // collectibles must not be there yet. The 14th frame brings that tile, three more stars and
    // the second rabbit marker.
    Frames(next.tiles - 1);
    EXPECT_EQ(InUse<StarObject>("Star").size(), 3u);
    Frames(1);
    EXPECT_EQ(InUse<StarObject>("Star").size(), 6u);
    EXPECT_EQ(InUse<RabbitTile>("Rabbit").size(), 2u);
    EXPECT_TRUE(InUse<TapObject>("Tap").empty());
    EXPECT_FALSE(generator->IsBuilding());
}

TEST_F(MapGeneration, MarkerFollowsTheHeadAndReturnsTwoSecondsAfterItsTapIsCleared) {
    StartRun(7);
    Tap* first = TapQueue::Head().Value();
    ASSERT_NE(first, nullptr);
    const std::vector<TapObject*> markers = InUse<TapObject>("Tap");
    for (TapObject* marker : markers) {
        const auto expected =
            marker->LinkedTap().Value() == first ? TapObject::State::Next : TapObject::State::Idle;
        EXPECT_EQ(marker->CurrentState().Value(), expected);
    }

    // Looked up before the tap leaves the queue and kept by pointer, so it can still be checked
    // after it has gone back to its pool.
    TapObject* marker = MarkerOf(first);
    ASSERT_NE(marker, nullptr);
    TapQueue::Dequeue();
    EXPECT_EQ(marker->CurrentState().Value(), TapObject::State::Cleared);
    // The next tap's marker takes over within the Dequeue call, with no frame in between.
    EXPECT_EQ(MarkerOf(TapQueue::Head().Value())->CurrentState().Value(), TapObject::State::Next);

    // Game time: a stopped clock holds the marker where it is.
    loop.GetClock().SetTimeScale(0.0f);
    // Far more frames than the delay needs, so a marker that counted frames or real time would be
    // gone by now.
    Frames(300);
    EXPECT_TRUE(marker->Object().ActiveSelf());
    loop.GetClock().SetTimeScale(1.0f);
    Frames(1);  // the scale takes effect from the next frame's advance
    // The marker must still be there 116 frames after the clock restarts and be gone by frame 126.
    // At 60 frames a second that is a window of roughly 1.93 to 2.1 seconds.
    Frames(115);
    EXPECT_TRUE(marker->Object().ActiveSelf());
    Frames(10);
    EXPECT_FALSE(marker->Object().ActiveSelf());
    EXPECT_EQ(marker->CurrentState().Value(), TapObject::State::Idle);
    // The tap itself goes back to its pool too, and is waiting there by the time its marker has
    // been returned.
    EXPECT_TRUE(TapQueue::GetPool().IsWaiting(*first));

    // Taps removed without being cleared take their markers along at once.
    TapQueue::Clear();
    EXPECT_TRUE(InUse<TapObject>("Tap").empty());
}

TEST_F(MapGeneration, GateShowsTheStageFromOneAndGoesWithItsStartTile) {
    StartRun(0);
    std::vector<Gate*> gates = Gates();
    ASSERT_EQ(gates.size(), 1u);
    // The text is the stage number plus one, so stage 0 shows "1".
    EXPECT_EQ(gates[0]->Text(), "1");
    const glm::vec3 start = generator->GetTileObject(0)->GetTransform().Position();
    EXPECT_EQ(gates[0]->GetTransform().Position(), start + glm::vec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(Portal(gates[0]).Texture(),
              BackgroundObjectDictionary::GetPortalTexture(LevelGimmick::Gimmick::Basic));
    const render::MaterialDesc* material = renderer.FindMaterial(Portal(gates[0]).Material());
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->Find(render::properties::MainTexture()), nullptr);
    EXPECT_EQ(material->Find(render::properties::MainTexture())->texture, Portal(gates[0]).Texture());

    // Tile 0 is the start tile of stage 0. The frame that follows also places tile 1000, the first
    // tile of the next stage, and its gate comes with it.
    TileManager::Remove(0);
    Frames(1);
    gates = Gates();
    ASSERT_EQ(gates.size(), 1u);  // stage 1's, placed meanwhile
    EXPECT_EQ(gates[0]->Text(), "2");
    // The first gate's removal must not take down the material of the gate that remains.
    EXPECT_EQ(renderer.FindMaterial(Portal(gates[0]).Material()) != nullptr, true);
}

TEST_F(MapGeneration, GatesTakeThePortalOfTheirOwnStagesGimmick) {
    StartRun(13);  // Zoom, then 14: Fast
    // Places the start tile of stage 14, and with it the second gate.
    Frames(1);
    const std::vector<Gate*> gates = Gates();
    ASSERT_EQ(gates.size(), 2u);
    EXPECT_EQ(gates[0]->Text(), "14");
    EXPECT_EQ(Portal(gates[0]).Texture(),
              BackgroundObjectDictionary::GetPortalTexture(LevelGimmick::Gimmick::Zoom));
    EXPECT_EQ(gates[1]->Text(), "15");
    EXPECT_EQ(Portal(gates[1]).Texture(),
              BackgroundObjectDictionary::GetPortalTexture(LevelGimmick::Gimmick::Fast));
    // Guards the two checks above: they would prove little if both gimmicks had the same portal
    // texture.
    EXPECT_NE(Portal(gates[0]).Texture(), Portal(gates[1]).Texture());
}

TEST_F(MapGeneration, PassingIntoTheNextStageBuildsTheOneAfterAndMovesTheStartPair) {
    StartRun(7);
    // The next stage has to be finished first, since a level change during a build is held back
    // until that build ends.
    driver.RunUntil([&] { return !generator->IsBuilding(); }, 600);
    EXPECT_EQ(starts->CurrentStartTile().Value(), generator->GetTileObject(7000));
    EXPECT_EQ(starts->NextStartTile().Value(), generator->GetTileObject(8000));
    EXPECT_EQ(TileManager::GetTile(9000), nullptr);

    Level::SetCurrentLevel(8);
    EXPECT_NE(TileManager::GetTile(9000), nullptr);  // parsed at once
    EXPECT_TRUE(generator->IsBuilding());
    EXPECT_EQ(starts->CurrentStartTile().Value(), generator->GetTileObject(8000));
    // Stage 9 is parsed but has no tile object yet, so there is no next start tile until the first
    // frame places tile 9000.
    EXPECT_EQ(starts->NextStartTile().Value(), nullptr);
    Frames(1);
    ASSERT_NE(generator->GetTileObject(9000), nullptr);
    EXPECT_EQ(starts->NextStartTile().Value(), generator->GetTileObject(9000));
    EXPECT_EQ(Gates().back()->Text(), "10");
}

// A fall more than 4 s into a stage: its start tile object has gone back to its pool (and is parked
// far away), but the places the bird's-eye view frames stay on the stage.
TEST_F(MapGeneration, StartPlacesStayWhereTheStartTilesWereOnceTheirObjectsAreReturned) {
    StartRun(7);
    driver.RunUntil([&] { return !generator->IsBuilding(); }, 600);
    // Positions are copied by value here, because the objects themselves move once they are
    // returned.
    const glm::vec3 seven = generator->GetTileObject(7000)->GetTransform().Position();
    const glm::vec3 eight = generator->GetTileObject(8000)->GetTransform().Position();
    EXPECT_EQ(starts->CurrentStartPlace().Value()->Position(), seven);
    EXPECT_EQ(starts->NextStartPlace().Value()->Position(), eight);

    Level::SetCurrentLevel(8);
    EXPECT_EQ(starts->NextStartPlace().Value(), nullptr);  // stage 9 not placed yet
    EXPECT_EQ(starts->CurrentStartPlace().Value()->Position(), eight);
    driver.RunUntil([&] { return !generator->IsBuilding(); }, 600);
    const glm::vec3 nine = generator->GetTileObject(9000)->GetTransform().Position();
    generator->GetTileObject(8000)->Remove();  // as the tile remover does
    // The start tile link still leads to the returned object, whose position is no longer on the
    // stage. The start place keeps the old position, so code that needs the location has to read
    // the place and not the tile.
    EXPECT_NE(starts->CurrentStartTile().Value()->GetTransform().Position(), eight);
    EXPECT_EQ(starts->CurrentStartPlace().Value()->Position(), eight);
    EXPECT_EQ(starts->NextStartPlace().Value()->Position(), nine);
}

TEST_F(MapGeneration, AStageChangeDuringABuildWaitsForIt) {
    StartRun(7);
    Frames(3);  // stage 8 is being placed
    Level::SetCurrentLevel(8);
    Level::SetCurrentLevel(9);
    // IsBuilding has to stay true across the waiting builds as well, or this would stop after
    // stage 8 and the checks for stages 9 and 10 would fail.
    driver.RunUntil([&] { return !generator->IsBuilding(); }, 2000);
    for (int level : {8, 9, 10}) {
        const StageCounts c = CountsOf(MapCodeFactory::GetCode(level));
        for (int i = 0; i < c.tiles; ++i) {
            ASSERT_NE(generator->GetTileObject(level * 1000 + i), nullptr) << level << " " << i;
        }
    }
    // Three stars each for stages 7, 8, 9 and 10, so no stage was skipped or built twice.
    EXPECT_EQ(InUse<StarObject>("Star").size(), 12u);
}

TEST_F(MapGeneration, ReturningToTheMenuClearsTheTrack) {
    StartRun(7);
    // Passing through Playing makes the step to MainMenu a real change of state. The track must be
    // empty as soon as that call returns, without a frame.
    GameState::SetState(GameState::State::Playing);
    GameState::SetState(GameState::State::MainMenu);
    EXPECT_EQ(TileManager::Count(), 0u);
    EXPECT_FALSE(TapQueue::Any());
    EXPECT_TRUE(InUse<TileObject>("Tile").empty());
    EXPECT_TRUE(InUse<StarObject>("Star").empty());
}

// ---- tile objects ----

TEST_F(MapGeneration, TileObjectTurnsLocalUpAlongTheTileAndScalesAllButStartTiles) {
    BuildWorld();
    Frames(1);
    struct Case {
        TileType type;
        glm::vec2 direction;
        float scale;
        glm::vec3 localScale;
        glm::vec2 colliderSize;
    };
    // Tiles other than start tiles scale the transform and keep a collider of 1 by 1. A start tile
    // keeps its transform at 1 and sizes the collider instead: 3 * 1.11167 gives 3.335, while at
    // 0.88 the size stays 3 and does not shrink to 2.64.
    const Case cases[] = {
        {TileType::Normal, {0, 1}, 1.2f, glm::vec3(1.2f), {1, 1}},
        {TileType::Normal, {-1, 0}, 0.9f, glm::vec3(0.9f), {1, 1}},
        {TileType::Empty, {0, -1}, 1.0f, glm::vec3(1.0f), {1, 1}},
        {TileType::Narrow, {1, 0}, 1.1f, glm::vec3(1.1f), {1, 1}},
        {TileType::Start, {1, 0}, 1.11167f, glm::vec3(1.0f), {3.3350f, 3.3350f}},
        {TileType::Start, {0, 1}, 0.88f, glm::vec3(1.0f), {3, 3}},
    };
    int id = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        Tile& tile = TileManager::Get(id, c.type, {4.0f, -2.0f}, c.direction);
        // Has to be set before LinkTile, whose effect on the local scale and collider is checked
        // right after the call.
        tile.Scale = c.scale;
        TileObject* object = Pool("Tile").GetObject<TileObject>();
        ASSERT_NE(object, nullptr);
        std::vector<Tile*> linked;
        int removed = 0;
        // Subscribed before linking, so the link made below is recorded.
        rx::Subscription a = object->OnTileLinked().Subscribe([&](Tile* const& t) { linked.push_back(t); });
        rx::Subscription b = object->OnTileRemoved().Subscribe([&](const rx::Unit&) { ++removed; });

        object->LinkTile(tile);
        const scene::Transform& transform = object->GetTransform();
        const glm::vec3 up = transform.Rotation() * glm::vec3(0, 1, 0);
        EXPECT_NEAR(up.x, c.direction.x, 1e-5f);
        EXPECT_NEAR(up.y, c.direction.y, 1e-5f);
        EXPECT_EQ(transform.Position(), glm::vec3(4.0f, -2.0f, 0.0f));
        EXPECT_EQ(transform.LocalScale(), c.localScale);
        EXPECT_NEAR(object->collider->size.Value().x, c.colliderSize.x, 1e-3f);
        EXPECT_NEAR(object->collider->size.Value().y, c.colliderSize.y, 1e-3f);
        EXPECT_EQ(object->LinkedTile().Value(), &tile);
        EXPECT_EQ(object->Id(), id);
        EXPECT_EQ(linked, std::vector<Tile*>{&tile});

        // Removing the tile from the registry must unlink the object, report the removal once,
        // deactivate it and reset its scale, so that the next tile given this object starts from
        // 1.
        TileManager::Remove(id);
        EXPECT_EQ(object->LinkedTile().Value(), nullptr);
        EXPECT_EQ(removed, 1);
        EXPECT_FALSE(object->Object().ActiveSelf());
        EXPECT_EQ(object->GetTransform().LocalScale(), glm::vec3(1.0f));
        // The pooled object no longer listens to the tile, which the registry may hand out again.
        tile.Remove();
        EXPECT_EQ(removed, 1);
        ++id;
    }
}

// A runner trigger much smaller than the seam would fall through any gap between contact areas.
class Probe : public scene::Component, public physics::ITriggerListener {
public:
    // Counts the tiles touched at the moment instead of keeping a flag. Across a seam the next
    // tile may be entered before the last one is left, so the count runs 1, 2, 1, where a flag
    // cleared on exit would wrongly report no contact.
    int touching = 0;
    void OnTriggerEnter2D(physics::Collider2D& other) override {
        if (other.Object().GetComponent<TileObject>()) ++touching;
    }
    void OnTriggerExit2D(physics::Collider2D& other) override {
        // Uses the same filter as the enter callback; if the two differed, touching a collider
        // that isn't a tile would make the count drift.
        if (other.Object().GetComponent<TileObject>()) --touching;
    }
};

TEST_F(MapGeneration, StartAreaMeetsItsNeighboursOnLargeTiles) {
    StartRun(0);  // tiles of 1.11 units
    // The checks below reach into stage 1, so its tiles have to be placed first.
    driver.RunUntil([&] { return !generator->IsBuilding(); }, 600);
    scene::GameObject& runner = manager.FindScene("GamePlay")->CreateObject("Runner");
    auto& body = runner.AddComponent<physics::Rigidbody2D>(physics);
    body.gravityScale = 0.0f;
    auto& trigger = runner.AddComponent<physics::CircleCollider2D>(physics);
    trigger.radius = 0.01f;
    trigger.isTrigger = true;
    Probe& probe = runner.AddComponent<Probe>();

    // Ids of stage 0 are plain tile orders, so tiles - 1 is its end tile, the neighbour of tile
    // 1000.
    const StageCounts zero = CountsOf(MapCodeFactory::GetCode(0));
    struct Span {
        int from, to;
    };
    // Start tile to the first code tile; the last tile of stage 0 to stage 1's start tile.
    for (const Span span : {Span{0, 1}, Span{zero.tiles - 1, 1000}, Span{1000, 1001}}) {
        SCOPED_TRACE(span.from);
        const glm::vec2 a = TileManager::GetTile(span.from)->Position;
        const glm::vec2 b = TileManager::GetTile(span.to)->Position;
        for (int step = 0; step <= 40; ++step) {
            // Walks from one tile centre to the next in 41 positions, both ends included.
            const glm::vec2 at = a + (b - a) * (static_cast<float>(step) / 40.0f);
            runner.GetTransform().SetPosition({at.x, at.y, 0.0f});
            // Each position gets its own frame, so that physics has updated the contacts before
            // the count is checked.
            Frames(1);
            ASSERT_GT(probe.touching, 0) << "no tile under (" << at.x << ", " << at.y << ")";
        }
    }
}

}  // namespace
}  // namespace brindle
