#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/frame_loop.h"
#include "engine/render/frame.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/render_component.h"
#include "engine/rx/callback_list.h"
#include "engine/rx/subscription.h"

namespace brindle::scene {
class SceneManager;
}

namespace brindle::render {

class Animator;
class CameraComponent;
class LineRenderer;
class MeshRenderer;
class SpriteRenderer;
class TextMesh;

// Reserved up front; a frame past these grows the buffers once and is steady again after.
struct RenderCapacity {
    FrameCapacity frame;
    std::size_t components = 1024;  // per kind
    std::size_t instances = 2048;
};

// Where instance sources (the entity store) put their instances; instances that share mesh,
// material and layer with each other or with mesh renderers end up in one batch.
class InstanceSink {
public:
    virtual void Add(MeshHandle mesh, MaterialHandle material, int layer, const Instance& instance) = 0;
    // Layers some camera draws this frame; a source may skip the rest.
    virtual std::uint32_t VisibleLayers() const = 0;

protected:
    ~InstanceSink() = default;
};

// Turns the enabled render components of one scene manager into a Frame each frame and hands it to
// the current renderer. Components enlist themselves while active and enabled, so a frame walks
// flat lists, never the scene tree, and reuses every buffer: a steady frame allocates nothing.
//
// Per frame (Render): cameras; mesh renderers and instance sources, grouped by mesh, material and
// layer into instanced batches; sprites, lines, texts; then the frame hooks (the canvas pass).
class RenderSystem final : private InstanceSink {
public:
    // Draws into `renderer`, or into a null renderer of its own when none is given.
    explicit RenderSystem(scene::SceneManager& manager, Renderer* renderer = nullptr,
                          const RenderCapacity& capacity = {});
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    ~RenderSystem();

    // The system the manager's components enlist in; none when the manager has no system.
    static RenderSystem* For(const scene::SceneManager& manager);
    // The game's system: scene::SceneManager::Main(), registered into core::MainLoop() on first use,
    // drawing into a null renderer until the app sets its backend.
    static RenderSystem& Main();

    // Animates, then renders, in the Render phase; register after the scene manager so objects
    // destroyed this frame are gone first.
    rx::Lifetime AttachTo(core::FrameLoop& loop);

    void SetRenderer(Renderer* renderer);
    Renderer& CurrentRenderer() { return *_renderer; }
    DirectionalLight& Light() { return _frame.Light(); }

    // Steps every enabled animator by the clock's game (or real) delta.
    void Animate(const core::Clock& clock);
    void Animate(float gameDelta, float realDelta);
    void Render();
    // The frame built last (handed to the renderer unless it was skipped as unchanged).
    const Frame& LastFrame() const { return _frame; }

    // A window need not redraw a picture it already shows: with this on, a frame equal to the one
    // drawn last, over resources that did not change, is not handed to the renderer. Off by
    // default, so headless runs and tests see every frame.
    void SetDrawOnlyChanges(bool on) { _drawOnlyChanges = on; }
    // Whether the last Render handed its frame to the renderer.
    bool DrewLastFrame() const { return _drewLast; }
    // The next frame is drawn even when unchanged (the window was exposed or lost its contents).
    void Invalidate() { _invalid = true; }

    using InstanceSource = std::function<void(InstanceSink&)>;
    using FrameHook = std::function<void(Frame&)>;
    rx::Subscription AddInstanceSource(InstanceSource source);
    // Runs after the world items; the canvas pass adds its commands here.
    rx::Subscription AddFrameHook(FrameHook hook);

    std::size_t Count(RenderComponent::Kind kind) const { return Registry(kind).size(); }

private:
    friend class RenderComponent;

    struct Item {
        MeshHandle mesh;
        MaterialHandle material;
        int layer = 0;
        Instance instance;
    };

    void Enlist(RenderComponent& component);
    void Dismiss(RenderComponent& component);
    std::vector<RenderComponent*>& Registry(RenderComponent::Kind kind) {
        return _registries[static_cast<std::size_t>(kind)];
    }
    const std::vector<RenderComponent*>& Registry(RenderComponent::Kind kind) const {
        return _registries[static_cast<std::size_t>(kind)];
    }
    void AdoptEnabledComponents();

    void Add(MeshHandle mesh, MaterialHandle material, int layer, const Instance& instance) override;
    std::uint32_t VisibleLayers() const override { return _visibleLayers; }

    void SubmitCameras();
    void SubmitMeshes();
    void SubmitBatches();
    void SubmitSprites();
    void SubmitLines();
    void SubmitTexts();

    scene::SceneManager& _manager;
    NullRenderer _nullRenderer;
    Renderer* _renderer;
    Frame _frame;
    // What the renderer drew last and the resources it drew it with.
    Frame _drawn;
    std::uint64_t _drawnVersion = 0;
    bool _drawOnlyChanges = false;
    bool _drewLast = false;
    bool _invalid = true;
    std::array<std::vector<RenderComponent*>, RenderComponent::KindCount> _registries;
    std::vector<Item> _items;
    std::vector<std::uint32_t> _order;
    std::vector<glm::vec3> _linePoints;
    std::uint32_t _visibleLayers = 0;
    std::shared_ptr<rx::detail::CallbackList<InstanceSink&>> _sources;
    std::shared_ptr<rx::detail::CallbackList<Frame&>> _frameHooks;
};

}  // namespace brindle::render
