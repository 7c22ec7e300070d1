#pragma once

#include <optional>

#include "engine/entities/world.h"
#include "engine/scene/component.h"
#include "generation/level_gimmick.h"
#include "presentation/background/background_object_entities_generator.h"

namespace brindle {

// The background world's entity store: the engine context's entity world.
entities::World& BackgroundEntityWorld();

// Rebuilds the background set on every stage change (also when the gimmick stays): the objects that
// stand sink after a short random wait while a fresh set rises. Takes its entities away with itself.
class BackgroundSwapSystem : public scene::Component {
public:
    static constexpr float MaxDisappearDelay = 0.1f;

    // Set in the scene: the engine layer the background camera draws; the store (none: the shared one).
    int backgroundLayer = 0;
    entities::World* world = nullptr;

    // Entities the background has standing or on their way (clusters and objects).
    std::size_t EntityCount() const;
    // The decorations among them.
    std::size_t ObjectCount() const;
    BackgroundObjectEntitiesGenerator* Generator() {
        return _entitiesGenerator ? &*_entitiesGenerator : nullptr;
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool _levelUpdatedFlag = false;
    LevelGimmick::Gimmick _levelGimmick = LevelGimmick::Gimmick::Basic;
    std::optional<BackgroundObjectEntitiesGenerator> _entitiesGenerator;
};

}  // namespace brindle
