/*
 * Keeps idle copies of a template in a ring buffer and hands them out oldest first, so objects are
 * reused rather than created each time. A copy enters through PushObject, which parks and
 * deactivates it, and leaves through GetObject, which activates it again. The copy's `_waitingIn`
 * pointer records which queue holds it, and both directions keep it in step so that no copy is
 * queued twice. Pools register by key in Awake, so a lookup by key finds a pool only after its
 * Awake has run.
 */
#include "world/object_pool.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <map>

#include "engine/core/log.h"
#include "state/session.h"

namespace brindle {
namespace {

// A session register: the pools unregister in OnDestroy, which runs before the session goes.
struct Pools {
    // The transparent comparator lets Get search with a string_view without building a std::string
    // first.
    std::map<std::string, ObjectPool*, std::less<>> byName;
};

std::map<std::string, ObjectPool*, std::less<>>& ObjectPoolDictionary() {
    return GameSession::Get<Pools>().byName;
}

}  // namespace

// ---- PoolableObject ----

void PoolableObject::ReturnToPool() {
    // A second return would queue the copy twice and hand it to two users later.
    if (_waitingIn != nullptr) return;
    if (myPool != nullptr) {
        myPool->PushObject(*this);
    } else {
        GetTransform().SetPosition(OrphanPosition);
    }
    // Emitted last, so subscribers see the copy already parked, or moved to OrphanPosition when it
    // has no pool.
    _returnToPool.OnNext(rx::Unit{});
}

// ---- ObjectPool ----

ObjectPool* ObjectPool::Get(std::string_view key) {
    auto& dictionary = ObjectPoolDictionary();
    auto it = dictionary.find(key);
    if (it == dictionary.end()) {
        core::LogError("ObjectPool::Get(): no pool registered as \"" + std::string(key) +
                       "\"; the persistent world scene sets up the pools");
        return nullptr;
    }
    return it->second;
}

void ObjectPool::Awake() {
    if (!registerToDictionary || key.empty()) return;
    auto [it, added] = ObjectPoolDictionary().try_emplace(key, this);
    if (!added) {
        core::LogError("ObjectPool::Awake(): the key \"" + key +
                       "\" is already registered; each pool key is set up once, in the persistent scene");
        return;
    }
    // Stays false for a pool whose key was taken, so destroying that pool leaves the first pool's
    // entry alone.
    _registered = true;
}

void ObjectPool::Start() {
    StartTask(PreloadAsync(preload));
}

void ObjectPool::OnDestroy() {
    // The registry outlives the pools; a destroyed pool must not stay reachable through it.
    if (!_registered) return;
    auto& dictionary = ObjectPoolDictionary();
    auto it = dictionary.find(key);
    if (it != dictionary.end() && it->second == this) dictionary.erase(it);
    _registered = false;
}

scene::Task ObjectPool::PreloadAsync(int count) {
    for (int i = 0; i < count; ++i) {
        PushNewObject();
        // No wait follows the last copy: a count of 3 creates copies in three successive frames
        // and then ends, and a count of 0 creates none.
        if (i + 1 < count) co_await scene::WaitFrames(1);
    }
}

scene::GameObject* ObjectPool::GetObject() {
    if (_count == 0) {
        // This also applies while the preload is still running: a limited pool asked too early
        // answers null.
        if (limitPooling) return nullptr;
        PushNewObject();
        if (_count == 0) return nullptr;  // no usable template
    }
    scene::GameObject& object = Dequeue();
    // Cleared before activation, so a copy that returns itself while being activated is not
    // mistaken for an idle one and ignored.
    if (auto* po = object.GetComponent<PoolableObject>()) po->_waitingIn = nullptr;
    object.SetActive(true);
    return &object;
}

void ObjectPool::ReportMissingComponent(scene::GameObject& object) {
    core::LogError("ObjectPool::GetObject(): a copy of the pool \"" + key +
                   "\" lacks the component asked for; check the pool's template");
    PushObject(object);
}

void ObjectPool::PushObject(scene::GameObject& object) {
    auto* po = object.GetComponent<PoolableObject>();
    if (po == nullptr) {
        core::LogWarning("ObjectPool::PushObject(): \"" + object.Name() +
                         "\" has no PoolableObject; one is added so it can return later");
        po = &object.AddComponent<PoolableObject>();
    }
    PushObject(*po);
}

void ObjectPool::PushObject(PoolableObject& po) {
    if (po._waitingIn == this) return;
    if (po._waitingIn != nullptr) {
        core::LogWarning("ObjectPool::PushObject(): \"" + po.Object().Name() + "\" is idle in the pool \"" +
                         po._waitingIn->key + "\"; take it out with GetObject first");
        return;
    }
    scene::GameObject& object = po.Object();
    scene::Transform& transform = object.GetTransform();
    transform.SetParent(&GetTransform());
    transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetPosition(ParkingPosition);
    po.SetPool(this);
    object.SetActive(false);
    po._waitingIn = this;
    Enqueue(object);
}

void ObjectPool::PushNewObject() {
    if (!poolingTemplate.Valid()) {
        core::LogError("ObjectPool::PushNewObject(): the pool \"" + key + "\" has no template set");
        return;
    }
    scene::GameObject& copy = poolingTemplate.Instantiate(Object());
    ++_created;
    PushObject(copy);
}

void ObjectPool::PushNewObject(int count) {
    for (int i = 0; i < count; ++i) PushNewObject();
}

// `index` must be below `_count`; slots past the idle copies hold null.
scene::GameObject& ObjectPool::PooledObject(std::size_t index) const {
    return *_pooledObjects[(_head + index) % _pooledObjects.size()];
}

void ObjectPool::Enqueue(scene::GameObject& object) {
    if (_count == _pooledObjects.size()) {
        std::vector<scene::GameObject*> grown;
        grown.reserve(_pooledObjects.empty() ? 16 : _pooledObjects.size() * 2);
        // Copies in queue order, which unwraps the ring: with 16 full slots and `_head` at 5,
        // slots 5 to 15 come first, then 0 to 4. The oldest copy lands in slot 0, hence the
        // `_head` reset.
        for (std::size_t i = 0; i < _count; ++i) grown.push_back(&PooledObject(i));
        grown.resize(grown.capacity(), nullptr);
        _pooledObjects = std::move(grown);
        _head = 0;
    }
    _pooledObjects[(_head + _count) % _pooledObjects.size()] = &object;
    ++_count;
}

// Needs `_count` above 0, which GetObject ensures. The head wraps at the end: in a ring of 16,
// slot 15 is followed by slot 0.
scene::GameObject& ObjectPool::Dequeue() {
    scene::GameObject& object = *_pooledObjects[_head];
    _pooledObjects[_head] = nullptr;
    _head = (_head + 1) % _pooledObjects.size();
    --_count;
    return object;
}

}  // namespace brindle
