/*
 * Each Next() hands the target mesh to the subscribed flip-books, which put their current sprite
 * on it; the base class then moves its index on, while the swapping one does so on taps.
 */
#include "presentation/background/quad_animator.h"

#include "engine/render/scene/mesh_renderer.h"
#include "track/tap_controller.h"

namespace brindle {

void QuadAnimatorCore::Next() {
    _onNext.OnNext(targetMesh);
}

void QuadAnimator::Start() {
    _count = static_cast<int>(sprites.size());
    _mainTexId = render::properties::MainTexture();
    if (!animatorCore) return;
    animatorCore->OnNext()
        .Subscribe([this](render::MeshRenderer* const& mesh) {
            if (!playing || _count == 0 || !mesh) return;
            // Shown before the index moves, so the first step of a plain flip-book shows sprite 0.
            mesh->SetTexture(_mainTexId, sprites[static_cast<std::size_t>(_idx)]);
            if (AdvancesOnStep()) _idx = (_idx + 1) % _count;
        })
        .AddTo(Lifetime());
}

void QuadAnimator_Swapping::Start() {
    QuadAnimator::Start();
    TapController::OnTap()
        .Subscribe([this](brindle::Tap* const&) {
            if (_count > 0) _idx = (_idx + 1) % _count;
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
