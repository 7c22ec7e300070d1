/*
 * Checks how ReactiveProperty delivers its value: Subscribe calls the new subscriber at once with
 * the current value, and a later SetValue notifies when the value differs. The tests record what a
 * subscriber received in a vector and compare the whole sequence, so a missing, extra or reordered
 * call fails. The later tests use the property from inside a callback, setting it again,
 * subscribing to it or destroying it in the middle of a notification.
 */
#include "engine/rx/reactive_property.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brindle::rx {
namespace {

TEST(ReactivePropertyTest, GreetsWithTheCurrentValueThenNotifiesChanges) {
    struct Step {
        std::string name;
        std::function<void(ReactiveProperty<int>&)> act;
        std::vector<int> expected;  // everything the subscriber saw, greeting included
    };
    const std::vector<Step> steps = {
        {"greeting only", [](ReactiveProperty<int>&) {}, {5}},
        {"change", [](ReactiveProperty<int>& p) { p.SetValue(6); }, {5, 6}},
        {"same value is silent", [](ReactiveProperty<int>& p) { p.SetValue(5); }, {5}},
        {"forced same value notifies", [](ReactiveProperty<int>& p) { p.SetValueAndForceNotify(5); }, {5, 5}},
        {"back and forth",
         [](ReactiveProperty<int>& p) {
             // Starting from 5, the first call notifies with 6, the second finds 6 already stored
             // and stays silent, and the third is a change again. With the greeting that makes 5,
             // 6, 5.
             p.SetValue(6);
             p.SetValue(6);
             p.SetValue(5);
         },
         {5, 6, 5}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ReactiveProperty<int> property(5);
        std::vector<int> seen;
        Subscription s = property.Subscribe([&](int v) { seen.push_back(v); });
        step.act(property);
        EXPECT_EQ(seen, step.expected);
    }
}

TEST(ReactivePropertyTest, ReadOnlyViewFollowsTheOwner) {
    ReactiveProperty<std::string> property("a");
    ReadOnlyReactiveProperty<std::string> view = property.AsReadOnly();
    std::vector<std::string> seen;
    Subscription s = view.Subscribe([&](const std::string& v) { seen.push_back(v); });
    property.SetValue("b");
    EXPECT_EQ(view.Value(), "b");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(ReactivePropertyTest, ViewOutlivingTheOwnerKeepsTheLastValueAndStaysSilent) {
    auto property = std::make_unique<ReactiveProperty<int>>(3);
    ReadOnlyReactiveProperty<int> view = property->AsReadOnly();
    Subscription s = view.Subscribe([](int) {});
    property->SetValue(4);
    property.reset();
    EXPECT_EQ(view.Value(), 4);
    EXPECT_FALSE(s.IsActive());
    int calls = 0;
    // With the owner gone, subscribing through the view returns an inactive handle and gives no
    // greeting, even though the view can still report 4.
    EXPECT_FALSE(view.Subscribe([&](int) { ++calls; }).IsActive());
    EXPECT_EQ(calls, 0);
}

TEST(ReactivePropertyTest, SettingAgainDuringANotificationLeavesEverySubscriberOnTheLatestValue) {
    // B clamps the value; A and C must not end on the value B rejected, and nobody sees a value older
    // than one it has already seen.
    ReactiveProperty<int> property(0);
    std::vector<int> a, b, c;
    Subscription sa = property.Subscribe([&](int v) { a.push_back(v); });
    Subscription sb = property.Subscribe([&](int v) {
        b.push_back(v);
        // The condition also ends the recursion, since 10 does not pass it. C comes after B in
        // subscription order, so when its turn comes the value is already 10 and it goes from 0
        // straight to 10.
        if (v > 10) property.SetValue(10);
    });
    Subscription sc = property.Subscribe([&](int v) { c.push_back(v); });

    property.SetValue(50);
    EXPECT_EQ(property.Value(), 10);
    EXPECT_EQ(a, (std::vector<int>{0, 50, 10}));
    EXPECT_EQ(b, (std::vector<int>{0, 50, 10}));
    EXPECT_EQ(c, (std::vector<int>{0, 10}));
}

TEST(ReactivePropertyTest, SubscriberAddedDuringANotificationIsGreetedButNotNotified) {
    ReactiveProperty<int> property(1);
    std::vector<int> late;
    Subscription lateHandle;
    Subscription s = property.Subscribe([&](int v) {
        // The test for 2 ignores the greeting with 1, and the handle lives outside the callback so
        // that the new subscription outlasts this call.
        if (v == 2 && !lateHandle) lateHandle = property.Subscribe([&](int x) { late.push_back(x); });
    });
    property.SetValue(2);
    EXPECT_EQ(late, std::vector<int>{2});  // greeting only
    property.SetValue(3);
    EXPECT_EQ(late, (std::vector<int>{2, 3}));
}

TEST(ReactivePropertyTest, OwnerDestroyedByItsOwnSubscriberIsSafe) {
    auto property = std::make_unique<ReactiveProperty<std::string>>("alive");
    std::vector<std::string> seen;
    Subscription first = property->Subscribe([&](const std::string& v) {
        // This destroys the property while its own SetValue is still running. The second
        // subscriber has not been reached yet and must not be called afterwards, so it keeps just
        // its greeting.
        if (v == "dying") property.reset();
    });
    Subscription second = property->Subscribe([&](const std::string& v) { seen.push_back(v); });
    property->SetValue("dying");
    EXPECT_EQ(property, nullptr);
    EXPECT_EQ(seen, std::vector<std::string>{"alive"});
}

TEST(ReactivePropertyTest, OperatorStateSeesTheGreeting) {
    // Skip(1) on a property skips the current value, not the first change.
    ReactiveProperty<int> property(1);
    std::vector<int> seen;
    Subscription s = property.AsObservable().Skip(1).Subscribe([&](int v) { seen.push_back(v); });
    property.SetValue(2);
    EXPECT_EQ(seen, std::vector<int>{2});
}

}  // namespace
}  // namespace brindle::rx
