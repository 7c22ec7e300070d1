#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "progress/level_progress_manager.h"

namespace brindle::canvas {
class Image;
}

namespace brindle {

class InGameStarSlot;

// The HUD's three star slots: they fill as the run picks the stage's stars up, pop on every stage
// change and show the new stage's stars 0.6 s later; a crown drops onto them when a run completes
// a stage's crown.
class InGameStarSlotPanel : public scene::Component {
public:
    static constexpr float FetchDelaySeconds = 0.6f;
    static constexpr int CrownValue = 4;

    explicit InGameStarSlotPanel(tween::TweenManager& tweens = tween::TweenManager::Main(),
                                 core::FrameLoop& loop = core::MainLoop())
        : _tweens(tweens), _loop(loop) {}

    // Set in the scene.
    std::array<InGameStarSlot*, 3> starUis{};
    canvas::Image* crownImage = nullptr;

    void FetchRealtimeProgress(int level);
    void PlayCrownAnimation();

    // One character per slot, '1' where a star can be seen: "101".
    std::string ShownStars() const;
    bool CrownDropping() const { return _crownSequence.IsActive(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnStarCollected();

    tween::TweenManager& _tweens;
    core::FrameLoop& _loop;
    rx::Subscription _fetchTimer;
    // The stage whose slots are followed; the stage left behind can no longer change its own.
    std::shared_ptr<const LevelProgressManager::RealtimeProgress> _progress;
    // The slots of that stage still empty when it was fetched: a pickup fills them.
    std::array<bool, 3> _watching{};
    tween::Sequence _crownSequence;
    float _restY = 0.0f;
};

}  // namespace brindle
