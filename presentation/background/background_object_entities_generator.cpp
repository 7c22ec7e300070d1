/*
 * Builds one background set: a grid of candidate points gets noisy radii, the largest are kept and
 * shrunk until no two overlap, and each becomes a cluster entity with one child object. The
 * constructor makes the two archetypes that the later Create calls need and reserves room in the
 * store. New objects start parked with only a wait on them; the height tweening system counts it
 * down, gives them their tweener and moves them from then on.
 */
#include "presentation/background/background_object_entities_generator.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/entities/components.h"
#include "engine/random/perlin_noise.h"
#include "engine/random/random.h"
#include "presentation/background/background_components.h"
#include "presentation/background_object_dictionary.h"

namespace brindle {

using random::Random;

namespace {

// Room for the set standing, the set sinking and one more, so stage changes reuse the pools.
constexpr std::size_t ReservedEntities = 4 * BackgroundObjectEntitiesGenerator::ClusterCount;

}  // namespace

BackgroundObjectEntitiesGenerator::BackgroundObjectEntitiesGenerator(entities::World& world,
                                                                     int backgroundLayer)
    : _world(world), _backgroundLayer(backgroundLayer) {
    using namespace entities;
    _backgroundObjectArchetype =
        world.CreateArchetype<Translation, Rotation, NonUniformScale, RenderMesh, RenderBounds, Parent,
                              LocalToParent, LocalToWorld, BackgroundPart>();
    _clusterEntityArchetype = world.CreateArchetype<Translation, Rotation, Scale, LocalToWorld,
                                                    BackgroundBillboard, BackgroundPart>();
    // Clusters and objects both carry these four components, so they need twice the room of those
    // that only one of the two kinds has.
    world.Reserve<Translation>(2 * ReservedEntities);
    world.Reserve<Rotation>(2 * ReservedEntities);
    world.Reserve<LocalToWorld>(2 * ReservedEntities);
    world.Reserve<BackgroundPart>(2 * ReservedEntities);
    world.Reserve<NonUniformScale>(ReservedEntities);
    world.Reserve<RenderMesh>(ReservedEntities);
    world.Reserve<RenderBounds>(ReservedEntities);
    world.Reserve<Parent>(ReservedEntities);
    world.Reserve<LocalToParent>(ReservedEntities);
    world.Reserve<Scale>(ReservedEntities);
    world.Reserve<BackgroundBillboard>(ReservedEntities);
    world.Reserve<HeightTweener>(ReservedEntities);
    world.Reserve<HeightTweenerAppearing>(ReservedEntities);
    world.Reserve<HeightTweenerDisappearing>(ReservedEntities);
    world.Reserve<HeightTweenerAppearDelay>(ReservedEntities);
    world.Reserve<HeightTweenerDisappearDelay>(ReservedEntities);
    _clusters.reserve(128);
}

void BackgroundObjectEntitiesGenerator::GenerateBackgroundObjects(LevelGimmick::Gimmick gimmick) {
    _clusters = GetClusters(AreaMin, AreaMax, ClusterCount);
    for (const Cluster& cluster : _clusters) {
        const entities::Entity c = GenerateClusterEntity(cluster);
        GenerateBackgroundEntity(gimmick, cluster, c);
    }
}

std::vector<BackgroundObjectEntitiesGenerator::Cluster> BackgroundObjectEntitiesGenerator::GetClusters(
    glm::vec3 min, glm::vec3 max, int clusterCount) {
    std::vector<Cluster> clusters;
    // The upper bounds are left out: the default area gives x from -20 to 15 and y from -20 to 25,
    // so 8 times 10 makes 80 candidates, of which 25 are kept.
    for (float x = min.x; x < max.x; x += CandidateStep)
        for (float y = min.y; y < max.y; y += CandidateStep)
            clusters.push_back({{x, y, Random::RangeFloat(19.3f, 19.7f)}, 0.0f});
    for (Cluster& cluster : clusters) {
        // A separate `r` for each cluster samples the noise at its own scale, so neighbours on the
        // grid do not get smoothly related radii. A noise value of 0.5 gives a radius of 12.5.
        const float r = Random::RangeFloat(0.0f, 100.0f);
        cluster.radius = random::PerlinNoise(cluster.center.x * r, cluster.center.y * r) * 5.0f + 10.0f;
    }
    // Largest first, so the cut below drops the smallest. The stable sort leaves equal radii in
    // grid order.
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const Cluster& a, const Cluster& b) { return a.radius > b.radius; });
    // A negative count keeps every candidate, and a count above the number of candidates changes
    // nothing.
    if (clusterCount >= 0 && clusters.size() > static_cast<std::size_t>(clusterCount))
        clusters.resize(static_cast<std::size_t>(clusterCount));
    // Exact duplicates only; the first of them stays.
    std::vector<Cluster> unique;
    unique.reserve(clusters.size());
    for (const Cluster& cluster : clusters)
        if (std::find(unique.begin(), unique.end(), cluster) == unique.end()) unique.push_back(cluster);
    SeparateClusters(unique);
    return unique;
}

void BackgroundObjectEntitiesGenerator::SeparateClusters(std::vector<Cluster>& clusters) {
    const std::size_t n = clusters.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            Cluster& a = clusters[i];
            Cluster& b = clusters[j];
            const float d = glm::distance(a.center, b.center);
            const float sum = a.radius + b.radius;
            // The distance is shared out in proportion to the radii: 12 and 8 at distance 10
            // become 6 and 4. Radii only ever shrink here, so a pair already handled cannot
            // overlap again through a later one. Two clusters on the same centre both end with
            // radius 0.
            if (d < sum && sum > 0.0f) {
                const float ri = a.radius;
                const float rj = b.radius;
                a.radius = d * ri / sum;
                b.radius = d * rj / sum;
            }
        }
    }
}

entities::Entity BackgroundObjectEntitiesGenerator::GenerateClusterEntity(const Cluster& cluster) {
    // The rotation is not set here, since BackgroundBillboardSystem writes it for the clusters in
    // its LateUpdate.
    const entities::Entity entity = _world.Create(_clusterEntityArchetype);
    _world.Get<entities::Translation>(entity)->value = cluster.center;
    _world.Get<entities::Scale>(entity)->value = 1.0f;
    return entity;
}

entities::Entity BackgroundObjectEntitiesGenerator::GenerateBackgroundEntity(LevelGimmick::Gimmick gimmick,
                                                                             const Cluster& cluster,
                                                                             entities::Entity clusterEntity) {
    const entities::Entity entity = _world.Create(_backgroundObjectArchetype);
    const MeshMaterialPair look = BackgroundObjectDictionary::GetRandomMeshMaterial(gimmick);
    *_world.Get<entities::RenderMesh>(entity) = {look.mesh, look.material, _backgroundLayer};
    const glm::vec3 p = GetRandomPosition(cluster);
    // The height stays at ParkedHeight until the height tweening system first places the object
    // and overwrites y.
    _world.Get<entities::Translation>(entity)->value = {p.x, ParkedHeight, p.z};
    _world.Get<entities::Parent>(entity)->value = clusterEntity;
    // Tweening replaces the x and y scales, but z keeps this value.
    _world.Get<entities::NonUniformScale>(entity)->value = glm::vec3(ObjectScale);
    *_world.Get<entities::RenderBounds>(entity) = {look.boundsCenter, look.boundsExtents};
    // The old objects wait up to 0.1 s and sink for 0.25 s, 0.35 s in all, so the new ones begin
    // to rise at about the time the last old ones are gone.
    _world.Add<HeightTweenerAppearDelay>(entity, {Random::RangeFloat(0.35f, 0.45f)});
    return entity;
}

glm::vec3 BackgroundObjectEntitiesGenerator::GetRandomPosition(const Cluster& cluster) {
    // The range is two full turns (4 pi), which leaves the direction uniform. A uniform `rho`
    // crowds the places towards the centre: with radius 10 the reach is 7.5, and half of the draws
    // fall within 3.75.
    const float theta = Random::RangeFloat(0.0f, 12.566371f);
    const float rho = Random::RangeFloat(0.0f, 0.75f * cluster.radius);
    return {rho * std::cos(theta), rho * std::sin(theta), 0.0f};
}

}  // namespace brindle
