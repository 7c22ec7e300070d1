/*
 * Runs an Animator through fixed 1/60 s frames and checks which state it is in, which clip frame
 * it shows and what it writes to a sprite region or a material float. The fixture builds one
 * three-state machine; a test sets parameters or calls Play, runs frames, then reads the result.
 * Clips play at 12 frames per second, so n frames spent in a state give clip frame floor(n / 5),
 * wrapped for a looping clip and held at the last one otherwise.
 */
#include "engine/render/scene/animator.h"

#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "tests/engine/render/scene/render_scene_fixture.h"

namespace brindle::render {
namespace {

// A column is a quarter of the texture wide: column 2 gives {0.5, 0, 0.75, 1}. Columns from 4 on
// run past 1, which does no harm here because the regions are just compared for equality.
glm::vec4 Cell(int column) {
    const float u = 0.25f * static_cast<float>(column);
    return {u, 0.0f, u + 0.25f, 1.0f};
}

Animator::State Clip(std::string name, int firstCell, int frames, bool loop) {
    Animator::State state;
    state.name = std::move(name);
    // The second field is the frame's own index as a float; the material test reads it back
    // through floatProperty.
    for (int i = 0; i < frames; ++i) state.frames.push_back({Cell(firstCell + i), static_cast<float>(i)});
    state.frameRate = 12.0f;  // a new frame every 5 frames of 1/60 s
    state.loop = loop;
    return state;
}

// The runner's machine: run, jump while "Jumping", dead on "Dead" from anywhere.
class AnimatorTest : public testing::RenderSceneFixture {
protected:
    AnimatorTest() {
        scene::GameObject& runner = world.CreateObject("Runner");
        sprite = &runner.AddComponent<SpriteRenderer>();
        animator = &runner.AddComponent<Animator>();
        animator->spriteRenderer = sprite;
        // States and parameters are added before the transitions, because AddTransition refuses a
        // state index or parameter it does not know. Run goes in first and is the state the
        // machine starts in without a Play call.
        run = animator->AddState(Clip("Run", 0, 2, true));
        jump = animator->AddState(Clip("Jump", 2, 3, false));
        dead = animator->AddState(Clip("Dead", 5, 1, false));
        animator->AddBool("Jumping");
        animator->AddTrigger("Dead");
        using Mode = Animator::ConditionMode;
        EXPECT_TRUE(animator->AddTransition({run, jump, {{Jumping, Mode::IfTrue}}}));
        EXPECT_TRUE(animator->AddTransition({jump, run, {{Jumping, Mode::IfFalse}}}));
        EXPECT_TRUE(animator->AddTransition({Animator::AnyState, dead, {{Dead, Mode::Trigger}}}));
    }

    const Animator::ParameterId Jumping = Animator::StringToHash("Jumping");
    const Animator::ParameterId Dead = Animator::StringToHash("Dead");
    SpriteRenderer* sprite = nullptr;
    Animator* animator = nullptr;
    int run = 0, jump = 0, dead = 0;
};

TEST_F(AnimatorTest, FramesStepAtTheClipRateOverFixedFrames) {
    struct Case {
        bool jumping;
        int frames;
        int expectedFrame;
    };
    // Run loops over 2 cells; Jump holds its last of 3 (the first frame enters it).
    const Case cases[] = {{false, 1, 0}, {false, 4, 0}, {false, 5, 1}, {false, 9, 1}, {false, 10, 0},
                          {true, 1, 0},  {true, 6, 1},  {true, 11, 2}, {true, 60, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.jumping ? "jump" : "run") << " after " << c.frames);
        // Play restarts Run, so each case counts from zero. For Jump after 6 frames, one frame
        // takes the transition and five more give 5 / 60 * 12 = 1, which is cell 2 + 1 = 3.
        animator->Play(run);
        animator->SetBool(Jumping, c.jumping);
        Frames(c.frames);
        EXPECT_EQ(animator->CurrentState(), c.jumping ? jump : run);
        EXPECT_EQ(animator->CurrentFrame(), c.expectedFrame);
        EXPECT_EQ(sprite->region, Cell((c.jumping ? 2 : 0) + c.expectedFrame));
    }
}

TEST_F(AnimatorTest, ParametersMoveBetweenStatesAndTriggersAreConsumed) {
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    animator->SetBool("Jumping", true);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
    animator->SetBool("Jumping", false);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Run");

    EXPECT_TRUE(animator->SetTrigger("Dead"));
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), dead);
    Frames(10);
    // The trigger was used up: the any-state transition does not restart Dead every frame.
    EXPECT_GT(animator->StateTime(), 0.1f);

    EXPECT_TRUE(animator->Play("Run"));
    // No frame has run since Play, so Play itself must write the first region to the sprite.
    EXPECT_EQ(sprite->region, Cell(0));
    EXPECT_FALSE(animator->Play("Fly"));
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreRefused) {
    using Mode = Animator::ConditionMode;
    EXPECT_FALSE(animator->SetBool("Side", true));
    EXPECT_FALSE(animator->SetTrigger(Jumping));  // a bool, not a trigger
    EXPECT_FALSE(animator->AddTransition({run, 9, {}}));
    EXPECT_FALSE(animator->AddTransition({run, jump, {{Animator::StringToHash("Side"), Mode::IfTrue}}}));
    EXPECT_FALSE(animator->AddTransition({run, jump, {{Dead, Mode::IfTrue}}}));
    // One log line per refusal, which also shows that building the machine in the constructor
    // logged nothing.
    EXPECT_EQ(logs.size(), 5u);
}

TEST_F(AnimatorTest, EventsRunOnceWhenReachedAndExitTimeLeavesAfterOnePass) {
    int puffs = 0;
    Animator::State smoke = Clip("Smoke", 0, 4, false);
    smoke.events.push_back({2, [&] { ++puffs; }});
    const int smokeState = animator->AddState(std::move(smoke));
    // There is no condition, so the final flag alone holds the transition back until the clip has
    // played through.
    animator->AddTransition({smokeState, run, {}, true});
    animator->Play(smokeState);

    // 9 / 60 * 12 = 1.8, still frame 1; the tenth frame reaches 2.0 and fires the event. The clip
    // ends at 20 frames, where 20 / 60 * 12 = 4, and the transition is taken on the frame after
    // that.
    Frames(9);  // frame 1
    EXPECT_EQ(puffs, 0);
    Frames(1);  // frame 2
    EXPECT_EQ(puffs, 1);
    Frames(9);  // frame 3, the last, held
    EXPECT_EQ(animator->CurrentState(), smokeState);
    Frames(1);  // four frames played: done
    EXPECT_TRUE(animator->IsStateFinished());
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), run);
    EXPECT_EQ(puffs, 1);

    // A step long enough to skip frames still runs the skipped frame's event, once.
    animator->Play(smokeState);
    // Ten seconds cover 120 clip frames of a four-frame clip, so the event must be found between
    // the old and new position, not by comparing with the current frame.
    animator->Step(10.0f);
    EXPECT_EQ(puffs, 2);
}

TEST_F(AnimatorTest, DrivesAMaterialFloatAndCanFollowRealTime) {
    const PropertyId frameProperty = PropertyId::Of("_Frame");
    scene::GameObject& flag = world.CreateObject("Flag");
    auto& quad = flag.AddComponent<MeshRenderer>(mesh, material);
    auto& flipBook = flag.AddComponent<Animator>();
    flipBook.meshRenderer = &quad;
    flipBook.floatProperty = frameProperty;
    flipBook.useUnscaledTime = true;
    flipBook.AddState(Clip("Wave", 0, 4, true));

    loop.GetClock().SetTimeScale(0.0f);  // the tutorial's pause
    Frames(16);
    // 16 / 60 * 12 = 3.2, so the unscaled flip book shows frame 3. The runner's two-frame loop
    // would be at frame 1 had its time moved too.
    EXPECT_EQ(quad.FindProperty(frameProperty)->value.x, 3.0f);
    EXPECT_EQ(animator->CurrentFrame(), 0);  // game time stood still
}

}  // namespace
}  // namespace brindle::render
