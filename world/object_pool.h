#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/task.h"

namespace brindle {

class ObjectPool;

// On every pooled copy: remembers its pool and gives itself back to it.
class PoolableObject : public scene::Component {
public:
    // Where a copy that returns without a pool is left.
    static constexpr glm::vec3 OrphanPosition{1000.0f, 1000.0f, 0.0f};

    ObjectPool* myPool = nullptr;

    void SetPool(ObjectPool* op) { myPool = op; }
    // Back into its pool (parked, inactive); without a pool it is only moved out of sight.
    void ReturnToPool();
    rx::Observable<rx::Unit> OnReturnToPool() const { return _returnToPool.AsObservable(); }

    // True while the copy sits idle in a pool's queue.
    bool IsPooled() const { return _waitingIn != nullptr; }

private:
    friend class ObjectPool;
    rx::Subject<rx::Unit> _returnToPool;
    ObjectPool* _waitingIn = nullptr;
};

// A first-in first-out queue of inactive copies of one template, filled one copy per frame from its
// first frame, grown on demand and found by key. Copies stay children of the pool while in use.
class ObjectPool : public scene::Component {
public:
    // Idle copies wait here, inactive, with identity rotation.
    static constexpr glm::vec3 ParkingPosition{2000.0f, 2000.0f, 0.0f};

    // Set in the scene. The template's root must carry a PoolableObject.
    scene::Template poolingTemplate;
    int preload = 0;
    bool registerToDictionary = true;
    std::string key;
    // When true the pool never grows: an empty pool hands out nothing.
    bool limitPooling = false;

    // The pool registered under `key`; null (logged) for a key that was never registered.
    static ObjectPool* Get(std::string_view key);

    const std::string& Key() const { return key; }

    // The oldest idle copy, activated, still parked where it waited: the caller places it.
    scene::GameObject* GetObject();
    // The copy's T; a copy without one goes straight back (logged) and the answer is none.
    template <typename T>
    T* GetObject() {
        scene::GameObject* object = GetObject();
        if (object == nullptr) return nullptr;
        if (T* t = object->GetComponent<T>()) return t;
        ReportMissingComponent(*object);
        return nullptr;
    }

    // Takes an object (back) in: child of the pool, parked, inactive, at the back of the queue.
    void PushObject(scene::GameObject& object);
    void PushObject(PoolableObject& po);
    void PushNewObject();
    void PushNewObject(int count);
    // Creates `count` copies, the first at once and one more in each following frame.
    scene::Task PreloadAsync(int count);

    std::size_t PooledCount() const { return _count; }
    // The idle copy `index` places behind the oldest one.
    scene::GameObject& PooledObject(std::size_t index) const;
    // Copies made so far, idle or in use; the number only grows.
    std::size_t CreatedCount() const { return _created; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ReportMissingComponent(scene::GameObject& object);
    void Enqueue(scene::GameObject& object);
    scene::GameObject& Dequeue();

    // A ring buffer that only grows (doubling) when full, so recycling never allocates.
    std::vector<scene::GameObject*> _pooledObjects;
    std::size_t _head = 0;
    std::size_t _count = 0;
    std::size_t _created = 0;
    bool _registered = false;
};

}  // namespace brindle
