/*
 * Cross-fades the ground between two texture slots as the level changes. Each level is turned into
 * a gimmick, ShowIn puts its picture into one slot, and a tween moves `_fading` to that slot's
 * end: 0 for slot 0, 1 for slot 1. Awake has to fetch the property ids before Start subscribes,
 * because the callbacks write through them.
 */
#include "presentation/background/background_plain_setter.h"

#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "generation/level_gimmick.h"
#include "presentation/background_object_dictionary.h"
#include "state/contrast_setting.h"
#include "state/level.h"

namespace brindle {

void BackgroundPlainSetter::Awake() {
    _fadingId = render::PropertyId::Of("_Fading");
    _mainTexId = render::properties::MainTexture();
    _mainTex2Id = render::PropertyId::Of("_MainTex2");
}

void BackgroundPlainSetter::SetFading(float fading) {
    _fading = fading;
    if (meshRenderer) meshRenderer->SetFloat(_fadingId, fading);
}

void BackgroundPlainSetter::ShowIn(int slot, LevelGimmick::Gimmick gimmick) {
    _slotGimmicks[static_cast<std::size_t>(slot)] = gimmick;
    _slotUsed[static_cast<std::size_t>(slot)] = true;
    const render::TextureHandle texture = ContrastSetting::High()
                                              ? BackgroundObjectDictionary::GetHighContrastTexture(gimmick)
                                              : BackgroundObjectDictionary::GetTexture(gimmick);
    if (meshRenderer) meshRenderer->SetTexture(slot == 1 ? _mainTex2Id : _mainTexId, texture);
}

void BackgroundPlainSetter::Start() {
    SetFading(0.0f);
    Level::Current()
        .AsObservable()
        .Select([](const int& level) { return LevelGimmick::Get(level); })
        .Subscribe([this](const LevelGimmick::Gimmick& gimmick) {
            // The first stage takes slot 0 with a target of 0, where fading already stands; the
            // second takes slot 1 and fades to 1, the third slot 0 again.
            ShowIn(_pingpong ? 1 : 0, gimmick);
            // An unfinished fade would otherwise go on writing `_fading` against the new one.
            _fade.Kill(false);
            _fade = _tweens.To([this] { return _fading; }, [this](float f) { SetFading(f); },
                               _pingpong ? 1.0f : 0.0f, FadeSeconds);
            _fade.SetTarget(Object());
            _pingpong = !_pingpong;
        })
        .AddTo(Lifetime());
    ContrastSetting::Property()
        .Subscribe([this](const int&) {
            for (int slot = 0; slot < 2; ++slot)
                if (_slotUsed[static_cast<std::size_t>(slot)])
                    ShowIn(slot, _slotGimmicks[static_cast<std::size_t>(slot)]);
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
