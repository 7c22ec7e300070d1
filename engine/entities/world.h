#pragma once

// The small entity store: entities are generation-counted ids, each component type lives in a
// sparse set (dense arrays of entities and values, plus an index by entity), and an archetype is
// a list of component types an entity is created with. Sections: Entity, component pools, World.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace brindle::entities {

// ---- Entity ----------------------------------------------------------------------------------

// Generation 0 is "none"; a slot's generation changes when its entity is destroyed, so a stale id
// is rejected instead of reaching whatever reused the slot.
struct Entity {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsValid() const { return generation != 0; }
    friend bool operator==(Entity, Entity) = default;
};

// ---- Component pools -------------------------------------------------------------------------

namespace detail {

inline std::size_t NextTypeIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

template <typename T>
std::size_t TypeIndex() {
    static const std::size_t index = NextTypeIndex();
    return index;
}

class PoolBase {
public:
    virtual ~PoolBase() = default;
    virtual void AddDefault(std::uint32_t entity) = 0;
    virtual bool Remove(std::uint32_t entity) = 0;

    bool Contains(std::uint32_t entity) const { return entity < _sparse.size() && _sparse[entity] != 0; }
    std::size_t Size() const { return _dense.size(); }
    const std::vector<std::uint32_t>& Entities() const { return _dense; }
    // Room in the index map for every entity slot the world has, so adding a component to a live
    // entity never grows it: growth happens when the world makes new slots, not in later frames.
    void CoverSlots(std::size_t slots) {
        if (_sparse.size() < slots) _sparse.resize(slots, 0);
    }

protected:
    std::vector<std::uint32_t> _sparse;  // entity index -> dense position + 1; 0 = absent
    std::vector<std::uint32_t> _dense;   // entity indices
};

template <typename T>
class Pool final : public PoolBase {
public:
    T& Emplace(std::uint32_t entity, T value) {
        if (Contains(entity)) return _values[_sparse[entity] - 1] = std::move(value);
        if (entity >= _sparse.size()) _sparse.resize(entity + 1, 0);
        _dense.push_back(entity);
        _values.push_back(std::move(value));
        _sparse[entity] = static_cast<std::uint32_t>(_dense.size());
        return _values.back();
    }
    void AddDefault(std::uint32_t entity) override { Emplace(entity, T{}); }
    bool Remove(std::uint32_t entity) override {
        if (!Contains(entity)) return false;
        // Swap with the last, so the arrays stay dense.
        const std::uint32_t position = _sparse[entity] - 1;
        const std::uint32_t last = _dense.back();
        _dense[position] = last;
        _values[position] = std::move(_values.back());
        _sparse[last] = position + 1;
        _dense.pop_back();
        _values.pop_back();
        _sparse[entity] = 0;
        return true;
    }
    T* Find(std::uint32_t entity) { return Contains(entity) ? &_values[_sparse[entity] - 1] : nullptr; }
    T& At(std::size_t position) { return _values[position]; }
    void Reserve(std::size_t count) {
        _dense.reserve(count);
        _values.reserve(count);
    }

private:
    std::vector<T> _values;
};

}  // namespace detail

// ---- World -----------------------------------------------------------------------------------

class World;

// Component types an entity starts with, default-constructed. Built once (it creates the pools, so
// making entities from it later allocates only when a pool outgrows its reserve).
class Archetype {
public:
    std::size_t ComponentCount() const { return _types.size(); }

private:
    friend class World;
    std::vector<std::size_t> _types;
};

// Main thread only. Pointers and references to components stay valid until a component of the same
// type is added to or removed from any entity.
class World {
public:
    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game's systems share (the background, the tile presenter): the current engine
    // context's, made on first use and destroyed with it.
    static World& Default();

    Entity Create();
    Entity Create(const Archetype& archetype);
    // False for none or a stale id.
    bool Destroy(Entity entity);
    bool IsAlive(Entity entity) const {
        return entity.generation != 0 && entity.index < _generations.size() &&
               _generations[entity.index] == entity.generation && _alive[entity.index];
    }
    std::size_t AliveCount() const { return _aliveCount; }
    // Every entity index handed out so far is below this.
    std::size_t SlotCount() const { return _generations.size(); }
    // Destroys every entity; ids handed out before stay stale.
    void Clear();

    template <typename... Ts>
    Archetype CreateArchetype() {
        Archetype archetype;
        (archetype._types.push_back(EnsurePool<Ts>().first), ...);
        return archetype;
    }

    // Adds or replaces; nullptr for a stale id.
    template <typename T>
    T* Add(Entity entity, T value = {}) {
        if (!IsAlive(entity)) return nullptr;
        return &EnsurePool<T>().second->Emplace(entity.index, std::move(value));
    }
    template <typename T>
    bool Remove(Entity entity) {
        detail::Pool<T>* pool = FindPool<T>();
        return pool != nullptr && IsAlive(entity) && pool->Remove(entity.index);
    }
    template <typename T>
    T* Get(Entity entity) {
        detail::Pool<T>* pool = FindPool<T>();
        return pool != nullptr && IsAlive(entity) ? pool->Find(entity.index) : nullptr;
    }
    template <typename T>
    bool Has(Entity entity) {
        return Get<T>(entity) != nullptr;
    }
    template <typename T>
    std::size_t Count() {
        detail::Pool<T>* pool = FindPool<T>();
        return pool != nullptr ? pool->Size() : 0;
    }
    // Room for `count` components of T without growing.
    template <typename T>
    void Reserve(std::size_t count) {
        EnsurePool<T>().second->Reserve(count);
    }

    // Calls f(Entity, Ts&...) for every entity with all of Ts, walking the smallest of their pools
    // from the back. f may destroy the entity it is given or remove its components; other structural
    // changes to these pools inside f are not safe. Allocates nothing.
    template <typename... Ts, typename F>
    void Each(F&& f) {
        static_assert(sizeof...(Ts) > 0, "World::Each(): name at least one component type");
        std::tuple<detail::Pool<Ts>*...> pools{FindPool<Ts>()...};
        bool missing = false;
        std::apply([&](auto*... p) { missing = ((p == nullptr) || ...); }, pools);
        if (missing) return;
        const detail::PoolBase* smallest = nullptr;
        std::apply(
            [&](auto*... p) {
                ((smallest = smallest == nullptr || p->Size() < smallest->Size() ? p : smallest), ...);
            },
            pools);
        const std::vector<std::uint32_t>& entities = smallest->Entities();
        for (std::size_t i = entities.size(); i-- > 0;) {
            if (i >= entities.size()) continue;  // f removed more than its own entity
            const std::uint32_t index = entities[i];
            const bool all = std::apply([&](auto*... p) { return (p->Contains(index) && ...); }, pools);
            if (!all) continue;
            const Entity entity{index, _generations[index]};
            std::apply([&](auto*... p) { f(entity, *p->Find(index)...); }, pools);
        }
    }

private:
    template <typename T>
    std::pair<std::size_t, detail::Pool<T>*> EnsurePool() {
        static_assert(std::is_default_constructible_v<T>,
                      "entity components are plain default-constructible data");
        const std::size_t type = detail::TypeIndex<T>();
        if (type >= _pools.size()) _pools.resize(type + 1);
        if (!_pools[type]) {
            _pools[type] = std::make_unique<detail::Pool<T>>();
            _pools[type]->CoverSlots(_coveredSlots);
        }
        return {type, static_cast<detail::Pool<T>*>(_pools[type].get())};
    }
    template <typename T>
    detail::Pool<T>* FindPool() {
        const std::size_t type = detail::TypeIndex<T>();
        return type < _pools.size() ? static_cast<detail::Pool<T>*>(_pools[type].get()) : nullptr;
    }

    std::vector<std::unique_ptr<detail::PoolBase>> _pools;
    std::vector<std::uint32_t> _generations;
    std::vector<bool> _alive;
    std::vector<std::uint32_t> _free;
    std::size_t _aliveCount = 0;
    std::size_t _coveredSlots = 0;  // every pool's index map holds this many slots
};

}  // namespace brindle::entities
