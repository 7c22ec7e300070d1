/*
 * Checks that WritableProperty keeps a value in memory and in the preference store in step, for
 * the four value types it is used with here. The typed tests run once per type, taking sample
 * values and a raw store reader from Values and the expected stored form from StoredForm. Reading
 * the store directly, not through the property, is what shows when a write happened. The plain
 * tests at the end cover behaviour particular to bool and int.
 */
#include "state/writable_property.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/prefs/temp_store.h"

namespace brindle {
namespace {

using prefs::Store;

// Per value type: a value other than the default, a second value, and what the store holds.
template <typename T>
struct Values;
template <>
struct Values<int> {
    static int A() { return 3; }
    static int B() { return -8; }
    // The fallback -999 differs from both samples, so an absent key cannot pass for a stored
    // value.
    static int Stored(const std::string& key) { return Store().GetInt(key, -999); }
};
template <>
struct Values<bool> {
    // A must differ from the default false, which leaves false for B. The bool runs therefore also
    // show that a change back to the default is stored as 0 and not skipped.
    static bool A() { return true; }
    static bool B() { return false; }
    static int Stored(const std::string& key) { return Store().GetInt(key, -999); }
};
template <>
struct Values<float> {
    // Both samples are exact in binary, so the tests can compare floats with plain equality.
    static float A() { return 2.5f; }
    static float B() { return -0.125f; }
    static float Stored(const std::string& key) { return Store().GetFloat(key, -999.0f); }
};
template <>
struct Values<std::string> {
    // The apostrophe checks that a quote character comes back from the store unchanged.
    static std::string A() { return "a'b"; }
    static std::string B() { return "other"; }
    static std::string Stored(const std::string& key) { return Store().GetString(key, "<absent>"); }
};

// The stored form of a value: bools are ints 1 and 0.
template <typename T>
auto StoredForm(const T& v) {
    // The branch is chosen at compile time, so the return type is int for bool and T otherwise,
    // matching what Values<T>::Stored returns.
    if constexpr (std::is_same_v<T, bool>) {
        return v ? 1 : 0;
    } else {
        return v;
    }
}

template <typename T>
class WritablePropertyTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test can use the key "k" without
    // seeing another's value.
    prefs::testing::TempStore _store;
};

using ValueTypes = ::testing::Types<int, bool, float, std::string>;
TYPED_TEST_SUITE(WritablePropertyTest, ValueTypes);

TYPED_TEST(WritablePropertyTest, ANonDefaultInitialValueIsStoredAtOnce) {
    using V = Values<TypeParam>;
    WritableProperty<TypeParam> property("k", V::A());
    EXPECT_EQ(property.Value(), V::A());
    EXPECT_EQ(V::Stored("k"), StoredForm(V::A()));
}

TYPED_TEST(WritablePropertyTest, ADefaultInitialValueWritesNothing) {
    WritableProperty<TypeParam> property("k", TypeParam{});
    EXPECT_EQ(property.Value(), TypeParam{});
    EXPECT_FALSE(Store().HasKey("k"));
}

TYPED_TEST(WritablePropertyTest, TheStoredValueWinsOverTheInitialOne) {
    using V = Values<TypeParam>;
    { WritableProperty<TypeParam>("k", V::A()).SetValue(V::B()); }
    // The temporary above stored A and then B, so the initial A given here must lose to the stored
    // B.
    WritableProperty<TypeParam> property("k", V::A());
    EXPECT_EQ(property.Value(), V::B());
}

TYPED_TEST(WritablePropertyTest, AChangeIsStoredBeforeSubscribersHearOfIt) {
    using V = Values<TypeParam>;
    WritableProperty<TypeParam> property("k", V::A());
    std::vector<TypeParam> heard;
    std::vector<decltype(StoredForm(V::A()))> storedWhenHeard;
    rx::Subscription subscription = property.Subscribe([&](const TypeParam& v) {
        heard.push_back(v);
        // Reading the store inside the callback fixes the order: for int, a notification sent
        // before the write would record 3 here instead of -8.
        storedWhenHeard.push_back(V::Stored("k"));
    });
    property.SetValue(V::B());
    EXPECT_EQ(heard, (std::vector<TypeParam>{V::A(), V::B()}));
    EXPECT_EQ(storedWhenHeard.back(), StoredForm(V::B()));
}

TYPED_TEST(WritablePropertyTest, AssigningTheCurrentValueWritesNothingAndNotifiesNobody) {
    using V = Values<TypeParam>;
    WritableProperty<TypeParam> property("k", V::A());
    int calls = 0;
    rx::Subscription subscription = property.Subscribe([&](const TypeParam&) { ++calls; });
    Store().DeleteKey("k");  // a write would bring the key back
    property.SetValue(V::A());
    EXPECT_EQ(calls, 1);  // the greeting only
    EXPECT_FALSE(Store().HasKey("k"));
}

TYPED_TEST(WritablePropertyTest, TheValueSurvivesAReopenOfTheStore) {
    using V = Values<TypeParam>;
    { WritableProperty<TypeParam>("k", TypeParam{}).SetValue(V::A()); }
    // The first property is gone and the store reopened, so A can only come from what was saved;
    // the initial value is the default.
    this->_store.Reopen();
    WritableProperty<TypeParam> property("k", TypeParam{});
    EXPECT_EQ(property.Value(), V::A());
}

TYPED_TEST(WritablePropertyTest, TwoPropertiesOnOneKeyShareOnlyTheStoredValue) {
    using V = Values<TypeParam>;
    WritableProperty<TypeParam> first("k", V::A());
    WritableProperty<TypeParam> second("k", V::A());
    first.SetValue(V::B());
    EXPECT_EQ(V::Stored("k"), StoredForm(V::B()));
    // A property reads the store when constructed and does not follow later writes by another one,
    // so second still holds A while a new property on the same key gets B.
    EXPECT_EQ(second.Value(), V::A());
    EXPECT_EQ(WritableProperty<TypeParam>("k", V::A()).Value(), V::B());
}

TEST(WritableBoolProperty, OnlyAStoredOneReadsAsTrue) {
    prefs::testing::TempStore temp;
    // Only an exact 1 counts as true, so 2 and -1 read as false. Each row is tried with both
    // initial values to show that an existing key makes the initial one irrelevant.
    const std::vector<std::pair<int, bool>> cases = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        Store().SetInt("flag", stored);
        EXPECT_EQ(WritableBoolProperty("flag", true).Value(), expected);
        EXPECT_EQ(WritableBoolProperty("flag", false).Value(), expected);
    }
    // With the key gone the initial value counts again, and being other than the default it is
    // written at once as 1.
    Store().DeleteKey("flag");
    EXPECT_TRUE(WritableBoolProperty("flag", true).Value());
    EXPECT_EQ(Store().GetInt("flag", -1), 1);
}

TEST(WritableIntProperty, AKeyHoldingAnotherTypeReadsAsTheInitialValueAndIsReplaced) {
    prefs::testing::TempStore temp;
    // The text "12" is not converted to a number: the int property falls back to its initial 4 and
    // overwrites the key with an int.
    Store().SetString("count", "12");
    WritableIntProperty count("count", 4);
    EXPECT_EQ(count.Value(), 4);
    EXPECT_EQ(Store().GetInt("count", -1), 4);
}

TEST(WritableIntProperty, ForcedNotifyWritesAndNotifiesTheSameValue) {
    prefs::testing::TempStore temp;
    WritableIntProperty count("count", 4);
    int calls = 0;
    rx::Subscription subscription = count.AsReadOnly().Subscribe([&](int) { ++calls; });
    // Removing the key makes the forced write visible, since the value itself stays 4. The two
    // calls are the greeting and the forced notification.
    Store().DeleteKey("count");
    count.SetValueAndForceNotify(4);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Store().GetInt("count", -1), 4);
}

}  // namespace
}  // namespace brindle
