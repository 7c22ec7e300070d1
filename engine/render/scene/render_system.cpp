/*
 * Collects the enabled render components of one scene manager into flat per-kind registries and
 * rebuilds a Frame from them on each Render. Components enlist through RenderSystem::For, which
 * looks their manager up in the process-wide bindings, and keep a back pointer and slot so they
 * can leave again. Render depends on its order: cameras set the visible layer mask that the later
 * passes test, mesh renderers and instance sources fill one item list, and SubmitBatches groups
 * that list. Frame hooks add to the result before it is compared with the last drawn frame and
 * handed to the renderer.
 */
#include "engine/render/scene/render_system.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <utility>

#include "engine/core/installed.h"
#include "engine/core/log.h"
#include "engine/render/scene/animator.h"
#include "engine/render/scene/camera_component.h"
#include "engine/render/scene/line_renderer.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/render/scene/text_mesh.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"

namespace brindle::render {
namespace {

// Pairs a manager with the one system its components enlist in. Both pointers are non-owning, and
// the manager is matched by address.
struct Binding {
    const scene::SceneManager* manager;
    RenderSystem* system;
};

// Process-wide, yet nothing in it outlives its game: each render system lists itself while it lives
// and leaves in its destructor. It cannot be a context's slot, as the context's own render system
// is made before the context's slots can be asked for.
std::vector<Binding>& Bindings() {
    static std::vector<Binding> bindings;
    return bindings;
}

// The range test comes first because shifting a 32-bit mask by a negative amount or by 32 and more
// is undefined. Mask 0b1000 shows layer 3 and hides layer 2.
bool LayerVisible(std::uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && (mask >> layer & 1u) != 0;
}

// A "_Color" override as the per-instance colour that the shader multiplies into the material's
// "_Color", so batched and single draws look the same. False when no instance colour gives the
// override (a zero channel in the material with a non-zero override), or for any other override.
bool InstanceColorOf(const MeshRenderer& renderer, const Renderer& backend, glm::vec4& color) {
    // White leaves the material's colour as it is, so a renderer without overrides can share a
    // batch with tinted ones.
    color = glm::vec4(1.0f);
    const PropertyOverrides& overrides = renderer.Overrides();
    if (overrides.count == 0) return true;
    // An instance carries a single colour, so two or more overrides need a draw of their own.
    if (overrides.count > 1) return false;
    const PropertyValue& value = overrides.values[0];
    if (value.type != PropertyType::Color || !(value.id == properties::Color())) return false;
    glm::vec4 base(1.0f);  // what the backend uses when the material has no "_Color"
    if (const MaterialDesc* material = backend.FindMaterial(renderer.material))
        if (const PropertyValue* own = material->Find(properties::Color())) base = own->value;
    // The shader multiplies, so the wanted colour is divided by the material's. A base channel of
    // 0.5 with an override of 1.0 gives 2.0, and 0.5 * 2.0 is 1.0 again. Where both are zero the
    // channel stays 1, as any factor gives zero.
    for (int i = 0; i < 4; ++i) {
        if (base[i] != 0.0f) {
            color[i] = value.value[i] / base[i];
        } else if (value.value[i] != 0.0f) {
            // Earlier channels of color may already be written here, so the caller must not use it
            // after false.
            return false;
        }
    }
    return true;
}

// Gives handles a strict order so that sorting puts equal ones side by side. Which mesh or
// material comes first has no further meaning.
bool Before(const ResourceHandle& a, const ResourceHandle& b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

}  // namespace

// ---- Registration ----------------------------------------------------------------------------

void RenderComponent::OnEnable() {
    // Without a system for the manager the component stays unlisted, and a system constructed
    // later finds it through AdoptEnabledComponents.
    if (RenderSystem* system = RenderSystem::For(Manager())) system->Enlist(*this);
}

void RenderComponent::OnDisable() {
    // The system is null when the component never enlisted or when the system was destroyed first.
    if (_system != nullptr) _system->Dismiss(*this);
}

RenderSystem::RenderSystem(scene::SceneManager& manager, Renderer* renderer, const RenderCapacity& capacity)
    : _manager(manager),
      _renderer(renderer != nullptr ? renderer : &_nullRenderer),
      _frame(capacity.frame),
      _drawn(capacity.frame),
      _sources(std::make_shared<rx::detail::CallbackList<InstanceSink&>>()),
      _frameHooks(std::make_shared<rx::detail::CallbackList<Frame&>>()) {
    for (auto& registry : _registries) registry.reserve(capacity.components);
    _items.reserve(capacity.instances);
    _order.reserve(capacity.instances);
    _linePoints.reserve(capacity.frame.linePoints);
    // Checked before this system is bound, so For still returns the first one. The early return
    // leaves this system's registries empty, and Render then builds frames with no world items.
    if (For(manager) != nullptr) {
        core::LogError(
            "RenderSystem::RenderSystem(): this scene manager already has a render system; the new one "
            "gets no components (make one per manager)");
        return;
    }
    Bindings().push_back({&manager, this});
    AdoptEnabledComponents();
}

RenderSystem::~RenderSystem() {
    // Components can outlive the system. Clearing their back pointer makes a later OnDisable do
    // nothing instead of calling into a destroyed object.
    for (auto& registry : _registries)
        for (RenderComponent* component : registry) component->_system = nullptr;
    std::erase_if(Bindings(), [this](const Binding& b) { return b.system == this; });
    _sources->Close();
    _frameHooks->Close();
}

RenderSystem* RenderSystem::For(const scene::SceneManager& manager) {
    for (const Binding& binding : Bindings())
        if (binding.manager == &manager) return binding.system;
    return nullptr;
}

RenderSystem& RenderSystem::Main() {
    return core::Installed<RenderSystem>("render::RenderSystem::Main()");
}

// Components enabled before the system existed (the boot scene built first) enlist now.
void RenderSystem::AdoptEnabledComponents() {
    std::vector<RenderComponent*> found;
    auto collect = [&](const scene::Scene& scene) {
        for (scene::GameObject* root : scene.RootObjects()) root->GetComponentsInChildren(found);
    };
    for (std::size_t i = 0; i < _manager.SceneCount(); ++i) collect(_manager.SceneAt(i));
    // The persistent scene is collected on its own, after the scenes reached by index.
    collect(_manager.PersistentScene());
    // Objects are gathered whether enabled or not, so IsLive filters them here. The null check
    // also keeps a component that was found twice from being listed twice, since Enlist sets its
    // system the first time.
    for (RenderComponent* component : found)
        if (component->IsLive() && component->_system == nullptr) Enlist(*component);
}

void RenderSystem::Enlist(RenderComponent& component) {
    // Enlisting again is harmless: a second entry would leave the first one behind on Dismiss, as
    // a component remembers just one slot.
    if (component._system == this) return;
    auto& registry = Registry(component._kind);
    component._system = this;
    // Taken before the push, so the size is the index the component is about to get. Dismiss
    // relies on registry[_slot] being the component itself.
    component._slot = registry.size();
    registry.push_back(&component);
}

void RenderSystem::Dismiss(RenderComponent& component) {
    if (component._system != this) return;
    auto& registry = Registry(component._kind);
    // Swap with the last: O(1), and the moved component learns its new slot.
    RenderComponent* last = registry.back();
    // Dismissing B from [A, B, C, D] puts D in slot 1 and leaves [A, D, C], so registry order is
    // not enlisting order. If the component is itself the last, both assignments change nothing
    // and the pop removes it.
    registry[component._slot] = last;
    last->_slot = component._slot;
    registry.pop_back();
    component._system = nullptr;
}

rx::Lifetime RenderSystem::AttachTo(core::FrameLoop& loop) {
    rx::Lifetime hooks;
    // The hook captures this, so it must not run once the system is destroyed.
    hooks.Add(loop.AddHook(core::FramePhase::Render, [this](const core::Clock& clock) {
        // Animators step first, so the frame built next already shows their new state.
        Animate(clock);
        Render();
    }));
    return hooks;
}

void RenderSystem::SetRenderer(Renderer* renderer) {
    // Falling back to the own null renderer keeps _renderer non-null, which lets Render and
    // CurrentRenderer use it unchecked.
    _renderer = renderer != nullptr ? renderer : &_nullRenderer;
    // The new renderer has not drawn the remembered frame, so an equal frame must still be handed
    // to it.
    _invalid = true;
}

rx::Subscription RenderSystem::AddInstanceSource(InstanceSource source) {
    return rx::detail::CallbackList<InstanceSink&>::Add(_sources, std::move(source));
}

rx::Subscription RenderSystem::AddFrameHook(FrameHook hook) {
    return rx::detail::CallbackList<Frame&>::Add(_frameHooks, std::move(hook));
}

// ---- Frame -----------------------------------------------------------------------------------

void RenderSystem::Animate(const core::Clock& clock) {
    Animate(clock.DeltaTime(), clock.UnscaledDeltaTime());
}

void RenderSystem::Animate(float gameDelta, float realDelta) {
    // By index: an animation event may enable or disable components, which edits the registry.
    auto& animators = Registry(RenderComponent::Kind::Animator);
    // The size is read again on each pass, so the bound follows removals, and an animator enabled
    // by an event is appended and reached in the same loop.
    for (std::size_t i = 0; i < animators.size(); ++i) {
        auto& animator = static_cast<Animator&>(*animators[i]);
        animator.Step(animator.useUnscaledTime ? realDelta : gameDelta);
    }
}

void RenderSystem::Render() {
    _frame.Clear();
    // Must come first: it sets _visibleLayers, which the test below and the passes after it read.
    SubmitCameras();
    // Nothing in the world is drawn without a camera that sees its layer.
    if (_visibleLayers != 0) {
        // SubmitMeshes empties the item list before filling it, so the sources have to run after
        // it, and SubmitBatches after both.
        SubmitMeshes();
        _sources->Invoke(*this);
        SubmitBatches();
        SubmitSprites();
        SubmitLines();
        SubmitTexts();
    }
    // Runs even when no camera sees a layer, so the canvas pass still gets its turn.
    _frameHooks->Invoke(_frame);
    // Read after the hooks, so a resource changed while the frame was being built counts as a
    // change.
    const std::uint64_t version = _renderer->ContentVersion();
    // The frame comparison stands last because it is the costly test, and it is reached only when
    // the cheap ones leave a skip possible.
    if (_drawOnlyChanges && !_invalid && version == _drawnVersion && _frame == _drawn) {
        _drewLast = false;
        return;
    }
    _renderer->Render(_frame);
    _drewLast = true;
    _invalid = false;
    if (_drawOnlyChanges) {
        _drawn = _frame;  // the buffers keep their capacity: no allocation once steady
        _drawnVersion = version;
    }
}

// Joins the layer masks of the cameras: 0b0001 and 0b0110 give 0b0111. An item is kept when at
// least one camera sees its layer, and the layer travels with it into the frame. Without cameras
// the mask is 0 and Render skips the world passes.
void RenderSystem::SubmitCameras() {
    _visibleLayers = 0;
    for (RenderComponent* component : Registry(RenderComponent::Kind::Camera)) {
        const Camera camera = static_cast<CameraComponent&>(*component).ToCamera();
        _visibleLayers |= camera.layerMask;
        _frame.AddCamera(camera);
    }
}

// Called by instance sources through InstanceSink. The layer is tested here too, so a source that
// ignores VisibleLayers still adds nothing hidden.
void RenderSystem::Add(MeshHandle mesh, MaterialHandle material, int layer, const Instance& instance) {
    if (!LayerVisible(_visibleLayers, layer)) return;
    _items.push_back({mesh, material, layer, instance});
}

void RenderSystem::SubmitMeshes() {
    _items.clear();
    for (RenderComponent* component : Registry(RenderComponent::Kind::Mesh)) {
        const auto& renderer = static_cast<const MeshRenderer&>(*component);
        const int layer = renderer.Object().Layer();
        if (!LayerVisible(_visibleLayers, layer) || !renderer.mesh.IsValid() || !renderer.material.IsValid())
            continue;
        const glm::mat4 model = renderer.GetTransform().LocalToWorldMatrix();
        Instance instance;
        instance.model = model;
        // An Item has no room for a submesh or for overrides, so only renderers with a negative
        // submesh and at most a colour that InstanceColorOf can express are batched. The others go
        // into the frame at once as single draws, ahead of the batches.
        if (renderer.submesh < 0 && InstanceColorOf(renderer, *_renderer, instance.color)) {
            _items.push_back({renderer.mesh, renderer.material, layer, instance});
            continue;
        }
        MeshDraw draw;
        draw.mesh = renderer.mesh;
        draw.material = renderer.material;
        draw.model = model;
        draw.layer = layer;
        draw.submesh = renderer.submesh;
        draw.overrides = renderer.Overrides();
        _frame.DrawMesh(draw);
    }
}

void RenderSystem::SubmitBatches() {
    // Sorts indices rather than items, so the sort moves four-byte values instead of whole
    // instances with their matrices.
    _order.resize(_items.size());
    for (std::size_t i = 0; i < _order.size(); ++i) _order[i] = static_cast<std::uint32_t>(i);
    // Submission order breaks ties, so instances keep a stable order inside their batch.
    std::sort(_order.begin(), _order.end(), [this](std::uint32_t a, std::uint32_t b) {
        const Item& x = _items[a];
        const Item& y = _items[b];
        if (!(x.mesh == y.mesh)) return Before(x.mesh, y.mesh);
        if (!(x.material == y.material)) return Before(x.material, y.material);
        if (x.layer != y.layer) return x.layer < y.layer;
        return a < b;
    });
    // Points at the first item of the current batch. This is valid because _items does not change
    // during the loop. Items with meshes A, B, A and equal material and layer are visited as 0, 2,
    // 1 and open two batches.
    const Item* open = nullptr;
    for (std::uint32_t index : _order) {
        const Item& item = _items[index];
        if (open == nullptr || !(item.mesh == open->mesh) || !(item.material == open->material) ||
            item.layer != open->layer) {
            _frame.BeginBatch(item.mesh, item.material, item.layer);
            open = &item;
        }
        _frame.AddInstance(item.instance);
    }
}

void RenderSystem::SubmitSprites() {
    for (RenderComponent* component : Registry(RenderComponent::Kind::Sprite)) {
        const auto& renderer = static_cast<const SpriteRenderer&>(*component);
        const int layer = renderer.Object().Layer();
        if (!LayerVisible(_visibleLayers, layer)) continue;
        const scene::Transform& transform = renderer.GetTransform();
        Sprite sprite;
        sprite.texture = renderer.texture;
        sprite.uvRect = renderer.region;
        sprite.size = renderer.size;
        sprite.pivot = renderer.pivot;
        sprite.color = renderer.color;
        sprite.model = transform.LocalToWorldMatrix();
        sprite.flipX = renderer.flipX;
        sprite.facing = renderer.facing;
        // A billboard turns to the camera, so its roll is passed separately. Other sprites have
        // their rotation in the model matrix.
        if (renderer.facing == SpriteFacing::Billboard) sprite.roll = transform.EulerAngles().z;
        sprite.layer = layer;
        _frame.DrawSprite(sprite);
    }
}

void RenderSystem::SubmitLines() {
    for (RenderComponent* component : Registry(RenderComponent::Kind::Line)) {
        const auto& renderer = static_cast<const LineRenderer&>(*component);
        const int layer = renderer.Object().Layer();
        // Fewer than two points make no segment.
        if (!LayerVisible(_visibleLayers, layer) || renderer.PositionCount() < 2) continue;
        if (renderer.useWorldSpace) {
            _frame.DrawLine(renderer.Positions(), renderer.width, renderer.color, layer);
            continue;
        }
        const glm::mat4 model = renderer.GetTransform().LocalToWorldMatrix();
        // One buffer serves each local-space line in turn, so its contents hold only until the
        // next such line is built.
        _linePoints.clear();
        for (const glm::vec3& point : renderer.Positions())
            _linePoints.push_back(glm::vec3(model * glm::vec4(point, 1.0f)));
        _frame.DrawLine(_linePoints, renderer.width, renderer.color, layer);
    }
}

void RenderSystem::SubmitTexts() {
    for (RenderComponent* component : Registry(RenderComponent::Kind::Text)) {
        const auto& mesh = static_cast<const TextMesh&>(*component);
        const int layer = mesh.Object().Layer();
        // An empty string has nothing to draw, so it is dropped before its style and matrix are
        // worked out.
        if (!LayerVisible(_visibleLayers, layer) || mesh.text.empty()) continue;
        TextStyle style;
        style.font = mesh.font;
        style.size = mesh.size;
        style.color = mesh.color;
        style.align = mesh.alignment;
        style.outline = mesh.outline;
        style.outlineColor = mesh.outlineColor;
        _frame.DrawText(mesh.text, style, mesh.GetTransform().LocalToWorldMatrix(), mesh.billboard, layer);
    }
}

}  // namespace brindle::render
