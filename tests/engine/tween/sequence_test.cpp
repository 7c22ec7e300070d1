/*
 * Checks sequences by playing them frame by frame and comparing a log of callback events and the
 * values left on a transform or a float. The expected numbers rest on sixty frames to the second,
 * so 0.25 s is frame 15. The fixture's frame counter and event list are shared: Run moves the
 * counter, and callbacks made by Mark write it into the list. The cases cover placement on the
 * timeline, late reading of start values, killing, looping, nesting and the empty sequence.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/engine/tween/tween_test_support.h"
#include "tests/support/log_expectation.h"

namespace brindle::tween {
namespace {

using namespace testing_support;
using testing::ElementsAre;
constexpr float Eps = 1e-4f;

class Sequences : public TweenFixture {
protected:
    std::vector<std::string> events;
    int frame = 0;

    // Runs frames one by one, stamping each event with the frame it happened in.
    void Run(int frames) {
        // The counter goes up before the frame is played, so a callback fired during the first
        // frame is stamped 1, not 0. Calling Frames directly plays time without moving the stamp.
        for (int i = 0; i < frames; ++i) {
            ++frame;
            Frames(1);
        }
    }
    // The frame number is read when the callback fires, not when Mark is called, while the name is
    // copied into the lambda. The lambda holds the fixture pointer, so it must not outlive the
    // test.
    std::function<void()> Mark(std::string name) {
        return [this, name] { events.push_back(name + "@" + std::to_string(frame)); };
    }
    Tween Linear(Tween t) { return t.SetEase(Ease::Linear); }
};

TEST_F(Sequences, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    float a = 0, b = 0, c = 0, d = 0;
    auto floatTo = [&](float& v, float seconds) {
        return Linear(tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, seconds));
    };
    Sequence seq = tweens.CreateSequence();
    // Append starts at the current end and Join starts with the last appended item, so a covers 0
    // to 0.5 s and b 0 to 0.25 s. The interval moves the end to 0.75 s, where the callback sits
    // and c begins. The two inserts name absolute times and do not lengthen the whole, which ends
    // at 1.0 s.
    seq.Append(floatTo(a, 0.5f).OnComplete(Mark("a")))
        .Join(floatTo(b, 0.25f).OnComplete(Mark("b")))
        .AppendInterval(0.25f)
        .AppendCallback(Mark("callback"))
        .Append(floatTo(c, 0.25f).OnComplete(Mark("c")))
        .Insert(0.1f, floatTo(d, 0.1f).OnComplete(Mark("d")))
        .InsertCallback(0.0f, Mark("first"));
    seq.OnComplete(Mark("sequence"));
    EXPECT_NEAR(seq.Duration(), 1.0f, Eps);
    EXPECT_EQ(tweens.ActiveCount(), 1u);  // the contents play as part of the sequence

    Run(15);
    // Frame 15 is 0.25 s: a is halfway, b has just ended, and c must not have been written yet.
    EXPECT_NEAR(a, 0.5f, Eps);
    EXPECT_NEAR(b, 1.0f, Eps);
    EXPECT_EQ(c, 0.0f);
    Run(45);
    // Stamps are times multiplied by 60: d ends at 0.1 + 0.1 s, frame 12, and the callback at 0.75
    // s is frame 45. On frame 60 the last content reports before the sequence does.
    EXPECT_THAT(events, ElementsAre("first@1", "d@12", "b@15", "a@30", "callback@45", "c@60", "sequence@60"));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(c, 1.0f);
}

TEST_F(Sequences, TweensOfOneValueTakeTheirStartWhenReached) {
    // The star slot's pop: shrink, grow past, call back, settle.
    Sequence seq = tweens.CreateSequence();
    seq.Append(Linear(tweens.Scale(transform, 0.8f, 0.25f)))
        .Append(Linear(tweens.Scale(transform, 1.2f, 0.25f)))
        .AppendCallback(Mark("disappear"))
        .Append(Linear(tweens.Scale(transform, 1.0f, 0.5f)));
    Run(15);
    EXPECT_NEAR(transform.LocalScale().x, 0.8f, Eps);
    Run(15);
    EXPECT_NEAR(transform.LocalScale().x, 1.2f, Eps);
    EXPECT_THAT(events, ElementsAre("disappear@30"));
    Run(15);
    // Halfway from 1.2 to 1.0 is 1.1. Had this tween taken its start on creation, when the scale
    // was still 1.0, it would stand at 1.0 here.
    EXPECT_NEAR(transform.LocalScale().x, 1.1f, Eps);
}

TEST_F(Sequences, KillWithCompletionLandsOnEveryEndAndRunsWhatIsLeft) {
    struct Case {
        bool complete;
        float scaleAfter;
        std::vector<std::string> events;
    };
    // The kill comes 0.25 s into the 0.5 s shrink from 1.0 to 0.8, hence 0.9 for the plain case.
    // With completion, the scale passes on to the last tween's end, 1.0, and the callback not yet
    // reached runs before the sequence's own.
    const Case cases[] = {
        {false, 0.9f, {}},
        {true, 1.0f, {"callback@0", "done@0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete ? "complete" : "plain");
        // Both cases share one transform and event list, so whatever the previous case left must
        // be reset first.
        transform.SetLocalScale(glm::vec3(1.0f));
        transform.SetLocalPosition(glm::vec3(0.0f));
        events.clear();
        frame = 0;
        Sequence seq = tweens.CreateSequence();
        seq.Append(Linear(tweens.Scale(transform, 0.8f, 0.5f)))
            .AppendCallback(Mark("callback"))
            .Append(tweens.Scale(transform, 1.0f, 0.5f))
            .Join(tweens.LocalMoveY(transform, 3.0f, 0.5f))
            .OnComplete(Mark("done"));
        // Frames is used instead of Run, so the counter stays 0 and the expected stamps read @0.
        Frames(15);
        Tween inner = seq;  // handles name the same tween
        inner.Kill(c.complete);
        EXPECT_NEAR(transform.LocalScale().x, c.scaleAfter, Eps);
        EXPECT_EQ(transform.LocalPosition().y, c.complete ? 3.0f : 0.0f);
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(Sequences, ContentsCannotBeKilledOnTheirOwn) {
    Tween inner = Linear(tweens.Scale(transform, 2.0f, 1.0f));
    Sequence seq = tweens.CreateSequence();
    seq.Append(inner);
    // The expectation has to exist before the refused kill, which is what logs the warning.
    test_support::ExpectLog refused(core::LogLevel::Warning, "the tween belongs to a sequence");
    inner.Kill();
    EXPECT_TRUE(inner.IsActive());
    // The refused kill leaves the content playing to its full value, and its handle goes inactive
    // once the sequence has ended.
    Run(60);
    EXPECT_EQ(transform.LocalScale().x, 2.0f);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(Sequences, LoopingSequenceReplaysFromItsStartValuesAndCallbacks) {
    Sequence seq = tweens.CreateSequence();
    seq.Append(Linear(tweens.LocalMoveY(transform, 100.0f, 0.25f)))
        .Append(Linear(tweens.LocalMoveY(transform, 0.0f, 0.25f)))
        .AppendCallback(Mark("again"))
        .SetLoops(3);
    // One loop is 0.5 s, or 30 frames, so frame 45 is 15 frames into the second loop, exactly
    // where the upward move peaks.
    Run(15 + 30);  // into the second loop's first half
    EXPECT_NEAR(transform.LocalPosition().y, 100.0f, Eps);
    Run(7);
    // Seven of the 15 downward frames have passed, so y is about 100 * (1 - 7/15) = 53.
    EXPECT_GT(transform.LocalPosition().y, 40.0f);
    // 45 + 7 + 38 = 90 frames, the end of the third and last loop.
    Run(38);
    EXPECT_THAT(events, ElementsAre("again@30", "again@60", "again@90"));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, CallbackMayKillItsOwnSequenceAndStartANewOne) {
    Sequence first = tweens.CreateSequence();
    Sequence second;
    // The lambda captures both handles by reference, so they are declared outside it and live
    // until the test ends. It fires at 0.1 s, about frame 6, while its own sequence is being
    // played, and the replacement's 30 frames fit well within the 60 run below.
    first.AppendInterval(0.1f).AppendCallback([&] {
        first.Kill();
        second = tweens.CreateSequence();
        second.Append(Linear(tweens.Scale(transform, 3.0f, 0.5f)));
    });
    first.Append(tweens.LocalMoveX(transform, 50.0f, 1.0f));
    Run(60);
    EXPECT_FALSE(first.IsActive());
    // The move appended after the callback must never start, since the sequence was killed before
    // reaching it.
    EXPECT_EQ(transform.LocalPosition().x, 0.0f);
    EXPECT_EQ(transform.LocalScale().x, 3.0f);
}

TEST_F(Sequences, NestedSequencesAndDelayedContentsShiftTheTimeline) {
    Sequence inner = tweens.CreateSequence();
    inner.Append(Linear(tweens.LocalMoveX(transform, 1.0f, 0.5f)));
    Sequence outer = tweens.CreateSequence();
    outer.Append(inner)
        .Append(Linear(tweens.LocalMoveY(transform, 1.0f, 0.5f)).SetDelay(0.25f))
        .OnComplete(Mark("done"));
    // The delay counts towards the length: 0.5 s for the nested sequence, 0.25 s of delay and 0.5
    // s of movement. The y move therefore spans frames 45 to 75.
    EXPECT_NEAR(outer.Duration(), 1.25f, Eps);
    Run(30);
    EXPECT_NEAR(transform.LocalPosition().x, 1.0f, Eps);
    Run(15);
    EXPECT_NEAR(transform.LocalPosition().y, 0.0f, Eps);  // its delay just ran out
    Run(15);
    EXPECT_NEAR(transform.LocalPosition().y, 0.5f, Eps);
    Run(15);
    EXPECT_THAT(events, ElementsAre("done@75"));
}

TEST_F(Sequences, EmptySequenceCompletesOnItsFirstFrame) {
    Sequence seq = tweens.CreateSequence();
    seq.OnComplete(Mark("done"));
    // With no contents the length is zero, yet completion still waits for a frame to be played.
    Run(1);
    EXPECT_THAT(events, ElementsAre("done@1"));
}

}  // namespace
}  // namespace brindle::tween
