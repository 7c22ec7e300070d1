#include "presentation/tiles/track_tint.h"

#include "art/palette.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "state/level.h"

namespace brindle {

glm::vec4 TrackColorOf(LevelGimmick::Gimmick gimmick) {
    return art::PaletteOf(gimmick).track;
}

glm::vec4 RabbitTileColorOf(LevelGimmick::Gimmick gimmick) {
    return art::PaletteOf(gimmick).rabbit;
}

glm::vec4 TrackTint::TintFor(glm::vec4 color) {
    const glm::vec4 cream = art::palette::TileTop();
    return {color.r / cream.r, color.g / cream.g, color.b / cream.b, 1.0f};
}

void TrackTint::SetTint(glm::vec4 tint) {
    _tint = tint;
    if (renderer == nullptr || !material.IsValid()) return;
    if (render::MaterialDesc* desc = renderer->EditMaterial(material))
        desc->SetColor(render::properties::Color(), tint);
}

void TrackTint::Start() {
    Level::Current()
        .AsObservable()
        .Subscribe([this](const int& level) {
            const glm::vec4 target = TintFor(colorOf(LevelGimmick::Get(level)));
            _fade.Kill(false);
            // The first stage of a run shows its track at once; later ones fade with their ground.
            if (_first) {
                _first = false;
                SetTint(target);
                return;
            }
            _fade = _tweens.To([this] { return _tint; }, [this](const glm::vec4& t) { SetTint(t); }, target,
                               FadeSeconds);
            _fade.SetTarget(Object());
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
