#pragma once

#include <glm/vec4.hpp>

#include "engine/render/handles.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "generation/level_gimmick.h"

namespace brindle::render {
class Renderer;
}

namespace brindle {

// The track's top colour in a world: cream over dark grounds, a darker path over light ones, so it
// always stands out from the ground beneath it.
glm::vec4 TrackColorOf(LevelGimmick::Gimmick gimmick);
// The top colour of a world's rabbit tiles: warm, apart from the track and from the ground.
glm::vec4 RabbitTileColorOf(LevelGimmick::Gimmick gimmick);
// Both follow the contrast setting: with it on, they are the high-contrast palette's.
// The colour of the marks the high-contrast track draws on track-coloured tiles and on rabbit tiles.
glm::vec4 TrackMarkColorOf(LevelGimmick::Gimmick gimmick);
glm::vec4 RabbitTileMarkColorOf(LevelGimmick::Gimmick gimmick);

// Tints a shared tile material (the track's, or the rabbit tiles') to the shown stage's colour for it,
// fading along with the ground (the tile vertices are cream; the tint scales them to that colour).
class TrackTint : public scene::Component {
public:
    static constexpr float FadeSeconds = 0.7f;

    explicit TrackTint(tween::TweenManager& tweens = tween::TweenManager::Main()) : _tweens(tweens) {}

    // Set in the scene.
    render::Renderer* renderer = nullptr;
    render::MaterialHandle material;
    glm::vec4 (*colorOf)(LevelGimmick::Gimmick) = TrackColorOf;

    glm::vec4 Tint() const { return _tint; }
    // The tint that turns the cream vertices into `color`.
    static glm::vec4 TintFor(glm::vec4 color);

protected:
    void Start() override;
    void OnDestroy() override { _fade.Kill(false); }

private:
    void SetTint(glm::vec4 tint);

    tween::TweenManager& _tweens;
    glm::vec4 _tint{1.0f};
    bool _first = true;
    tween::Tween _fade;
};

}  // namespace brindle
