#include "presentation/effects/particle_bursts.h"

#include <cmath>

#include "engine/core/frame_loop.h"
#include "engine/entities/components.h"

namespace brindle {
namespace {

constexpr float TwoPi = 6.2831853f;
// The dots slow like a puff in air.
constexpr float Drag = 3.0f;
// Free dots stay in the store, at no size and without their mesh.
constexpr float Hidden = 0.0f;

}  // namespace

void ParticleBursts::Start() {
    _drawn = mesh.IsValid() && material.IsValid();
    if (!_drawn) return;
    entities::World& world = entities::World::Default();
    const entities::Archetype archetype =
        world.CreateArchetype<entities::RenderMesh, entities::LocalToWorld, entities::Translation,
                              entities::NonUniformScale, entities::InstanceColor, entities::RenderBounds>();
    for (Dot& dot : _dots) {
        dot.entity = world.Create(archetype);
        *world.Get<entities::RenderMesh>(dot.entity) = {render::MeshHandle{}, material, layer};
        *world.Get<entities::RenderBounds>(dot.entity) = {glm::vec3(0.0f), glm::vec3(1.0f, 1.0f, 0.01f)};
        world.Get<entities::NonUniformScale>(dot.entity)->value = glm::vec3(Hidden);
    }
}

void ParticleBursts::OnDestroy() {
    if (!_drawn) return;
    entities::World& world = entities::World::Default();
    for (Dot& dot : _dots) world.Destroy(dot.entity);
}

float ParticleBursts::Random() {
    // xorshift32
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    return static_cast<float>(_seed >> 8) / 16777216.0f;
}

ParticleBursts::Dot& ParticleBursts::Take() {
    for (int i = 0; i < Capacity; ++i) {
        Dot& dot = _dots[static_cast<std::size_t>((_next + i) % Capacity)];
        if (dot.life <= 0.0f) {
            _next = (_next + i + 1) % Capacity;
            ++_live;
            return dot;
        }
    }
    // All in use: the next in turn, one of the oldest.
    Dot& oldest = _dots[static_cast<std::size_t>(_next)];
    _next = (_next + 1) % Capacity;
    return oldest;
}

void ParticleBursts::Emit(glm::vec3 at, glm::vec3 velocity, glm::vec4 color, float size, float life) {
    // Nothing is drawn headless, so nothing is kept moving either.
    if (!_drawn || !(life > 0.0f)) return;
    Dot& dot = Take();
    dot.position = at;
    dot.velocity = velocity;
    dot.color = color;
    dot.size = size;
    dot.age = 0.0f;
    dot.life = life;
    Draw(dot, 1.0f, 1.0f);
}

void ParticleBursts::Burst(glm::vec3 at, const BurstStyle& style) {
    if (!_drawn) return;
    const float turn = Random();
    for (int i = 0; i < style.count; ++i) {
        // Evenly round, each a little off its place, so a burst reads as a ring of sparks.
        const float angle =
            TwoPi * (turn + (static_cast<float>(i) + 0.6f * Random()) / static_cast<float>(style.count));
        const float speed = style.speed * (0.6f + 0.6f * Random());
        const glm::vec3 velocity{std::cos(angle) * speed, std::sin(angle) * speed,
                                 -style.rise * (0.5f + Random())};
        Emit(at, velocity, style.color, style.size * (0.7f + 0.6f * Random()),
             style.life * (0.75f + 0.5f * Random()));
    }
}

void ParticleBursts::Update() {
    if (_live == 0) return;
    const float dt = core::MainLoop().GetClock().DeltaTime();
    if (dt <= 0.0f) return;
    const float slow = std::exp(-Drag * dt);
    for (Dot& dot : _dots) {
        if (dot.life <= 0.0f) continue;
        dot.age += dt;
        if (dot.age >= dot.life) {
            dot.life = 0.0f;
            --_live;
            Draw(dot, Hidden, 0.0f);
            continue;
        }
        dot.velocity *= slow;
        dot.position += dot.velocity * dt;
        const float t = dot.age / dot.life;
        // Full size for the first third, then shrinking; fading over the second half.
        const float scale = t < 0.33f ? 1.0f : 1.0f - (t - 0.33f) / 0.67f * 0.8f;
        const float alpha = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2.0f;
        Draw(dot, scale, alpha);
    }
}

void ParticleBursts::Draw(Dot& dot, float scale, float alpha) {
    if (!_drawn) return;
    entities::World& world = entities::World::Default();
    // A free dot hands the renderer nothing: no mesh, so the store's drawing skips it.
    if (auto* look = world.Get<entities::RenderMesh>(dot.entity))
        look->mesh = scale > 0.0f ? mesh : render::MeshHandle{};
    if (auto* translation = world.Get<entities::Translation>(dot.entity)) translation->value = dot.position;
    if (auto* size = world.Get<entities::NonUniformScale>(dot.entity))
        size->value = glm::vec3(dot.size * scale, dot.size * scale, 1.0f);
    if (auto* color = world.Get<entities::InstanceColor>(dot.entity))
        color->value = glm::vec4(glm::vec3(dot.color), dot.color.a * alpha);
}

}  // namespace brindle
