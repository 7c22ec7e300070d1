/*
 * Throws sparks outward from one point when a star save is reported, either at once or, for the
 * crown, after a delay that Update counts. Burst claims idle slots; Update moves and fades their
 * sparks, then frees them. One index addresses the same spark in sparks, rects and _state, and a
 * negative age marks its slot idle.
 */
#include "ui/hud/hud_sparks.h"

#include <cmath>

#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "progress/level_progress_manager.h"

namespace brindle {
namespace {

constexpr int CrownValue = 4;  // a run that also completes the crown saves 4 or more
constexpr int WordSparks = 10;
constexpr int CrownSparks = 8;

}  // namespace

void HudSparks::Awake() {
    for (canvas::Image* spark : sparks)
        if (spark != nullptr) spark->color.a = 0.0f;
    // Every spark starts where the scene placed it.
    if (rects[0] != nullptr) _home = rects[0]->AnchoredPosition();
    LevelProgressManager::OnStarSaved()
        .Subscribe([this](int saved) {
            if (!onCrown)
                Burst(_home, WordSparks);
            else if (saved >= CrownValue)
                _crownIn = 0.0f;
        })
        .AddTo(Lifetime());
}

int HudSparks::Live() const {
    int live = 0;
    for (const Spark& s : _state) live += s.age >= 0.0f;
    return live;
}

void HudSparks::Burst(glm::vec2 at, int count) {
    int placed = 0;
    for (std::size_t i = 0; i < _state.size() && placed < count; ++i) {
        Spark& s = _state[i];
        // Slots without an image or rect are never started, which is why Update uses both
        // unchecked. With too few idle slots the burst is smaller.
        if (s.age >= 0.0f || sparks[i] == nullptr || rects[i] == nullptr) continue;
        _seed = _seed * 1664525u + 1013904223u;
        const float jitter = static_cast<float>(_seed >> 8) / 16777216.0f;
        // For 10 sparks the directions lie 36 degrees apart and the jitter adds less than 18, so
        // neighbours keep their order.
        const float angle =
            6.2831853f * (static_cast<float>(placed) + jitter * 0.5f) / static_cast<float>(count);
        s.from = at;
        s.way = {std::cos(angle) * reach, std::sin(angle) * reach};
        s.age = 0.0f;
        ++placed;
    }
}

void HudSparks::Update() {
    const float dt = core::MainLoop().GetClock().DeltaTime();
    if (_crownIn >= 0.0f) {
        _crownIn += dt;
        if (_crownIn >= CrownLandSeconds) {
            // Negative again, so one crown gives one burst.
            _crownIn = -1.0f;
            Burst(_home, CrownSparks);
        }
    }
    for (std::size_t i = 0; i < _state.size(); ++i) {
        Spark& s = _state[i];
        if (s.age < 0.0f) continue;
        s.age += dt;
        if (s.age >= Seconds) {
            s.age = -1.0f;
            sparks[i]->color.a = 0.0f;
            continue;
        }
        const float t = s.age / Seconds;
        // Halfway through its time a spark has covered 0.75 of the way, at scale 0.7 and half its
        // alpha.
        const float out = 1.0f - (1.0f - t) * (1.0f - t);  // out-quad
        rects[i]->SetAnchoredPosition(s.from + s.way * out);
        rects[i]->Object().GetTransform().SetLocalScale(glm::vec3(1.0f - 0.6f * t, 1.0f - 0.6f * t, 1.0f));
        sparks[i]->color = glm::vec4(glm::vec3(color), color.a * (1.0f - t));
    }
}

}  // namespace brindle
