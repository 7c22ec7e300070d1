/*
 * Checks single tweens: how they ease, delay, loop, end and get killed, which clock they follow,
 * and how they write transforms. Most tests build on FloatTo, whose tween writes the fixture's
 * value and counts completions, then step frames at sixty to the second and compare both. Linear
 * easing keeps the expected numbers simple fractions of the way. The last test manages its own
 * manager to see what handles do once it is gone.
 */
#include <gmock/gmock.h>

#include "tests/engine/tween/tween_test_support.h"

namespace brindle::tween {
namespace {

using namespace testing_support;
constexpr float Eps = 1e-4f;

class Tweens : public TweenFixture {
protected:
    float value = 0.0f;
    int completions = 0;

    // The setters return the tween, so a test can chain further ones and replace the linear ease.
    // The lambdas hold the fixture pointer and read or write the shared value, so two such tweens
    // at once would write the same float.
    Tween FloatTo(float end, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this] { ++completions; });
    }
};

TEST_F(Tweens, RunsForItsDurationCompletesOnceAndIsRemoved) {
    Tween t = FloatTo(10.0f, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    Frames(30);
    EXPECT_NEAR(value, 5.0f, Eps);
    // Frame 59 of 60 must still be short of the end, with no completion reported.
    Frames(29);
    EXPECT_LT(value, 10.0f);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    Frames(10);
    EXPECT_EQ(completions, 1);
    // Even a kill that asks for completion must not run the callback a second time on a finished
    // tween.
    t.Kill(true);  // inert handle
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, EaseShapesTheValueOnTheWay) {
    FloatTo(1.0f, 1.0f).SetEase(Ease::InQuad);
    Frames(30);
    // Halfway through, the quadratic ease gives 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(value, 0.25f, Eps);
}

TEST_F(Tweens, StartValueIsReadWhenTheDelayEnds) {
    FloatTo(10.0f, 1.0f).SetDelay(0.5f);
    Frames(15);
    EXPECT_EQ(value, 0.0f);
    value = 4.0f;  // somebody else moves it meanwhile
    // The first 15 frames use up the rest of the 0.5 s delay and the next 30 are half the
    // movement, so the value is 4 + (10 - 4) / 2 = 7. A start read at creation would give 5.
    Frames(15 + 30);
    EXPECT_NEAR(value, 7.0f, Eps);
    Frames(30);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, KillWithAndWithoutCompletion) {
    struct Case {
        bool complete;
        float expectedValue;
        int expectedCompletions;
    };
    // 15 of 60 frames bring the value to 2.5, where a plain kill leaves it; completion jumps to 10
    // and runs the callback.
    for (const Case c : {Case{false, 2.5f, 0}, Case{true, 10.0f, 1}}) {
        SCOPED_TRACE(c.complete ? "complete" : "plain");
        value = 0.0f;
        completions = 0;
        Tween t = FloatTo(10.0f, 1.0f);
        Frames(15);
        t.Kill(c.complete);
        EXPECT_NEAR(value, c.expectedValue, Eps);
        EXPECT_EQ(completions, c.expectedCompletions);
        EXPECT_FALSE(t.IsActive());
        // A further full duration shows that the killed tween no longer writes or completes.
        Frames(60);
        EXPECT_NEAR(value, c.expectedValue, Eps);
    }
    // Completing a tween whose delay has not run out still lands on the end value.
    value = 0.0f;
    FloatTo(3.0f, 1.0f).SetDelay(5.0f).Kill(true);
    EXPECT_EQ(value, 3.0f);
}

TEST_F(Tweens, LoopsRestartOrYoyo) {
    struct Case {
        int loops;
        LoopType type;
        float at1_5s, atEnd;
        int completionsAtEnd;
    };
    const Case cases[] = {
        {2, LoopType::Restart, 5.0f, 10.0f, 1},
        {2, LoopType::Yoyo, 5.0f, 0.0f, 1},
        {3, LoopType::Yoyo, 5.0f, 10.0f, 1},
        {-1, LoopType::Restart, 5.0f, 5.0f, 0},  // forever: still going at 3.5 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << " loops, type " << static_cast<int>(c.type));
        value = 0.0f;
        completions = 0;
        Tween t = FloatTo(10.0f, 1.0f).SetLoops(c.loops, c.type);
        // 1.5 s is halfway through the second loop, where restart and yoyo both read 5, so the end
        // value is what tells them apart: two yoyo loops finish back at 0, three at 10.
        Frames(90);
        EXPECT_NEAR(value, c.at1_5s, Eps);
        // Finite cases play out the rest of their loops, for instance 60 * 3 - 90 = 90 frames. The
        // endless one gets 120 more, reaching 3.5 s.
        Frames(c.loops < 0 ? 120 : 60 * c.loops - 90);
        EXPECT_NEAR(value, c.atEnd, Eps);
        EXPECT_EQ(completions, c.completionsAtEnd);
        // For finite cases the handle is already inert and the count stays 1; for the endless one
        // this kill supplies its only completion.
        t.Kill(true);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(Tweens, RealTimeRunsWhileTheTimeScaleIsZero) {
    float realValue = 0.0f;
    loop.GetClock().SetTimeScale(0.0f);
    Frames(1);
    FloatTo(10.0f, 1.0f);
    tweens.To([&] { return realValue; }, [&](float v) { realValue = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(core::TimeDomain::Real);
    // With the scale at zero, only the tween on real time advances, to half of 10.
    Frames(30);
    EXPECT_EQ(value, 0.0f);
    EXPECT_NEAR(realValue, 5.0f, Eps);
    loop.GetClock().SetTimeScale(1.0f);
    // The game-time tween starts moving only now and gets halfway, while the real-time one plays
    // its second half and ends.
    Frames(30);
    EXPECT_NEAR(value, 5.0f, Eps);
    EXPECT_EQ(realValue, 10.0f);
}

TEST_F(Tweens, TransformValues) {
    transform.SetLocalPosition({1, 2, 3});
    tweens.MoveX(transform, 5.0f, 0.5f).SetEase(Ease::Linear);
    tweens.Scale(transform, 2.0f, 0.5f).SetEase(Ease::Linear);
    glm::vec4 colour(1, 1, 1, 1);
    tweens.To([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, glm::vec4(0, 0.5f, 1, 0), 0.5f)
        .SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(transform.LocalPosition().x, 3.0f, Eps);
    // The position has a tween on x alone, so y and z must keep their values, even with a scale
    // tween running on the same transform.
    EXPECT_EQ(transform.LocalPosition().y, 2.0f);  // only x moves
    EXPECT_EQ(transform.LocalPosition().z, 3.0f);
    EXPECT_NEAR(transform.LocalScale().y, 1.5f, Eps);
    EXPECT_NEAR(colour.y, 0.75f, Eps);
    EXPECT_NEAR(colour.w, 0.5f, Eps);
    Frames(15);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(5, 2, 3));
}

TEST_F(Tweens, WorldMoveUnderAParentLandsOnTheWorldTarget) {
    scene::GameObject& child = object.AddChild("Child");
    // The moved and turned parent makes world and local targets differ: world (0, 0, 5) is local
    // (0, 10, 5) here. Writing the target as a local position would land at world (10, 0, 5).
    transform.SetLocalPosition({10, 0, 0});
    transform.SetLocalEulerAngles({0, 0, 90});
    tweens.Move(child.GetTransform(), glm::vec3(0, 0, 5), 0.5f);
    Frames(30);
    const glm::vec3 world = child.GetTransform().Position();
    EXPECT_NEAR(world.x, 0.0f, Eps);
    EXPECT_NEAR(world.y, 0.0f, Eps);
    EXPECT_NEAR(world.z, 5.0f, Eps);
}

TEST_F(Tweens, RotationTakesTheShortWayOrTheFullCircle) {
    struct Case {
        RotateMode mode;
        glm::vec3 target;
        float zAtHalf;  // with a linear ease
        float zAtEnd;
    };
    // EulerAngles goes through the numbers as given, so 0 to 360 is a full turn with 180 at half.
    // Shortest to 270 turns by -90 instead, and its halfway -45 reads as 315.
    const Case cases[] = {
        {RotateMode::EulerAngles, {0, 0, 360}, 180.0f, 0.0f},
        {RotateMode::Shortest, {0, 0, 360}, 0.0f, 0.0f},      // already there
        {RotateMode::Shortest, {0, 0, 270}, 315.0f, 270.0f},  // -90 the short way
        {RotateMode::EulerAngles, {0, 0, 270}, 135.0f, 270.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " to " << c.target.z);
        transform.SetLocalEulerAngles({0, 0, 0});
        tweens.LocalRotate(transform, c.target, 1.0f, c.mode).SetEase(Ease::Linear);
        Frames(30);
        EXPECT_NEAR(transform.LocalEulerAngles().z, c.zAtHalf, 0.01f);
        Frames(30);
        const float z = transform.LocalEulerAngles().z;
        // Measures the distance around the circle, so a reading of 359.995 against an expected 0
        // counts as 0.005 off.
        EXPECT_NEAR(std::min(std::abs(z - c.zAtEnd), 360.0f - std::abs(z - c.zAtEnd)), 0.0f, 0.01f);
    }
}

TEST_F(Tweens, DestroyingTheTargetKillsItsTweensWithoutCompleting) {
    scene::GameObject& doomed = scene.CreateObject("Doomed");
    Tween move =
        tweens.LocalMove(doomed.GetTransform(), glm::vec3(5), 1.0f).OnComplete([this] { ++completions; });
    // A tween made from a getter and setter has no object of its own; SetTarget ties its life to
    // one.
    Tween bound = FloatTo(1.0f, 1.0f).SetTarget(doomed);
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.LocalMove(transform, glm::vec3(1), 0.2f));
    seq.Append(tweens.Scale(doomed.GetTransform(), 2.0f, 0.2f));
    // Ten frames are still inside the sequence's first 12-frame step, which moves a surviving
    // transform. The sequence must die all the same, because its later step targets the destroyed
    // object.
    Frames(10);
    doomed.Destroy();
    Frames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(bound.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    Frames(60);  // nothing touches the freed transform (the sanitizer build would tell)
}

TEST(TweenHandles, OutlivingTheirManagerAreInert) {
    // The handles are declared outside the block so that they outlive the manager destroyed at its
    // end.
    Tween tween;
    Sequence sequence;
    float value = 0.0f;
    {
        TweenManager manager;
        tween = manager.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
        sequence = manager.CreateSequence();
        ASSERT_TRUE(tween.IsActive());
    }
    // A new manager may sit where the old one was; the old handles must not reach it either.
    TweenManager successor;
    Tween fresh = successor.To([&] { return value; }, [&](float v) { value = v; }, 2.0f, 1.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(tween.Duration(), 0.0f);
    // Setters on a dead handle must still return something that can be chained, and the kill must
    // neither write the value nor complete.
    tween.SetDelay(1.0f).Kill(true);
    // Appending to a dead sequence must not take the live tween in: it stays active and is still
    // counted by its own manager below.
    sequence.Append(fresh).AppendInterval(1.0f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(successor.ActiveCount(), 1u);
}

}  // namespace
}  // namespace brindle::tween
