/*
 * Moves the rock chips by hand, with one state record per image at the same index. Play takes the
 * next slots in a ring, gives each a random direction and speed and switches its image on; Update
 * ages and moves the flying ones and switches them off when their time is up. Both use Place to
 * copy a record to its image.
 */
#include "gems/screens/stone_break_particles.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"

namespace brindle {
namespace {

// Out and up, never straight down: a spread of 200 degrees about the upward direction.
constexpr float HalfSpread = glm::radians(100.0f);

}  // namespace

void StoneBreakParticles::Start() {
    _state.assign(chips.size(), Chip{});
}

void StoneBreakParticles::Play(int count) {
    if (chips.empty()) return;
    // Covers a Play that comes before Start, when the records do not exist yet.
    if (_state.size() != chips.size()) _state.assign(chips.size(), Chip{});
    for (int n = 0; n < count; ++n) {
        const std::size_t i = _next;
        // A count above the list wraps: with 8 chips, a burst of 12 restarts 4 of them and leaves
        // 8 flying.
        _next = (_next + 1) % chips.size();
        // A draw of 0 gives -10 degrees, 0.5 gives straight up, and close to 1 gives nearly 190.
        const float angle =
            glm::half_pi<float>() + HalfSpread * static_cast<float>(2.0 * _random.NextDouble() - 1.0);
        const float speed = minSpeed + (maxSpeed - minSpeed) * static_cast<float>(_random.NextDouble());
        const glm::vec2 way(std::cos(angle), std::sin(angle));
        _state[i] = Chip{way * startRadius, way * speed, 0.0f, true};
        if (chips[i]) chips[i]->Object().SetActive(true);
        Place(i);
    }
}

int StoneBreakParticles::Flying() const {
    return static_cast<int>(
        std::count_if(_state.begin(), _state.end(), [](const Chip& c) { return c.flying; }));
}

void StoneBreakParticles::Update() {
    const float dt = _loop.GetClock().UnscaledDeltaTime();
    for (std::size_t i = 0; i < _state.size(); ++i) {
        Chip& chip = _state[i];
        if (!chip.flying) continue;
        chip.age += dt;
        if (chip.age >= lifetime) {
            chip.flying = false;
            if (chips[i]) chips[i]->Object().SetActive(false);
            continue;
        }
        chip.velocity.y -= gravity * dt;
        chip.position += chip.velocity * dt;
        Place(i);
    }
}

void StoneBreakParticles::Place(std::size_t i) {
    canvas::Image* image = chips[i];
    if (!image) return;
    const Chip& chip = _state[i];
    const float left = 1.0f - chip.age / lifetime;
    if (auto* rect = image->Object().GetComponent<canvas::RectTransform>()) {
        rect->SetAnchoredPosition(chip.position);
        rect->SetSizeDelta(glm::vec2(chipSize * (0.5f + 0.5f * left)));
    }
    // Opaque for the first third of the life, then fading evenly: at half-life left is 0.5 and
    // alpha 0.75.
    image->color.a = std::clamp(left * 1.5f, 0.0f, 1.0f);
}

}  // namespace brindle
