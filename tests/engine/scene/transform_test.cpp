#include "engine/scene/transform.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace brindle::scene
