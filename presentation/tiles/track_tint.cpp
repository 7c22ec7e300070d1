/*
 * Picks track, rabbit tile and mark colours from the normal or high-contrast palette, and keeps
 * one shared material tinted to match the current level. Start subscribes to the level, whose
 * later changes fade, and to the contrast setting, whose changes apply at once. Both paths end in
 * SetTint, and _tint is where the next fade begins.
 */
#include "presentation/tiles/track_tint.h"

#include "art/palette.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "state/contrast_setting.h"
#include "state/level.h"

namespace brindle {

namespace {

art::GimmickPalette ShownPalette(LevelGimmick::Gimmick gimmick) {
    return ContrastSetting::High() ? art::HighContrastPaletteOf(gimmick) : art::PaletteOf(gimmick);
}

}  // namespace

glm::vec4 TrackColorOf(LevelGimmick::Gimmick gimmick) {
    return ShownPalette(gimmick).track;
}

glm::vec4 RabbitTileColorOf(LevelGimmick::Gimmick gimmick) {
    return ShownPalette(gimmick).rabbit;
}

glm::vec4 TrackMarkColorOf(LevelGimmick::Gimmick gimmick) {
    return art::MarkColorOn(TrackColorOf(gimmick));
}

glm::vec4 RabbitTileMarkColorOf(LevelGimmick::Gimmick gimmick) {
    return art::MarkColorOn(RabbitTileColorOf(gimmick));
}

glm::vec4 TrackTint::TintFor(glm::vec4 color) {
    // Each channel is divided by cream's, so multiplying the vertices by the tint gives the colour
    // back: cream 0.8 and target 0.4 make 0.5. Cream's channels must not be zero, and the colour's
    // alpha is ignored.
    const glm::vec4 cream = art::palette::TileTop();
    return {color.r / cream.r, color.g / cream.g, color.b / cream.b, 1.0f};
}

void TrackTint::SetTint(glm::vec4 tint) {
    // Stored before the checks, so Tint() and fades work without a renderer.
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
    // A change of the contrast setting shows at once, as the ground's does.
    ContrastSetting::Property()
        .Subscribe([this](const int&) {
            // Until the first level has set a tint there is nothing to correct; that one reads the
            // setting itself.
            if (_first) return;
            // A fade left running would write over the new colour.
            _fade.Kill(false);
            SetTint(TintFor(colorOf(LevelGimmick::Get(Level::Current().Value()))));
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
