/*
 * Checks that a StaticEvent passes its arguments to subscribers in the order they subscribed,
 * counts the live ones and stops calling a subscriber once its handle is disposed.
 */
#include "engine/rx/static_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindle::rx {
namespace {

// Constant-initialised, like a class-wide event reached from other static initialisers.
constinit StaticEvent<int, const std::string&> OnLevelClear;

TEST(StaticEventTest, DeliversEveryArgumentToEachSubscriber) {
    EXPECT_EQ(OnLevelClear.SubscriberCount(), 0u);
    // Invoking with no subscribers is allowed and nothing is stored for later ones, so the log
    // below begins with a3! and holds no entry for level 0.
    OnLevelClear.Invoke(0, "before anyone listens");

    std::vector<std::string> seen;
    Subscription a = OnLevelClear.Subscribe(
        [&](int level, const std::string& why) { seen.push_back("a" + std::to_string(level) + why); });
    Subscription b = OnLevelClear.Subscribe(
        [&](int level, const std::string& why) { seen.push_back("b" + std::to_string(level) + why); });
    EXPECT_EQ(OnLevelClear.SubscriberCount(), 2u);
    OnLevelClear.Invoke(3, "!");
    a.Dispose();
    EXPECT_EQ(OnLevelClear.SubscriberCount(), 1u);
    OnLevelClear.Invoke(4, "?");
    EXPECT_EQ(seen, (std::vector<std::string>{"a3!", "b3!", "b4?"}));
}

}  // namespace
}  // namespace brindle::rx
