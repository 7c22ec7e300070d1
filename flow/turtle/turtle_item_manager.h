#pragma once

#include "engine/rx/observable.h"
#include "engine/scene/component.h"

namespace brindle {

// The turtle items the player owns and the progress towards the next stage skip. The three values
// are persisted and shared by every user through the static operations; they exist from the moment
// the first manager is created (it sits in a persistent scene). Before that HasItem() is false and
// nothing else changes anything.
class TurtleItemManager : public scene::Component {
public:
    static constexpr const char* TurtleItemKey = "turtle_item";
    static constexpr const char* TurtleItemUsageAccumulatedKey = "turtle_item_usage_acc";
    static constexpr const char* LeastTurtleItemUsageToSkipKey = "least_turtle_item_skip";
    static constexpr int InitialTurtleItems = 3;
    static constexpr int DefaultLeastUsageToSkip = 5;
    // Stored values are kept in these bounds when loaded (and written back so), and counts never
    // pass MaxStoredCount, so no sum can overflow.
    static constexpr int MaxStoredCount = 9999;
    static constexpr int MinLeastUsageToSkip = 1;

    static bool HasItem();
    // Spends one item, towards the next skip unless `towardSkip` is false (a run at reduced game
    // speed earns nothing for the turtle); nothing without an item.
    static void Use(bool towardSkip = true);
    static void Gain(int count);
    static bool CanSkip();
    // Starts the count towards the next skip again; a surplus is not kept.
    static void Skip();

    // The current value on subscription, then every change. Subscribing before the values exist gives
    // a stream that never emits.
    static rx::Observable<int> TurtleItem();
    static rx::Observable<int> TurtleItemUsageAccumulated();
    static rx::Observable<int> LeastTurtleItemUsageToSkip();
    // The same values read once; 0 before they exist.
    static int TurtleItemCount();
    static int UsageAccumulatedCount();
    static int LeastUsageToSkipCount();

    static bool Exists();
    // Drops the values so the next manager reads the store again. For tests.
    static void Reset();

protected:
    void Awake() override;
};

}  // namespace brindle
