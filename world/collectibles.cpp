/*
 * Places stars, gems and rabbit tiles from object pools onto track tiles and handles what a touch
 * does. A generator takes a pooled object, sets its data, links it to the tile and aligns it.
 * Enabling subscribes the object to touches and linking subscribes it to the tile's removal; both
 * subscriptions share one lifetime that ends on disabling, so an object has to be linked anew each
 * time it is reused. Gems can also be spread over frames, through jobs that Update advances.
 */
#include "world/collectibles.h"

#include <algorithm>

#include "engine/core/frame_loop.h"
#include "player/player.h"
#include "progress/level_progress_manager.h"
#include "world/interactable.h"
#include "world/object_pool.h"
#include "world/tile_object.h"

namespace brindle {
namespace {

long long CurrentFrame() {
    return core::MainLoop().GetClock().FrameCount();
}

}  // namespace

// ---- Collectible ----

void Collectible::Awake() {
    // References set in the scene win over the lookup. OnEnable needs this one: while it is null,
    // no touch is heard.
    if (interactable == nullptr) interactable = Object().GetComponent<Interactable>();
    if (poolable == nullptr) poolable = Object().GetComponent<PoolableObject>();
}

void Collectible::OnEnable() {
    if (interactable != nullptr) Watch(*interactable);
}

void Collectible::OnDisable() {
    _returningObserver.Dispose();
}

void Collectible::ReturnToPool() {
    if (poolable != nullptr) {
        poolable->ReturnToPool();
    } else {
        // Without a pool the object is just switched off, which still ends its subscriptions
        // through OnDisable.
        Object().SetActive(false);
    }
}

void Collectible::LinkTileObject(TileObject& tileObject) {
    Tile* tile = tileObject.LinkedTile().Value();
    if (tile == nullptr) {
        ReturnToPool();  // the tile is gone already
        return;
    }
    _returningObserver.Add(tile->OnRemove().Subscribe([this](const rx::Unit&) { ReturnToPool(); }));
}

// ---- the three kinds ----

void StarObject::Watch(Interactable& source) {
    // The object leaves on the first touch, and deactivation ends this subscription, so a second touch
    // in the same frame finds nobody listening.
    _returningObserver.Add(source.OnInteract().Subscribe([this](Player* const&) {
        LevelProgressManager::CollectStar(Level, Index);
        ReturnToPool();
    }));
}

void GemObject::Watch(Interactable& source) {
    _returningObserver.Add(source.OnInteract().Subscribe([this](Player* const&) {
        // `Level` is read at the touch, not when subscribing, so the value PlaceGem set last is
        // the one that counts.
        LevelProgressManager::CollectGem(Level);
        ReturnToPool();
    }));
}

void RabbitTile::Watch(Interactable& source) {
    _returningObserver.Add(source.OnInteract().Subscribe([](Player* const& player) {
        if (player != nullptr) player->SetAsRabbit();
    }));
}

// ---- StarGenerator ----

void StarGenerator::Awake() {
    _starObjectPool = ObjectPool::Get("Star");
}

void StarGenerator::Generate(int level, std::span<TileObject* const> stars) {
    if (_starObjectPool == nullptr) return;
    int index = 0;
    for (TileObject* tileObject : stars) {
        // Counted before the pool is asked, so an index stays tied to its tile: if the second of
        // three tiles gets no star, the third still has index 2.
        const int count = index++;
        StarObject* star = _starObjectPool->GetObject<StarObject>();
        if (star == nullptr) continue;
        star->Level = level;
        star->Index = count;
        const Tile* tile = tileObject->LinkedTile().Value();
        // For a star on tile 10, this is true when tile 11 steers, or when tile 12 is empty and
        // tile 11 is therefore the one to jump from.
        const Tile* next = tile ? tile->Next : nullptr;
        // A jump's tap is on the tile before its gap.
        star->BeforeTap = next && (next->Steering != TileSteering::None ||
                                   (next->Next && next->Next->Type == TileType::Empty));
        star->LinkTileObject(*tileObject);
        tileObject->Align(star->GetTransform());
    }
}

// ---- RabbitGenerator ----

void RabbitGenerator::Awake() {
    _rabbitObjectPool = ObjectPool::Get("Rabbit");
}

void RabbitGenerator::Generate(std::span<TileObject* const> rabbits) {
    if (_rabbitObjectPool == nullptr) return;
    for (TileObject* tileObject : rabbits) {
        RabbitTile* rabbit = _rabbitObjectPool->GetObject<RabbitTile>();
        if (rabbit == nullptr) continue;
        rabbit->LinkTileObject(*tileObject);
        tileObject->Align(rabbit->GetTransform());
    }
}

// ---- GemGenerator ----

void GemGenerator::Awake() {
    _gemObjectPool = ObjectPool::Get("Gem");
    _jobs.reserve(4);
}

void GemGenerator::Generate(int level, std::span<TileObject* const> normalTiles, bool async) {
    if (async) {
        GenerateOverFrames(level, normalTiles);
        return;
    }
    int placed = 0;
    for (TileObject* tileObject : normalTiles) placed += PlaceGem(level, *tileObject) ? 1 : 0;
    LevelProgressManager::SetGemObjective(level, placed);
}

// Adds a piece but leaves the stage's gem objective as it is.
void GemGenerator::GenerateNewGemOnTile(int level, TileObject& tile) {
    PlaceGem(level, tile);
}

bool GemGenerator::PlaceGem(int level, TileObject& tile) {
    if (_gemObjectPool == nullptr) return false;
    GemObject* gem = _gemObjectPool->GetObject<GemObject>();
    if (gem == nullptr) return false;
    gem->Level = level;
    gem->LinkTileObject(tile);
    tile.Align(gem->GetTransform());
    return true;
}

void GemGenerator::GenerateOverFrames(int level, std::span<TileObject* const> normalTiles) {
    // Reuse a finished job's buffer so background builds do not allocate once warm.
    auto it = std::find_if(_jobs.begin(), _jobs.end(), [](const Job& job) { return !job.active; });
    Job& job = it != _jobs.end() ? *it : _jobs.emplace_back();
    if (job.tiles.capacity() < 1000) job.tiles.reserve(1000);
    job.level = level;
    job.tiles.assign(normalTiles.begin(), normalTiles.end());
    job.next = 0;
    job.placed = 0;
    job.active = true;
    // Marks this frame as used, so Update does not place a second gem in it after the first one
    // below.
    job.lastFrame = CurrentFrame();
    if (job.next < job.tiles.size()) job.placed += PlaceGem(level, *job.tiles[job.next++]) ? 1 : 0;
}

void GemGenerator::Update() {
    const long long frame = CurrentFrame();
    for (Job& job : _jobs) {
        if (!job.active || job.lastFrame >= frame) continue;
        job.lastFrame = frame;
        if (job.next < job.tiles.size()) {
            job.placed += PlaceGem(job.level, *job.tiles[job.next++]) ? 1 : 0;
            // Puts the objective off to the next frame even after the last gem. Three tiles
            // started in frame 10 get their gems in frames 10, 11 and 12, and the objective is set
            // in frame 13; with no tiles it is set to 0 in frame 11.
            continue;
        }
        LevelProgressManager::SetGemObjective(job.level, job.placed);
        job.active = false;
    }
}

void GemGenerator::OnDisable() {
    // Stopped jobs keep their buffers, and GenerateOverFrames overwrites the old tile pointers
    // before using a job again.
    for (Job& job : _jobs) job.active = false;
}

std::size_t GemGenerator::PendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(_jobs.begin(), _jobs.end(), [](const Job& job) { return job.active; }));
}

}  // namespace brindle
