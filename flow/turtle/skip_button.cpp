#include "flow/turtle/skip_button.h"

#include <string>

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/rx/observable.h"
#include "engine/scene/game_object.h"
#include "flow/turtle/turtle_item_manager.h"

namespace brindle {

canvas::Button& SkipButton::Build(scene::GameObject& parent) {
    scene::GameObject& object = parent.AddChild(ObjectName);
    auto& rect = object.AddComponent<canvas::RectTransform>();
    rect.SetSizeDelta({120.0f, 120.0f});
    auto& face = object.AddComponent<canvas::Image>();
    face.color = {0.95f, 0.62f, 0.25f, 1.0f};
    auto& button = object.AddComponent<canvas::Button>();
    button.targetGraphic = &face;

    auto& skip = object.AddComponent<SkipButton>();
    scene::GameObject& count = object.AddChild("SkipCount");
    auto& countRect = count.AddComponent<canvas::RectTransform>();
    countRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    countRect.SetSizeDelta({0.0f, 40.0f});
    skip.skipCountText = &count.AddComponent<canvas::Text>();
    skip.skipCountText->raycastTarget = false;
    skip.skipCountText->fontSize = 26.0f;

    object.AddComponent<SkipButtonActivator>();
    return button;
}

void SkipButton::Start() {
    rx::CombineLatest(TurtleItemManager::TurtleItemUsageAccumulated(),
                      TurtleItemManager::LeastTurtleItemUsageToSkip(),
                      [](int accumulated, int least) { return std::pair<int, int>(accumulated, least); })
        .Subscribe([this](const std::pair<int, int>& progress) {
            if (!skipCountText) return;
            skipCountText->text = std::to_string(progress.first) + "/" + std::to_string(progress.second);
            skipCountText->color = TurtleItemManager::CanSkip() ? ReadyColor : NotReadyColor;
        })
        .AddTo(Lifetime());
}

void SkipButtonActivator::Start() {
    _activated = std::make_unique<WritableBoolProperty>(ActivatedKey, false);
    _activated->Subscribe([this](bool activated) { Object().SetActive(activated); }).AddTo(Lifetime());
    if (!_activated->Value()) {
        TurtleItemManager::TurtleItemUsageAccumulated()
            .Subscribe([this](int accumulated) {
                if (accumulated > 0 && !_activated->Value()) _activated->SetValue(true);
            })
            .AddTo(Lifetime());
    }
}

}  // namespace brindle
