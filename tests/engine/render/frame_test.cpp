/*
 * Checks how Frame records submissions into flat lists that a renderer reads later. Batches refer
 * to runs of the shared instance list, and lines share one point list. Clear empties the lists but
 * keeps their storage, so the same Frame can be refilled each frame.
 */
#include "engine/render/frame.h"

#include <gtest/gtest.h>

namespace brindle::render {
namespace {

TEST(Frame, ClearKeepsCapacitySoSteadyFramesDoNotReallocate) {
    FrameCapacity capacity;
    // Both limits exceed what fill adds: 300 instances, and 10 characters from the two strings.
    capacity.instances = 400;
    capacity.chars = 64;
    Frame frame(capacity);
    auto fill = [&] {
        frame.BeginBatch({}, {});
        for (int i = 0; i < 300; ++i) frame.AddInstance({});
        frame.DrawText("12", {}, glm::mat4(1.0f));
        frame.CanvasText("Stage 12", {0, 0}, {});
    };
    fill();
    const Instance* instances = frame.Instances().data();
    const CanvasCommand* canvas = frame.Canvas().data();
    for (int i = 0; i < 3; ++i) {
        frame.Clear();
        EXPECT_TRUE(frame.Instances().empty());
        fill();
    }
    // Unchanged data pointers after three clear and fill rounds show that the storage was reused.
    EXPECT_EQ(frame.Instances().data(), instances);
    EXPECT_EQ(frame.Canvas().data(), canvas);
    EXPECT_EQ(frame.TextOf(frame.Texts()[0]), "12");
    EXPECT_EQ(frame.TextOf(frame.Canvas()[0]), "Stage 12");
}

TEST(Frame, InstancesGoToTheLatestBatchAndNeedOne) {
    Frame frame;
    frame.AddInstance({});  // no batch yet: dropped
    frame.BeginBatch({}, {});
    frame.AddInstance({});
    frame.BeginBatch({}, {});
    frame.AddInstance({});
    frame.AddInstance({});
    ASSERT_EQ(frame.Batches().size(), 2u);
    EXPECT_EQ(frame.Instances().size(), 3u);
    // The first batch owns instance 0, so the second starts at 1 and covers 1 and 2.
    EXPECT_EQ(frame.Batches()[1].firstInstance, 1u);
    EXPECT_EQ(frame.Batches()[1].instanceCount, 2u);
}

TEST(Frame, LinesNeedTwoPoints) {
    Frame frame;
    const glm::vec3 one[] = {{0, 0, 0}};
    const glm::vec3 two[] = {{0, 0, 0}, {0, 0, -1}};
    frame.DrawLine(one, 0.1f, glm::vec4(1.0f));
    frame.DrawLine(two, 0.1f, glm::vec4(1.0f));
    ASSERT_EQ(frame.Lines().size(), 1u);
    // Two points, not three: the refused line leaves none behind.
    EXPECT_EQ(frame.LinePoints().size(), 2u);
}

}  // namespace
}  // namespace brindle::render
