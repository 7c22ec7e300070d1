#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace brindle::render {
namespace {

Camera LookingAlongZ(float roll = 0.0f) {
    Camera camera;
    camera.position = {0.0f, 0.0f, -10.0f};
    camera.rotation = glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
    camera.fieldOfView = 60.0f;
    return camera;
}

// The world is left-handed with +z away from the camera; GL clip space must see +x on the right
// and +y at the top, and a positive roll must turn the view counter-clockwise.
TEST(CameraProjection, WorldAxesLandOnTheExpectedSideOfTheScreen) {
    struct Case {
        const char* name;
        float roll;
        glm::vec3 point;
        int signX, signY;
    } cases[] = {
        {"+x is right", 0.0f, {1, 0, 0}, 1, 0},
        {"+y is up", 0.0f, {0, 1, 0}, 0, 1},
        {"-x is left", 0.0f, {-1, 0, 0}, -1, 0},
        // A left turn runs along -x; the rig's +45 roll shows that leg going up-left.
        {"-x after +45 roll is up-left", 45.0f, {-1, 0, 0}, -1, 1},
        {"+x after +90 roll is down", 90.0f, {1, 0, 0}, 0, -1},
    };
    for (const Case& c : cases) {
        const glm::vec4 ndc = ProjectToClip(LookingAlongZ(c.roll), 1.6f, c.point);
        SCOPED_TRACE(c.name);
        ASSERT_GT(ndc.w, 0.0f);
        auto sign = [](float v) { return v > 1e-4f ? 1 : v < -1e-4f ? -1 : 0; };
        EXPECT_EQ(sign(ndc.x), c.signX);
        EXPECT_EQ(sign(ndc.y), c.signY);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

TEST(CameraProjection, VerticalFieldOfViewReachesTheTopEdge) {
    for (float fov : {8.0f, 60.0f, 67.0f}) {
        Camera camera = LookingAlongZ();
        camera.fieldOfView = fov;
        const float distance = 10.0f;
        const float edge = distance * std::tan(glm::radians(fov) * 0.5f);
        const glm::vec4 ndc = ProjectToClip(camera, 2.0f, {0.0f, edge, 0.0f});
        EXPECT_NEAR(ndc.y, 1.0f, 1e-4f) << fov;
        // Aspect 2: the same distance sideways is halfway to the right edge.
        EXPECT_NEAR(ProjectToClip(camera, 2.0f, {edge, 0.0f, 0.0f}).x, 0.5f, 1e-4f) << fov;
    }
}

TEST(CameraProjection, NearerPointsGetSmallerDepthAndPointsBehindAreFlagged) {
    const Camera camera = LookingAlongZ();
    EXPECT_LT(ProjectToClip(camera, 1.0f, {0, 0, 0}).z, ProjectToClip(camera, 1.0f, {0, 0, 20}).z);
    EXPECT_LE(ProjectToClip(camera, 1.0f, {0, 0, -20}).w, 0.0f);
}

TEST(CameraProjection, CanvasHasOriginTopLeftAndYDown) {
    const glm::mat4 projection = CanvasProjection(320.0f, 200.0f);
    const glm::vec4 topLeft = projection * glm::vec4(0, 0, 0, 1);
    const glm::vec4 bottomRight = projection * glm::vec4(320, 200, 0, 1);
    EXPECT_NEAR(topLeft.x, -1.0f, 1e-5f);
    EXPECT_NEAR(topLeft.y, 1.0f, 1e-5f);
    EXPECT_NEAR(bottomRight.x, 1.0f, 1e-5f);
    EXPECT_NEAR(bottomRight.y, -1.0f, 1e-5f);
}

TEST(CameraLayers, MaskSelectsLayersAndRejectsOutOfRange) {
    Camera camera;
    camera.layerMask = (1u << 0) | (1u << 5);
    EXPECT_TRUE(camera.SeesLayer(0));
    EXPECT_TRUE(camera.SeesLayer(5));
    EXPECT_FALSE(camera.SeesLayer(1));
    EXPECT_FALSE(camera.SeesLayer(-1));
    EXPECT_FALSE(camera.SeesLayer(32));
}

}  // namespace
}  // namespace brindle::render
