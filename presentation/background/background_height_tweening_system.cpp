#include "presentation/background/background_height_tweening_system.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/entities/components.h"
#include "engine/random/random.h"
#include "presentation/background/background_components.h"
#include "presentation/background/background_swap_system.h"
#include "presentation/camera/background_camera.h"
#include "state/motion_setting.h"

namespace brindle {

using namespace entities;

namespace {

glm::mat4 Compose(glm::vec3 translation, const glm::quat& rotation, glm::vec3 scale) {
    return glm::translate(glm::mat4(1.0f), translation) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

// The height of the object's world box as it stands now (its cluster's turn included).
float WorldHeight(World& world, Entity entity, const RenderBounds& bounds, const Translation& translation,
                  const NonUniformScale& scale) {
    const Rotation* rotation = world.Get<Rotation>(entity);
    glm::mat4 toWorld =
        Compose(translation.value, rotation ? rotation->value : glm::quat(1, 0, 0, 0), scale.value);
    if (const Parent* parent = world.Get<Parent>(entity)) {
        const Translation* t = world.Get<Translation>(parent->value);
        const Rotation* r = world.Get<Rotation>(parent->value);
        const Scale* s = world.Get<Scale>(parent->value);
        if (t && r) toWorld = Compose(t->value, r->value, glm::vec3(s ? s->value : 1.0f)) * toWorld;
    }
    return 2.0f * WorldBounds(bounds, toWorld).extents.y;
}

}  // namespace

float BackgroundHeightTweeningSystem::Evaluate(float progress) {
    const float d = progress - 0.75f;
    return -2.0f * d * d + 1.125f;
}

glm::vec2 BackgroundHeightTweeningSystem::Scales(float scaleTarget, float progress) {
    const float e = Evaluate(progress);
    const float h = (scaleTarget - 0.1f) * e * e * e + 0.1f;
    const float w = std::clamp(scaleTarget * scaleTarget / h, 0.0f, MaxWidthScale);
    return {w, h};
}

void BackgroundHeightTweeningSystem::Awake() {
    if (!world) world = &BackgroundEntityWorld();
}

void BackgroundHeightTweeningSystem::Update() {
    Step(static_cast<float>(_loop.GetClock().DeltaTime()));
}

void BackgroundHeightTweeningSystem::Step(float dt) {
    World& w = *world;
    // With less motion asked for, an object stands at its height, or is gone, in one step: no rise,
    // no overshoot, no sink (the waits stay, so a set still comes and goes with its stage).
    const float rate = MotionSetting::Reduced() ? 1.0f : dt / TweeningTime;
    // The waits first: an object whose wait ends this frame starts moving in this frame.
    w.Each<HeightTweenerAppearDelay>([&](Entity entity, HeightTweenerAppearDelay& delay) {
        delay.remaining -= dt;
        if (delay.remaining > 0.0f) return;
        w.Remove<HeightTweenerAppearDelay>(entity);
        HeightTweener tweener;
        tweener.scaleTarget = random::Random::RangeFloat(MinScaleTarget, MaxScaleTarget);
        w.Add<HeightTweener>(entity, tweener);
        w.Add<HeightTweenerAppearing>(entity);
    });
    w.Each<HeightTweenerDisappearDelay>([&](Entity entity, HeightTweenerDisappearDelay& delay) {
        delay.remaining -= dt;
        if (delay.remaining > 0.0f) return;
        w.Remove<HeightTweenerDisappearDelay>(entity);
        // Still rising: it turns round, or both directions would cancel out and it would never go.
        w.Remove<HeightTweenerAppearing>(entity);
        w.Add<HeightTweenerDisappearing>(entity);
    });

    // Only the moving objects are placed: a resting one (risen, not sent away) stands where and as
    // its last rise left it, and the turn of its cluster does not move it off the centre line.
    const auto place = [&](Entity entity, const HeightTweener& t) {
        NonUniformScale* scale = w.Get<NonUniformScale>(entity);
        Translation* translation = w.Get<Translation>(entity);
        const RenderBounds* bounds = w.Get<RenderBounds>(entity);
        if (scale == nullptr || translation == nullptr || bounds == nullptr) return;
        const glm::vec2 wh = Scales(t.scaleTarget, t.progress());
        scale->value = {wh.x, wh.y, scale->value.z};
        const float e = Evaluate(t.progress());
        const float height = WorldHeight(w, entity, *bounds, *translation, *scale);
        translation->value.y = (height + 1.0f) * e - (height + 1.0f);
    };
    w.Each<HeightTweenerAppearing, HeightTweener>(
        [&](Entity entity, HeightTweenerAppearing&, HeightTweener& t) {
            t.progress(t.progress() + rate);
            place(entity, t);
        });
    w.Each<HeightTweenerDisappearing, HeightTweener>(
        [&](Entity entity, HeightTweenerDisappearing&, HeightTweener& t) {
            t.progress(t.progress() - rate);
            place(entity, t);
        });

    w.Each<HeightTweenerAppearing, HeightTweener>(
        [&](Entity entity, HeightTweenerAppearing&, HeightTweener& t) {
            if (t.progress() >= 1.0f) w.Remove<HeightTweenerAppearing>(entity);
        });
    w.Each<HeightTweenerDisappearing, HeightTweener>(
        [&](Entity entity, HeightTweenerDisappearing&, HeightTweener& t) {
            if (t.progress() > 0.0f) return;
            if (const Parent* parent = w.Get<Parent>(entity)) w.Destroy(parent->value);
            w.Destroy(entity);
        });
}

void BackgroundBillboardSystem::Awake() {
    if (!world) world = &BackgroundEntityWorld();
}

void BackgroundBillboardSystem::LateUpdate() {
    const glm::quat facing = BackgroundCamera::Rotation();
    world->Each<BackgroundBillboard, Rotation>(
        [&](Entity, BackgroundBillboard&, Rotation& r) { r.value = facing; });
}

}  // namespace brindle
