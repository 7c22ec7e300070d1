#include "world/map_generator.h"

#include <algorithm>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "generation/map_code_factory.h"
#include "state/game_state.h"
#include "state/level.h"
#include "track/tap_queue.h"
#include "track/tile_manager.h"
#include "world/collectibles.h"
#include "world/object_pool.h"
#include "world/start_tile_manager.h"
#include "world/tap_object.h"
#include "world/tile_object.h"

namespace brindle {
namespace {

// Two stages of tiles with room to spare; stale entries are dropped before this is exceeded.
constexpr std::size_t ReservedTileEntries = 4096;
constexpr std::size_t ReservedLookup = 1000;

std::int64_t CurrentFrame() {
    return core::MainLoop().GetClock().FrameCount();
}

void ClearTrack() {
    TileManager::Clear();
    TapQueue::Clear();
}

}  // namespace

void MapGenerator::Start() {
    _tileObjectsDictionary.reserve(ReservedTileEntries);
    _lookup.reserve(ReservedLookup);
    _waitingLevels.reserve(8);
    EnsurePools();

    ClearTrack();
    const int level = Level::Current().Value();
    Generate(level);
    // No stage follows the last one: its end tile is the end of the track (LastStageFinale).
    if (level < Level::LevelMax) GenerateAsync(level + 1);
    Level::Current()
        .AsObservable()
        .Skip(1)
        .Subscribe([this](const int& lv) {
            if (!_replaced && lv < Level::LevelMax) GenerateAsync(lv + 1);
        })
        .AddTo(Lifetime());
    // A run started straight from this one on another stage (a replay or a skip from the game-over
    // screen) sets the stage before this scene goes; laying that stage out here would register its
    // tiles twice.
    // Leaving the run's state comes before the next run's stage is set.
    for (const GameState::State state : {GameState::State::Playing, GameState::State::GameOver}) {
        GameState::OnStateExit(state)
            .Subscribe([this](const GameState::State&) { _replaced = true; })
            .AddTo(Lifetime());
    }
    GameState::OnStateEnter(GameState::State::MainMenu)
        .First()
        .Subscribe([](const GameState::State&) { ClearTrack(); })
        .AddTo(Lifetime());
}

void MapGenerator::EnsurePools() {
    // Generate and GenerateAsync call this too, so they work before Start. The flag is set even if
    // a pool is not found, so the lookup is not repeated.
    if (_poolsLooked) return;
    _poolsLooked = true;
    _tilePool = ObjectPool::Get("Tile");
    _tapPool = ObjectPool::Get("Tap");
}

TileObject* MapGenerator::GetTileObject(int id) const {
    auto it = std::lower_bound(_tileObjectsDictionary.begin(), _tileObjectsDictionary.end(), id,
                               [](const TileEntry& e, int value) { return e.id < value; });
    if (it == _tileObjectsDictionary.end() || it->id != id) return nullptr;
    // A pooled object is reused for other tiles; only its current link counts.
    const Tile* linked = it->tileObject->LinkedTile().Value();
    // An object recorded under id 12 but now linked to tile 40 gives null for 12.
    return linked != nullptr && linked->Id == id ? it->tileObject : nullptr;
}

void MapGenerator::Record(int id, TileObject& tileObject) {
    auto& entries = _tileObjectsDictionary;
    // Stale entries are swept out only when the vector is full; it grows only if too few can be
    // dropped.
    if (entries.size() == entries.capacity()) {
        std::erase_if(entries, [](const TileEntry& e) {
            const Tile* linked = e.tileObject->LinkedTile().Value();
            return linked == nullptr || linked->Id != e.id;
        });
    }
    // Ids must stay sorted for the binary search. With 3 and 7 recorded, 9 is appended here, while
    // 5 is inserted between them below and a second 7 replaces the first.
    if (entries.empty() || entries.back().id < id) {
        entries.push_back({id, &tileObject});
        return;
    }
    auto it = std::lower_bound(entries.begin(), entries.end(), id,
                               [](const TileEntry& e, int value) { return e.id < value; });
    if (it != entries.end() && it->id == id) {
        it->tileObject = &tileObject;
    } else {
        entries.insert(it, {id, &tileObject});
    }
}

// FinishBuild starts the next waiting level, so the loop drains the queue too: with level 3 half
// built and 4 waiting, both get their tiles and taps before this level is parsed.
void MapGenerator::Generate(int level) {
    EnsurePools();
    // The parse below would overwrite the lists a background build is still reading.
    while (_build.active) Step();
    Parse(level);
    for (Tile* tile : _mapCodeParser.Tiles()) PlaceTile(*tile);
    for (Tap* tap : _mapCodeParser.Taps()) PlaceTap(*tap);
    AddAdditionalObjects(level, false);
}

void MapGenerator::GenerateAsync(int level) {
    EnsurePools();
    if (_build.active) {
        _waitingLevels.push_back(level);
        return;
    }
    BeginAsync(level);
}

void MapGenerator::Parse(int level) {
    const std::string& code = codeSource != nullptr ? codeSource(level) : MapCodeFactory::GetCode(level);
    _mapCodeParser.Parse(level, code);
}

void MapGenerator::BeginAsync(int level) {
    Parse(level);
    _build = Build{level, 0, 0, CurrentFrame(), true};
}

void MapGenerator::Update() {
    if (!_build.active) return;
    const std::int64_t frame = CurrentFrame();
    if (_build.lastFrame >= frame) return;  // nothing is placed in the frame the build was parsed
    _build.lastFrame = frame;
    Step();
}

void MapGenerator::Step() {
    const auto tiles = _mapCodeParser.Tiles();
    const auto taps = _mapCodeParser.Taps();
    // Tiles go first because PlaceTap needs the tile's object. Two tiles and one tap take three
    // calls, and the last one also finishes the build.
    if (_build.nextTile < tiles.size()) {
        PlaceTile(*tiles[_build.nextTile++]);
        if (_build.nextTile == tiles.size() && taps.empty()) FinishBuild();
        return;
    }
    if (_build.nextTap < taps.size()) {
        PlaceTap(*taps[_build.nextTap++]);
        if (_build.nextTap == taps.size()) FinishBuild();
        return;
    }
    FinishBuild();  // a stage without tiles: nothing to place
}

void MapGenerator::FinishBuild() {
    // Must come before BeginAsync, whose parse replaces the lists read here.
    AddAdditionalObjects(_build.level, true);
    _build.active = false;
    if (!_waitingLevels.empty()) {
        const int next = _waitingLevels.front();
        _waitingLevels.erase(_waitingLevels.begin());
        BeginAsync(next);
    }
}

void MapGenerator::PlaceTile(Tile& tile) {
    if (_tilePool == nullptr) return;
    TileObject* tileObject = _tilePool->GetObject<TileObject>();
    // With the pool empty the tile gets no object, and later lookups for its taps and extras skip
    // it.
    if (tileObject == nullptr) return;
    // Linked before recording, because GetTileObject and the sweep in Record judge an entry by its
    // object's current link.
    tileObject->LinkTile(tile);
    Record(tile.Id, *tileObject);
    if (tile.Type == TileType::Start && startTileManager != nullptr) startTileManager->Register(*tileObject);
}

void MapGenerator::PlaceTap(Tap& tap) {
    TileObject* tileObject = GetTileObject(tap.TileId);
    if (tileObject == nullptr || _tapPool == nullptr) return;
    TapObject* tapObject = _tapPool->GetObject<TapObject>();
    if (tapObject == nullptr) return;
    tileObject->Align(tapObject->GetTransform());
    tapObject->LinkTap(tap);
}

// The returned view points into a shared buffer and holds only until the next call, so a generator
// that works over several frames has to copy it.
std::span<TileObject* const> MapGenerator::Lookup(std::span<Tile* const> tiles) {
    _lookup.clear();
    for (const Tile* tile : tiles) {
        if (TileObject* tileObject = GetTileObject(tile->Id)) _lookup.push_back(tileObject);
    }
    return _lookup;
}

void MapGenerator::AddAdditionalObjects(int level, bool async) {
    // Only gems are spread over frames; rabbits and stars are placed at once even in a background
    // build.
    if (gemGenerator != nullptr) gemGenerator->Generate(level, Lookup(_mapCodeParser.Normals()), async);
    if (rabbitGenerator != nullptr) rabbitGenerator->Generate(Lookup(_mapCodeParser.Rabbits()));
    if (starGenerator != nullptr) starGenerator->Generate(level, Lookup(_mapCodeParser.Stars()));
}

}  // namespace brindle
