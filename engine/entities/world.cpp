/*
 * Hands out and retires entity slots: creation reuses the most recently freed index before it
 * makes a new one, and destruction strips the components first, then bumps the generation so that
 * old ids stop matching.
 */
#include "engine/entities/world.h"

#include "engine/core/slot_store.h"

namespace brindle::entities {

World& World::Default() {
    return core::ContextSlots().Get<World>();
}

Entity World::Create() {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_generations.size());
        _generations.push_back(1);
        _alive.push_back(false);
        if (_generations.size() > _coveredSlots) {
            // Covers the vector's whole capacity, not its size, so the pools are visited only when
            // it regrows: if the fifth slot takes the capacity to 8, slots six to eight skip this
            // loop.
            _coveredSlots = _generations.capacity();
            for (const auto& pool : _pools)
                if (pool) pool->CoverSlots(_coveredSlots);
        }
    }
    _alive[index] = true;
    ++_aliveCount;
    return {index, _generations[index]};
}

Entity World::Create(const Archetype& archetype) {
    const Entity entity = Create();
    for (const std::size_t type : archetype._types) _pools[type]->AddDefault(entity.index);
    return entity;
}

bool World::Destroy(Entity entity) {
    if (!IsAlive(entity)) return false;
    for (const auto& pool : _pools)
        if (pool) pool->Remove(entity.index);
    _alive[entity.index] = false;
    // Generation 0 means "none", so skip it on wrap-around.
    if (++_generations[entity.index] == 0) _generations[entity.index] = 1;
    _free.push_back(entity.index);
    --_aliveCount;
    return true;
}

void World::Clear() {
    for (std::uint32_t index = 0; index < _generations.size(); ++index)
        if (_alive[index]) Destroy({index, _generations[index]});
}

}  // namespace brindle::entities
