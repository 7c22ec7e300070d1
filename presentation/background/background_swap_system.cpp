/*
 * Replaces the background set after a level change. The subscription only notes the gimmick and
 * raises a flag; Update then gives the tweened objects a wait before sinking and has the generator
 * add a new set. The height tweening system sinks the old objects and destroys them with their
 * clusters.
 */
#include "presentation/background/background_swap_system.h"

#include "engine/entities/components.h"
#include "engine/random/random.h"
#include "presentation/background/background_components.h"
#include "presentation/background_object_dictionary.h"
#include "state/level.h"

namespace brindle {

entities::World& BackgroundEntityWorld() {
    return entities::World::Default();
}

void BackgroundSwapSystem::Awake() {
    if (!world) world = &BackgroundEntityWorld();
    _entitiesGenerator.emplace(*world, backgroundLayer);
    Level::Current()
        .Subscribe([this](const int& level) {
            _levelGimmick = LevelGimmick::Get(level);
            _levelUpdatedFlag = true;
        })
        .AddTo(Lifetime());
}

void BackgroundSwapSystem::Update() {
    // The flag stays up until the dictionary is ready, so an early change is carried out late
    // rather than lost, and several of them give one set, for the latest level.
    if (!_levelUpdatedFlag || !BackgroundObjectDictionary::IsReady()) return;
    world->Each<HeightTweener>([this](entities::Entity entity, HeightTweener&) {
        world->Add<HeightTweenerDisappearDelay>(entity,
                                                {random::Random::RangeFloat(0.0f, MaxDisappearDelay)});
    });
    _entitiesGenerator->GenerateBackgroundObjects(_levelGimmick);
    _levelUpdatedFlag = false;
}

void BackgroundSwapSystem::OnDestroy() {
    if (!world) return;
    world->Each<BackgroundPart>([this](entities::Entity entity, BackgroundPart&) { world->Destroy(entity); });
}

std::size_t BackgroundSwapSystem::EntityCount() const {
    return world ? world->Count<BackgroundPart>() : 0;
}

}  // namespace brindle

namespace brindle {

std::size_t BackgroundSwapSystem::ObjectCount() const {
    // Only clusters carry BackgroundBillboard: 50 parts with 25 billboards leave 25 objects.
    return world ? world->Count<BackgroundPart>() - world->Count<BackgroundBillboard>() : 0;
}

}  // namespace brindle
