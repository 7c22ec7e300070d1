/*
 * Turns a linked tile into one or two entities of the default entity world. Awake subscribes to
 * the tile object: a link leads to GenerateEntity, a removal to DestroyEntity. GenerateEntity
 * takes mesh and materials from the shared dictionary set, so that set must be built before the
 * first link. The entity handles and their world are kept together, and DestroyEntity clears all
 * three.
 */
#include "presentation/tiles/tile_mesh_entity_generator.h"

#include "engine/core/slot_store.h"
#include "engine/entities/components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "state/contrast_setting.h"
#include "world/tile_object.h"

namespace brindle {

namespace {

// One per engine context, like the entity world it belongs to.
struct TileArchetype {
    // Tile and mark share this component list. GenerateEntity writes each of them except
    // LocalToWorld through Get, so a component dropped here would break those writes.
    entities::Archetype archetype =
        entities::World::Default()
            .CreateArchetype<entities::RenderMesh, entities::LocalToWorld, entities::Translation,
                             entities::RenderBounds, entities::Rotation, entities::NonUniformScale>();
};

const entities::Archetype& Archetype() {
    return core::ContextSlots().Get<TileArchetype>().archetype;
}

}  // namespace

const TileMesh& TileMeshEntityGenerator::GetMesh(const Tile& tile) {
    return TileDataDictionary::MeshFor(ChooseEntityMesh(tile));
}

void TileMeshEntityGenerator::Awake() {
    if (tileObject == nullptr) tileObject = Object().GetComponent<TileObject>();
    // Without a tile object nothing is subscribed and the component stays idle.
    if (tileObject == nullptr) return;
    Lifetime().Add(tileObject->OnTileLinked().Subscribe([this](Tile* tile) {
        if (tile != nullptr) GenerateEntity(*tile);
    }));
    Lifetime().Add(tileObject->OnTileRemoved().Subscribe([this](const rx::Unit&) { DestroyEntity(); }));
}

void TileMeshEntityGenerator::OnDestroy() {
    DestroyEntity();
}

void TileMeshEntityGenerator::GenerateEntity(const Tile& tile) {
    if (tile.Type == TileType::Empty) return;
    DestroyEntity();  // a second link without a removal must not orphan the first entity
    entities::World& world = entities::World::Default();
    _entity = world.Create(Archetype());
    // Remembered so that the entities are destroyed in the world that made them, whatever
    // World::Default() returns by then.
    _world = &world;

    const TileMesh& mesh = GetMesh(tile);
    // The material is picked once: a tile that turns rabbit later keeps its normal look.
    const render::MaterialHandle material =
        tile.IsRabbit ? TileDataDictionary::RabbitTileMaterial() : TileDataDictionary::TileMaterial();
    *world.Get<entities::RenderMesh>(_entity) = {mesh.handle, material, 0};
    const scene::Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    // Only x and y come from the object; its own z is ignored, so tiles share one depth.
    world.Get<entities::Translation>(_entity)->value = {position.x, position.y, 0.05f};
    // Tile scale acts in the plane only and leaves the thickness factor alone: Scale 2 gives {1.9,
    // 1.9, 0.1}.
    world.Get<entities::NonUniformScale>(_entity)->value = {tile.Scale * _originalScale.x,
                                                            tile.Scale * _originalScale.y, _originalScale.z};
    *world.Get<entities::RenderBounds>(_entity) = mesh.bounds;
    world.Get<entities::Rotation>(_entity)->value = transform.Rotation();

    // The setting is read only here, so switching it later changes nothing until the tile is
    // linked again.
    const TileMarkKind markKind = ContrastSetting::High() ? ChooseMark(tile) : TileMarkKind::None;
    // None is index 0 of the marks, a slot Build leaves empty, so the lookup is in range before
    // the kind is tested.
    const TileMesh& markMesh = TileDataDictionary::MarkMesh(markKind);
    if (markKind == TileMarkKind::None || !markMesh.handle.IsValid()) return;
    _mark = world.Create(Archetype());
    const render::MaterialHandle markMaterial =
        tile.IsRabbit ? TileDataDictionary::RabbitMarkMaterial() : TileDataDictionary::MarkMaterial();
    *world.Get<entities::RenderMesh>(_mark) = {markMesh.handle, markMaterial, 0};
    // The mark's lift above the tile is part of its mesh, so it takes the tile's exact position,
    // scale and rotation to stay lined up.
    world.Get<entities::Translation>(_mark)->value = world.Get<entities::Translation>(_entity)->value;
    world.Get<entities::NonUniformScale>(_mark)->value = world.Get<entities::NonUniformScale>(_entity)->value;
    *world.Get<entities::RenderBounds>(_mark) = markMesh.bounds;
    world.Get<entities::Rotation>(_mark)->value = transform.Rotation();
}

void TileMeshEntityGenerator::DestroyEntity() {
    // Reached from a new link, a removal and OnDestroy, in no fixed order. With _world null after
    // the first call, a repeat does nothing.
    if (_entity.IsValid() && _world != nullptr) _world->Destroy(_entity);
    if (_mark.IsValid() && _world != nullptr) _world->Destroy(_mark);
    _entity = {};
    _mark = {};
    _world = nullptr;
}

}  // namespace brindle
