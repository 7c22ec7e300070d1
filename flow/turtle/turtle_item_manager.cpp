/*
 * Keeps the item count, the uses that earn a stage skip and the number of uses a skip needs as one
 * set of values held by the session. Awake creates the set and the static operations work on it;
 * before that, or after Reset, reads give zero or false and changes do nothing. Use spends an item
 * and adds progress, CanSkip compares that progress with the threshold, and Skip clears it.
 */
#include "flow/turtle/turtle_item_manager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "state/session.h"
#include "state/writable_property.h"

namespace brindle {
namespace {

// The stored value comes from a file anyone can edit: keep it in range, as "next_level" is.
void ClampStored(WritableIntProperty& property, const char* key, int low, int high) {
    const int stored = property.Value();
    const int valid = std::clamp(stored, low, high);
    // A value in range is left alone, so only a corrected one is logged and written back; a stored
    // item count of -4 becomes 0.
    if (valid == stored) return;
    core::LogWarning(std::string("TurtleItemManager: stored \"") + key + "\" " + std::to_string(stored) +
                     " is out of range; using " + std::to_string(valid));
    property.SetValue(valid);
}

struct Values {
    WritableIntProperty turtleItem{TurtleItemManager::TurtleItemKey, TurtleItemManager::InitialTurtleItems};
    WritableIntProperty usageAccumulated{TurtleItemManager::TurtleItemUsageAccumulatedKey, 0};
    WritableIntProperty leastUsageToSkip{TurtleItemManager::LeastTurtleItemUsageToSkipKey,
                                         TurtleItemManager::DefaultLeastUsageToSkip};

    Values() {
        using M = TurtleItemManager;
        ClampStored(turtleItem, M::TurtleItemKey, 0, M::MaxStoredCount);
        ClampStored(usageAccumulated, M::TurtleItemUsageAccumulatedKey, 0, M::MaxStoredCount);
        // The lower bound of 1 keeps CanSkip() false right after Skip() has set the progress to 0.
        ClampStored(leastUsageToSkip, M::LeastTurtleItemUsageToSkipKey, M::MinLeastUsageToSkip,
                    M::MaxStoredCount);
    }
};

struct HeldValues {
    std::unique_ptr<Values> values;
};

// Returns the slot itself by reference, so Awake can fill it and Reset can empty it.
std::unique_ptr<Values>& Held() {
    return GameSession::Get<HeldValues>().values;
}

// Resolved when subscribed, so a stream taken before the manager existed still finds the values.
rx::Observable<int> Lazy(WritableIntProperty Values::*member) {
    return rx::Observable<int>([member](rx::Observable<int>::Observer observer) -> rx::Subscription {
        // Nothing connects this subscriber later: once the values exist, it has to subscribe
        // again.
        if (!Held()) return {};
        return ((*Held()).*member).Subscribe(std::move(observer));
    });
}

}  // namespace

void TurtleItemManager::Awake() {
    // A later manager keeps the existing values, and with them their subscribers.
    if (!Held()) Held() = std::make_unique<Values>();
}

bool TurtleItemManager::Exists() {
    return Held() != nullptr;
}

void TurtleItemManager::Reset() {
    Held().reset();
}

bool TurtleItemManager::HasItem() {
    return Held() && Held()->turtleItem.Value() > 0;
}

void TurtleItemManager::Use(bool towardSkip) {
    if (!HasItem()) return;
    Held()->turtleItem.SetValue(Held()->turtleItem.Value() - 1);
    if (!towardSkip) return;
    Held()->usageAccumulated.SetValue(std::min(Held()->usageAccumulated.Value() + 1, MaxStoredCount));
}

void TurtleItemManager::Gain(int count) {
    if (!Held()) return;
    // Both are within 0..MaxStoredCount once clamped, so the sum cannot overflow.
    const int items = Held()->turtleItem.Value();
    // A negative count takes items away but stops at 0: with 3 items, -5 is clamped to -3. With
    // 9998 items, 5 is clamped to 1.
    Held()->turtleItem.SetValue(items + std::clamp(count, -items, MaxStoredCount - items));
}

bool TurtleItemManager::CanSkip() {
    return Held() && Held()->usageAccumulated.Value() >= Held()->leastUsageToSkip.Value();
}

void TurtleItemManager::Skip() {
    // CanSkip() is not checked here, so calling this below the threshold discards the progress
    // made.
    if (Held()) Held()->usageAccumulated.SetValue(0);
}

rx::Observable<int> TurtleItemManager::TurtleItem() {
    return Lazy(&Values::turtleItem);
}
rx::Observable<int> TurtleItemManager::TurtleItemUsageAccumulated() {
    return Lazy(&Values::usageAccumulated);
}
rx::Observable<int> TurtleItemManager::LeastTurtleItemUsageToSkip() {
    return Lazy(&Values::leastUsageToSkip);
}

int TurtleItemManager::TurtleItemCount() {
    return Held() ? Held()->turtleItem.Value() : 0;
}
int TurtleItemManager::UsageAccumulatedCount() {
    return Held() ? Held()->usageAccumulated.Value() : 0;
}
int TurtleItemManager::LeastUsageToSkipCount() {
    return Held() ? Held()->leastUsageToSkip.Value() : 0;
}

}  // namespace brindle
