#pragma once

#include "engine/canvas/pointer_router.h"
#include "engine/core/frame_loop.h"
#include "engine/core/slot_store.h"
#include "engine/physics/scene_bridge.h"
#include "engine/render/scene/render_system.h"
#include "engine/rx/subscription.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween_manager.h"

namespace brindle::engine {

// Everything a running game shares, owned in one place: the frame loop, the scene manager, the
// physics scene, the tweens, the render system and the pointer router, made in that order and
// destroyed in reverse; and the slots (the game session among them) that live as long as it does.
//
// Made explicitly (main, the headless game, every test fixture) and destroyed explicitly: going, it
// destroys every scene's objects first, then the slots newest first, then the parts. While it lives
// it is the current context, and the parts' Main() accessors answer its parts. Contexts nest: a
// second one made while one is current becomes current until it goes (an older one may go first; it
// just leaves the chain). Main thread only.
class Context {
public:
    struct Side {};

    Context();
    // A side context: made without becoming current and entered only through Use, for a second
    // simulation stepped inside a running game. Going, it is current while its objects and slots go.
    explicit Context(Side);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context();

    // Makes a context current for its lifetime, then puts back the one that was; allocates nothing.
    class Use {
    public:
        explicit Use(Context& context);
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        ~Use();

    private:
        Context* _saved;
    };

    // The current context; aborts when there is none.
    static Context& Current();
    static bool HasCurrent();

    core::FrameLoop& Loop() { return _loop; }
    scene::SceneManager& Scenes() { return _scenes; }
    physics::PhysicsScene& Physics() { return _physics; }
    tween::TweenManager& Tweens() { return _tweens; }
    render::RenderSystem& Render() { return _render; }
    canvas::PointerRouter& Pointers() { return _pointers; }

    // Objects of any type that live as long as the context: made on first use, destroyed in reverse
    // order of making, after the scenes' objects and before the parts.
    core::SlotStore& Slots() { return _slots; }

private:
    void Install();
    static void Uninstall();

    // Declared in the order of making.
    core::FrameLoop _loop;
    scene::SceneManager _scenes;
    rx::Lifetime _sceneHooks;
    physics::PhysicsScene _physics;
    rx::Subscription _physicsHook;
    tween::TweenManager _tweens;
    rx::Subscription _tweenHook;
    render::RenderSystem _render;
    rx::Lifetime _renderHooks;
    canvas::PointerRouter _pointers;
    core::SlotStore _slots;
    Context* _previous = nullptr;
    bool _side = false;
};

}  // namespace brindle::engine
