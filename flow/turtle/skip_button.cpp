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
    auto image = [](scene::GameObject& on, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) -> canvas::Image& {
        auto& placed = on.AddComponent<canvas::RectTransform>();
        placed.SetAnchors(anchor, anchor);
        placed.SetAnchoredPosition(position);
        placed.SetSizeDelta(size);
        auto& picture = on.AddComponent<canvas::Image>();
        picture.raycastTarget = false;
        return picture;
    };
    image(object.AddChild(PictureName), {0.5f, 0.5f}, {0.0f, 14.0f}, {72.0f, 72.0f});
    // The progress row: a turtle item, and how many slow runs of those a skip needs.
    scene::GameObject& progress = object.AddChild("SkipProgress");
    image(progress, {0.5f, 0.0f}, {0.0f, 22.0f}, {100.0f, 34.0f}).color = ProgressBackColor;
    image(progress.AddChild(ProgressPictureName), {0.0f, 0.5f}, {18.0f, 0.0f}, {30.0f, 30.0f});
    scene::GameObject& count = progress.AddChild("SkipCount");
    auto& countRect = count.AddComponent<canvas::RectTransform>();
    countRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    countRect.SetAnchoredPosition({15.0f, 0.0f});  // 34 in from the left, 4 from the right
    countRect.SetSizeDelta({-38.0f, 0.0f});
    skip.skipCountText = &count.AddComponent<canvas::Text>();
    skip.skipCountText->raycastTarget = false;
    skip.skipCountText->fontSize = 24.0f;

    scene::GameObject& caption = object.AddChild("SkipCaption");
    auto& captionRect = caption.AddComponent<canvas::RectTransform>();
    captionRect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    captionRect.SetAnchoredPosition({0.0f, -22.0f});
    captionRect.SetSizeDelta({200.0f, 34.0f});
    auto& captionText = caption.AddComponent<canvas::Text>();
    captionText.text = Caption;
    captionText.raycastTarget = false;
    captionText.fontSize = 24.0f;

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
