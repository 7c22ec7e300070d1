#include "engine/context/context.h"

#include "engine/core/installed.h"
#include "engine/core/slot_store.h"

namespace brindle::engine {
namespace {

Context*& CurrentSlot() {
    static Context* current = nullptr;
    return current;
}

}  // namespace

// The scene manager hooks into the loop first: its Input phase lands loads before other input, its
// task scheduler runs before the tweens, and its deferred destruction before rendering.
Context::Context()
    : _sceneHooks(_scenes.AttachTo(_loop)),
      _physicsHook(_physics.AttachTo(_loop)),
      _tweens(&_scenes),
      _tweenHook(_tweens.AttachTo(_loop)),
      _render(_scenes),
      _renderHooks(_render.AttachTo(_loop)),
      _previous(CurrentSlot()) {
    Install();
    CurrentSlot() = this;
}

Context::Context(Side)
    : _sceneHooks(_scenes.AttachTo(_loop)),
      _physicsHook(_physics.AttachTo(_loop)),
      _tweens(&_scenes),
      _tweenHook(_tweens.AttachTo(_loop)),
      _render(_scenes),
      _renderHooks(_render.AttachTo(_loop)),
      _side(true) {}

Context::~Context() {
    if (_side) {
        // Its objects' destroy hooks reach its own registers and parts, never the game's.
        Use use(*this);
        _scenes.DestroyAll();
        _slots.Clear();
        return;
    }
    // Objects first: their destroy hooks still reach the registers and the parts.
    _scenes.DestroyAll();
    // Then the session and the other slots, newest first, while the parts are still installed.
    _slots.Clear();
    if (CurrentSlot() != this) {
        // Not the newest (a longer-lived one made later is still current): leave the chain only.
        for (Context* c = CurrentSlot(); c != nullptr; c = c->_previous) {
            if (c->_previous == this) {
                c->_previous = _previous;
                break;
            }
        }
        return;
    }
    CurrentSlot() = _previous;
    if (_previous != nullptr) {
        _previous->Install();
    } else {
        Uninstall();
    }
}

Context::Use::Use(Context& context) : _saved(CurrentSlot()) {
    CurrentSlot() = &context;
    context.Install();
}

Context::Use::~Use() {
    CurrentSlot() = _saved;
    if (_saved != nullptr) {
        _saved->Install();
    } else {
        Uninstall();
    }
}

Context& Context::Current() {
    if (CurrentSlot() == nullptr) {
        core::LogError("engine::Context::Current(): no engine context");
        std::abort();
    }
    return *CurrentSlot();
}

bool Context::HasCurrent() {
    return CurrentSlot() != nullptr;
}

void Context::Install() {
    core::InstalledSlot<core::FrameLoop>() = &_loop;
    core::InstalledSlot<scene::SceneManager>() = &_scenes;
    core::InstalledSlot<physics::PhysicsScene>() = &_physics;
    core::InstalledSlot<tween::TweenManager>() = &_tweens;
    core::InstalledSlot<render::RenderSystem>() = &_render;
    core::InstalledSlot<canvas::PointerRouter>() = &_pointers;
    core::InstalledSlot<core::SlotStore>() = &_slots;
}

void Context::Uninstall() {
    core::InstalledSlot<core::FrameLoop>() = nullptr;
    core::InstalledSlot<scene::SceneManager>() = nullptr;
    core::InstalledSlot<physics::PhysicsScene>() = nullptr;
    core::InstalledSlot<tween::TweenManager>() = nullptr;
    core::InstalledSlot<render::RenderSystem>() = nullptr;
    core::InstalledSlot<canvas::PointerRouter>() = nullptr;
    core::InstalledSlot<core::SlotStore>() = nullptr;
}

}  // namespace brindle::engine
