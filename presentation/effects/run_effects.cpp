/*
 * Turns what happens in a run into dots from the burst pool. Awake subscribes to stars, gems,
 * judged taps and death, and answers with bursts at the runner, while Update spaces out the trail
 * by frame time. The subscriptions are tied to the component's lifetime.
 */
#include "presentation/effects/run_effects.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/frame_loop.h"
#include "engine/rx/unit.h"
#include "engine/scene/transform.h"
#include "progress/level_progress_manager.h"
#include "runner/player_object.h"
#include "runner/tap_feedback.h"
#include "state/motion_setting.h"

namespace brindle {
namespace {

// Over the tile tops, under the top of a hop.
constexpr float EffectZ = -0.15f;

}  // namespace

bool RunEffects::Trails(float speed) const {
    return speed >= trailSpeed && !MotionSetting::Reduced();
}

glm::vec3 RunEffects::RunnerAt() const {
    const glm::vec3 at = playerObject->GetTransform().Position();
    // Smaller z is nearer the camera, so the min keeps a runner below the tile tops from pulling
    // the effect down with it: z 0.5 gives -0.15, z -0.4 gives -0.55.
    return {at.x, at.y, std::min(at.z, 0.0f) + EffectZ};
}

void RunEffects::Awake() {
    if (playerObject == nullptr || bursts == nullptr) {
        // Update uses both pointers unchecked, so it must not run without them.
        SetEnabled(false);
        return;
    }
    LevelProgressManager::OnCollectStar()
        .Subscribe([this](const rx::Unit&) { bursts->Burst(RunnerAt(), star); })
        .AddTo(Lifetime());
    LevelProgressManager::OnCollectGem()
        .Subscribe([this](const rx::Unit&) { bursts->Burst(RunnerAt(), gem); })
        .AddTo(Lifetime());
    TapFeedback::OnJudged()
        .Subscribe([this](const TapJudgement& judged) {
            if (judged.timing != TapTiming::Perfect) return;
            BurstStyle style = perfect;
            // With the default settings a streak of 1 adds nothing, 3 adds 4 dots, and 6 or more
            // adds 10.
            style.count +=
                std::min((TapFeedback::Streak().Value() - 1) * perfectExtraPerStreak, perfectExtraMax);
            bursts->Burst(RunnerAt(), style);
        })
        .AddTo(Lifetime());
    playerObject->Player()
        .IsDead()
        .Subscribe([this](const bool& dead) {
            if (dead) bursts->Burst(RunnerAt(), fall);
        })
        .AddTo(Lifetime());
}

void RunEffects::Update() {
    const Player& player = playerObject->Player();
    if (player.IsDead().Value() || !Trails(player.GetSpeed())) {
        _sinceTrail = 0.0f;
        return;
    }
    _sinceTrail += core::MainLoop().GetClock().DeltaTime();
    if (_sinceTrail < trailInterval) return;
    // Keeps the remainder so the spacing stays even: 0.032 seconds waited leaves 0.002 towards the
    // next dot.
    _sinceTrail -= trailInterval;
    // Left behind where the runner is, drifting back along its way.
    const glm::vec2 back = -glm::vec2(player.Direction().Value()) * trail.speed;
    bursts->Emit(RunnerAt(), {back.x, back.y, -trail.rise}, trail.color, trail.size, trail.life);
}

}  // namespace brindle
