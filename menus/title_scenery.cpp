#include "menus/title_scenery.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/pointer_router.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"

namespace brindle {

void TitleScenery::Start() {
    if (runnerRect) _runnerX = runnerRect->AnchoredPosition().x;
    Show(0.0f);
    canvas::PointerRouter::Main()
        .ScreenTaps()
        .Subscribe([this](const glm::vec2&) { _left = runSeconds; })
        .AddTo(Lifetime());
}

void TitleScenery::OnEnable() {
    _left = runSeconds;
}

void TitleScenery::Update() {
    if (stepsPerSecond <= 0.0f || _left <= 0.0f) return;
    const float delta = core::MainLoop().GetClock().UnscaledDeltaTime();
    _left -= delta;
    if (_left <= 0.0f) {
        // Come to rest standing on a tile: a hop under way is finished first.
        _left = 0.0f;
        if (Show(_shown)) _left = 0.5f;
        return;
    }
    _pending += delta;
    // A long frame (a window dragged, a hitch) shows one step, not a burst of catching up.
    if (_pending < 1.0f / stepsPerSecond) return;
    _shown += std::min(_pending, 0.25f);
    _pending = 0.0f;
    Show(_shown);
}

bool TitleScenery::Show(float seconds) {
    if (tiles.empty() || tileSpacing <= 0.0f) return false;
    const float loop = tileSpacing * static_cast<float>(tiles.size());
    const float travelled = std::fmod(seconds * speed, loop);
    float gapDistance = loop;  // from the runner to the nearest gap, along the track
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        canvas::RectTransform* tile = tiles[i];
        if (!tile) continue;
        // Slide left, and come round again on the right once off the left edge.
        float x = static_cast<float>(i) * tileSpacing - travelled;
        if (x < -tileSpacing) x += loop;
        const glm::vec2 at = tile->AnchoredPosition();
        tile->SetAnchoredPosition({x, at.y});
        const bool gap = gapEvery > 0 && static_cast<int>(i) % gapEvery == gapEvery - 1;
        if (gap && std::abs(x - _runnerX) < std::abs(gapDistance)) gapDistance = x - _runnerX;
        tile->Object().SetActive(!gap);
    }
    if (!runner || !runnerRect) return false;
    // Over a gap the runner is up in a hop from a tile before it to a tile after it.
    const float reach = tileSpacing * 1.1f;
    if (std::abs(gapDistance) < reach) {
        const float along = 1.0f - std::abs(gapDistance) / reach;  // 0 at take-off, 1 over the gap
        runnerRect->SetAnchoredPosition(
            {_runnerX, runnerBaseline + hopHeight * std::sin(along * 1.5707964f)});
        runner->sprite = jumpFrame;
        return true;
    }
    runnerRect->SetAnchoredPosition({_runnerX, runnerBaseline});
    const int frame = _left > 0.0f ? static_cast<int>(seconds * runFramesPerSecond) % RunFrames : 0;
    runner->sprite = runFrames[static_cast<std::size_t>(frame)];
    return false;
}

}  // namespace brindle
