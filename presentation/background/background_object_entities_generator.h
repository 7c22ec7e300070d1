#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/entities/world.h"
#include "generation/level_gimmick.h"

namespace brindle {

// Makes the background world's entities: clusters scattered over the area behind the track, each
// with one decoration of the stage's gimmick parked out of sight until its height tweener starts.
class BackgroundObjectEntitiesGenerator {
public:
    struct Cluster {
        glm::vec3 center{0.0f};
        float radius = 0.0f;
        friend bool operator==(const Cluster&, const Cluster&) = default;
    };

    static constexpr int ClusterCount = 25;
    static constexpr glm::vec3 AreaMin{-20.0f, -20.0f, 0.0f};
    static constexpr glm::vec3 AreaMax{20.0f, 30.0f, 0.0f};
    static constexpr float CandidateStep = 5.0f;
    static constexpr float ParkedHeight = 500.0f;
    static constexpr float ObjectScale = 0.7f;

    // `backgroundLayer`: the engine layer the background camera draws.
    BackgroundObjectEntitiesGenerator(entities::World& world, int backgroundLayer);

    void GenerateBackgroundObjects(LevelGimmick::Gimmick gimmick);
    static std::vector<Cluster> GetClusters(glm::vec3 min, glm::vec3 max, int clusterCount);
    // Shrinks overlapping pairs, in order, until each pair just touches.
    static void SeparateClusters(std::vector<Cluster>& clusters);
    entities::Entity GenerateClusterEntity(const Cluster& cluster);
    entities::Entity GenerateBackgroundEntity(LevelGimmick::Gimmick gimmick, const Cluster& cluster,
                                              entities::Entity clusterEntity);
    static glm::vec3 GetRandomPosition(const Cluster& cluster);

    entities::World& World() { return _world; }

private:
    entities::World& _world;
    entities::Archetype _backgroundObjectArchetype;
    entities::Archetype _clusterEntityArchetype;
    int _backgroundLayer;
    std::vector<Cluster> _clusters;  // reused on every stage change
};

}  // namespace brindle
