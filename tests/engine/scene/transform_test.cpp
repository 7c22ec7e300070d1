#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"

namespace brindle::scene {
namespace {

constexpr float Eps = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, Eps);
    EXPECT_NEAR(actual.y, expected.y, Eps);
    EXPECT_NEAR(actual.z, expected.z, Eps);
}

// Same rotation, whatever the sign of the quaternion.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, Eps);
}

struct EulerCase {
    glm::vec3 euler;
    glm::vec3 input;
    glm::vec3 expected;
};

// Each case would come out differently if the axes were applied in any other order.
TEST(TransformEuler, AppliesZThenXThenY) {
    const EulerCase cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // counter-clockwise seen from the camera: right turns to up
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // +x turns up into +z
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // +y turns +z into +x
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // z first: x->y, then x: y->z
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // z first: x->y, y leaves it
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},  // x first: y->z, then y: z->x
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(EulerToQuaternion(c.euler) * c.input, c.expected);
    }
}

TEST(TransformEuler, RoundTripsThroughQuaternion) {
    const glm::vec3 angles[] = {{0, 0, 0},   {10, 20, 30},   {350, 45, 270}, {80, 190, 5},
                                {300, 0, 1}, {45, 135, 225}, {90, 30, 0},    {270, 10, 0}};
    for (const glm::vec3& e : angles) {
        SCOPED_TRACE(testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
        const glm::vec3 back = QuaternionToEuler(EulerToQuaternion(e));
        // The decomposition may pick another triple for the same rotation; the rotation must match.
        ExpectSameRotation(EulerToQuaternion(back), EulerToQuaternion(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // Away from x = +-90 the triple itself comes back.
    ExpectNear(QuaternionToEuler(EulerToQuaternion({10, 20, 30})), {10, 20, 30});
    ExpectNear(QuaternionToEuler(EulerToQuaternion({-10, -20, -30})), {350, 340, 330});
}

class TransformHierarchy : public testing::Test {
protected:
    SceneManager manager;
    Scene& scene = manager.CreateScene("Test");
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& child = parent.AddChild("Child");
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();

    void SetUp() override {
        p.SetLocalPosition({1, 2, 3});
        p.SetLocalEulerAngles({0, 0, 90});
        p.SetLocalScale({2, 2, 2});
    }
};

TEST_F(TransformHierarchy, WorldValuesComposeThroughTheParent) {
    c.SetLocalPosition({1, 0, 0});
    ExpectNear(c.Position(), {1, 4, 3});  // scaled to 2, turned to +y, moved
    c.SetLocalEulerAngles({0, 0, 45});
    ExpectNear(c.EulerAngles(), {0, 0, 135});
    ExpectNear(c.WorldScale(), {2, 2, 2});
    ExpectNear(glm::vec3(c.LocalToWorldMatrix() * glm::vec4(0, 1, 0, 1)), c.TransformPoint({0, 1, 0}));
}

TEST_F(TransformHierarchy, WorldSettersRoundTrip) {
    c.SetPosition({-5, 7, 0.5f});
    ExpectNear(c.Position(), {-5, 7, 0.5f});
    const glm::quat world = EulerToQuaternion({10, 20, 30});
    c.SetRotation(world);
    ExpectSameRotation(c.Rotation(), world);
    c.SetWorldScale({1, 1, 1});
    ExpectNear(c.LocalScale(), {0.5f, 0.5f, 0.5f});
    const glm::vec3 point{3, -1, 2};
    ExpectNear(c.InverseTransformPoint(c.TransformPoint(point)), point);
    ExpectNear(c.TransformPoint(c.InverseTransformPoint(point)), point);
}

TEST_F(TransformHierarchy, ReparentingKeepsWorldPoseOrLocalValuesAsAsked) {
    c.SetLocalPosition({1, 0, 0});
    const glm::vec3 world = c.Position();
    ASSERT_TRUE(child.SetParent(nullptr, true));
    ExpectNear(c.Position(), world);
    ExpectNear(c.LocalPosition(), world);

    ASSERT_TRUE(child.SetParent(&parent, false));
    ExpectNear(c.LocalPosition(), world);
    ExpectNear(c.Position(), p.TransformPoint(world));
}

TEST_F(TransformHierarchy, RefusesToParentUnderItsOwnDescendant) {
    GameObject& grandchild = child.AddChild("Grandchild");
    EXPECT_FALSE(parent.SetParent(&grandchild));
    EXPECT_FALSE(parent.SetParent(&parent));
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_EQ(grandchild.Parent(), &child);
}

// A child moved to another place among its siblings, the order a layout lays them out in.
TEST_F(TransformHierarchy, SiblingIndexMovesAChildAmongItsSiblings) {
    GameObject& second = parent.AddChild("Second");
    GameObject& third = parent.AddChild("Third");
    auto order = [this] {
        std::string names;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) names += parent.Child(i).Name().substr(0, 1);
        return names;
    };
    ASSERT_EQ(order(), "CST");
    EXPECT_EQ(third.SiblingIndex(), 2u);
    third.SetSiblingIndex(0);
    EXPECT_EQ(order(), "TCS");
    third.SetSiblingIndex(99);  // clamped to the last place
    EXPECT_EQ(order(), "CST");
    child.SetSiblingIndex(1);
    EXPECT_EQ(order(), "SCT");
    EXPECT_EQ(second.SiblingIndex(), 0u);
}

// World values worked out from the local ones alone, the way an uncached read does.
glm::quat FreshRotation(const Transform& t) {
    return t.Parent() ? glm::normalize(FreshRotation(*t.Parent()) * t.LocalRotation()) : t.LocalRotation();
}
glm::vec3 FreshScale(const Transform& t) {
    return t.Parent() ? FreshScale(*t.Parent()) * t.LocalScale() : t.LocalScale();
}
glm::vec3 FreshPosition(const Transform& t) {
    return t.Parent() ? t.Parent()->TransformPoint(t.LocalPosition()) : t.LocalPosition();
}

// Readers skip their work while ChangeCount stands still, so it has to move with every change that
// can reach the world pose, and the world values kept between changes must never go stale.
TEST_F(TransformHierarchy, ChangeCountAndWorldValuesFollowEveryChangeUpTheChain) {
    GameObject& grandchild = child.AddChild("Grandchild");
    GameObject& other = scene.CreateObject("Other");
    Transform& g = grandchild.GetTransform();
    Transform& o = other.GetTransform();
    g.SetLocalPosition({0, 1, 0});

    struct Case {
        const char* name;
        bool parentMoves, childMoves, grandchildMoves;
        std::function<void()> change;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"parent moved", true, true, true, [&] { p.SetLocalPosition({4, 5, 6}); }},
        {"parent turned by Euler angles", true, true, true, [&] { p.SetLocalEulerAngles({0, 0, 30}); }},
        {"parent turned by a quaternion", true, true, true,
         [&] { p.SetLocalRotation(EulerToQuaternion({10, 0, 0})); }},
        {"parent scaled", true, true, true, [&] { p.SetLocalScale({1, 3, 1}); }},
        {"parent at x = 0", true, true, true, [&] { p.SetLocalPosition({0, 5, 6}); }},
        {"parent at x = -0", true, true, true, [&] { p.SetLocalPosition({-0.0f, 5, 6}); }},
        {"child translated", false, true, true, [&] { c.Translate({1, 0, 0}); }},
        {"child placed in the world", false, true, true, [&] { c.SetPosition({-2, 0, 1}); }},
        {"child turned in the world", false, true, true, [&] { c.SetEulerAngles({0, 0, 75}); }},
        {"child given a world scale", false, true, true, [&] { c.SetWorldScale({1, 1, 1}); }},
        {"grandchild moved", false, false, true, [&] { g.SetLocalPosition({2, 1, 0}); }},
        {"parent set where it is", false, false, false, [&] { p.SetLocalPosition(p.LocalPosition()); }},
        {"child translated by nothing", false, false, false, [&] { c.Translate({0, 0, 0}); }},
        {"child scaled as it is", false, false, false, [&] { c.SetLocalScale(c.LocalScale()); }},
        {"another object moved", false, false, false, [&] { o.SetLocalPosition({9, 9, 9}); }},
        {"child under the other object", false, true, true, [&] { child.SetParent(&other, true); }},
        {"the child's new parent moved", false, true, true, [&] { o.SetLocalPosition({0, -3, 0}); }},
        {"the old parent moved", true, false, false, [&] { p.SetLocalPosition({1, 1, 1}); }},
        {"child back, keeping its local values", false, true, true,
         [&] { child.SetParent(&parent, false); }},
        {"child to the root", false, true, true, [&] { child.SetParent(nullptr, true); }},
    };
    // clang-format on
    Transform* const all[] = {&p, &c, &g};
    // A watch on each is told exactly as often as its count moves on.
    std::uint64_t told[3] = {};
    TransformWatch watches[3];
    const TransformWatch::Changed tell = [](void* count) { ++*static_cast<std::uint64_t*>(count); };
    for (std::size_t i = 0; i < std::size(all); ++i) watches[i].Start(*all[i], tell, &told[i]);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Read first, so every world value is held from before the change.
        for (Transform* t : all) (void)t->Position(), (void)t->Rotation(), (void)t->WorldScale();
        const std::uint64_t before[] = {p.ChangeCount(), c.ChangeCount(), g.ChangeCount()};
        const std::uint64_t toldBefore[] = {told[0], told[1], told[2]};
        k.change();
        const bool moves[] = {k.parentMoves, k.childMoves, k.grandchildMoves};
        for (std::size_t i = 0; i < std::size(all); ++i) {
            SCOPED_TRACE(all[i]->Object().Name());
            EXPECT_EQ(all[i]->ChangeCount() != before[i], moves[i]);
            EXPECT_EQ(told[i] - toldBefore[i], all[i]->ChangeCount() - before[i]);
            EXPECT_TRUE(all[i]->Position() == FreshPosition(*all[i]));
            EXPECT_TRUE(all[i]->Rotation() == FreshRotation(*all[i]));
            EXPECT_TRUE(all[i]->WorldScale() == FreshScale(*all[i]));
        }
    }
    // -0 replacing 0 is kept: a read gives back exactly what was set.
    p.SetLocalPosition({0, 0, 0});
    (void)p.Position();
    p.SetLocalPosition({-0.0f, 0, 0});
    EXPECT_TRUE(std::signbit(p.Position().x));
}

// Watches end with whichever side goes first, and one stopping leaves the others on the transform.
TEST_F(TransformHierarchy, WatchesEndWithEitherSide) {
    const TransformWatch::Changed tell = [](void* count) { ++*static_cast<int*>(count); };
    int first = 0, second = 0, third = 0;
    TransformWatch outlived;
    {
        Transform transform(parent);
        TransformWatch a, b;
        a.Start(transform, tell, &first);
        b.Start(transform, tell, &second);
        {
            TransformWatch shortLived;
            shortLived.Start(transform, tell, &third);
        }  // gone first: the transform never calls it again
        outlived.Start(transform, tell, &third);
        a.Stop();
        transform.SetLocalPosition({1, 0, 0});
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 1);
        EXPECT_EQ(third, 1);
        // Starting on another transform moves the watch there.
        b.Start(p, tell, &second);
        transform.SetLocalPosition({2, 0, 0});
        p.SetLocalPosition({7, 0, 0});
        EXPECT_EQ(second, 2);
        EXPECT_EQ(third, 2);
    }  // the transform goes before the watch that outlives it
    EXPECT_FALSE(outlived.IsWatching());
    outlived.Stop();
    c.SetLocalPosition({3, 0, 0});
    EXPECT_EQ(third, 2);
}

}  // namespace
}  // namespace brindle::scene
