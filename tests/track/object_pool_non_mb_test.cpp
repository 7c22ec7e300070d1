/*
 * Exercises the pull and push cycle of an object pool: an empty pool creates an object, pushed
 * objects come back first in, first out with their contents untouched, and a push is refused for
 * an object that is already waiting or did not come from the pool. Created() counts the objects
 * made so far and Count() those waiting now, so the two together tell reuse from creation.
 */
#include "track/object_pool_non_mb.h"

#include <gtest/gtest.h>

#include <vector>

namespace brindle {
namespace {

struct Item {
    int value = 0;
};

TEST(ObjectPoolNonMB, PullOnAnEmptyPoolCreatesAFreshObject) {
    ObjectPoolNonMB<Item> pool;
    Item& first = pool.Pull();
    Item& second = pool.Pull();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(pool.Created(), 2u);
    EXPECT_EQ(pool.Count(), 0u);
}

TEST(ObjectPoolNonMB, ReusesOldestFirst) {
    ObjectPoolNonMB<Item> pool;
    Item& a = pool.Pull();
    Item& b = pool.Pull();
    a.value = 1;
    EXPECT_TRUE(pool.Push(a));
    EXPECT_TRUE(pool.Push(b));
    EXPECT_EQ(&pool.Pull(), &a);
    EXPECT_EQ(a.value, 1);  // the pool hands objects back as they were
    EXPECT_EQ(&pool.Pull(), &b);
    EXPECT_EQ(pool.Created(), 2u);
}

TEST(ObjectPoolNonMB, KeepsOrderWhileGrowingAroundTheEnd) {
    ObjectPoolNonMB<Item> pool;
    std::vector<Item*> items;
    for (int i = 0; i < 20; ++i) items.push_back(&pool.Pull());
    std::vector<Item*> expected;
    for (int i = 0; i < 6; ++i) pool.Push(*items[i]);
    // Move the head forward so later pushes wrap past the end of the buffer before it grows.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(&pool.Pull(), items[i]);
    // Six objects went in and four came out, so 4 and 5 wait at the front. Pushing 6 to 19 and
    // then 0 to 3 makes 2 + 14 + 4 = 20 waiting, in exactly that order.
    expected = {items[4], items[5]};
    for (int i = 6; i < 20; ++i) {
        pool.Push(*items[i]);
        expected.push_back(items[i]);
    }
    for (int i = 0; i < 4; ++i) {
        pool.Push(*items[i]);
        expected.push_back(items[i]);
    }
    ASSERT_EQ(pool.Count(), expected.size());
    for (Item* item : expected) EXPECT_EQ(&pool.Pull(), item);
    EXPECT_EQ(pool.Created(), 20u);
}

TEST(ObjectPoolNonMB, RefusesASecondPushAndForeignObjects) {
    ObjectPoolNonMB<Item> pool;
    Item& a = pool.Pull();
    EXPECT_TRUE(pool.Push(a));
    EXPECT_FALSE(pool.Push(a));
    EXPECT_EQ(pool.Count(), 1u);
    Item foreign;
    // This object was never handed out by Pull, so Push must return false and leave the count at
    // 1.
    EXPECT_FALSE(pool.Push(foreign));
    EXPECT_EQ(pool.Count(), 1u);
    // Two pulls never hand out the same object.
    EXPECT_NE(&pool.Pull(), &pool.Pull());
}

}  // namespace
}  // namespace brindle
