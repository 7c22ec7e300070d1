#include "flow/turtle/turtle_button.h"

#include <string>

#include "engine/canvas/button.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "flow/turtle/turtle_item_manager.h"
#include "player/player.h"
#include "state/level.h"

namespace brindle {

canvas::Button& TurtleButton::Build(scene::GameObject& parent) {
    scene::GameObject& object = parent.AddChild(ObjectName);
    auto& rect = object.AddComponent<canvas::RectTransform>();
    rect.SetSizeDelta({120.0f, 120.0f});
    auto& face = object.AddComponent<canvas::Image>();
    face.color = {0.36f, 0.70f, 0.44f, 1.0f};
    auto& button = object.AddComponent<canvas::Button>();
    button.targetGraphic = &face;

    auto& turtle = object.AddComponent<TurtleButton>();
    scene::GameObject& indicator = object.AddChild("TurtleDirtyIndicator");
    auto& indicatorRect = indicator.AddComponent<canvas::RectTransform>();
    indicatorRect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    indicatorRect.SetSizeDelta({48.0f, 48.0f});
    turtle.dirtyIndicator = &indicator.AddComponent<canvas::Image>();
    turtle.dirtyIndicator->raycastTarget = false;

    scene::GameObject& count = indicator.AddChild("TurtleCount");
    count.AddComponent<canvas::RectTransform>().Stretch();
    turtle.turtleCountText = &count.AddComponent<canvas::Text>();
    turtle.turtleCountText->raycastTarget = false;
    turtle.turtleCountText->fontSize = 28.0f;

    object.AddComponent<TurtleButtonActivator>();
    return button;
}

void TurtleButton::Start() {
    TurtleItemManager::TurtleItem()
        .Subscribe([this](int items) {
            if (turtleCountText) turtleCountText->text = items == 0 ? std::string() : std::to_string(items);
            if (dirtyIndicator) dirtyIndicator->sprite = items == 0 ? adSprite : dirtySprite;
        })
        .AddTo(Lifetime());
}

void TurtleButtonActivator::Start() {
    _activated = std::make_unique<WritableBoolProperty>(ActivatedKey, false);
    // The subscriptions outlive the hidden state: a hidden button still counts falls.
    _activated->Subscribe([this](bool activated) { Object().SetActive(activated); }).AddTo(Lifetime());

    Player::OnPlayerDead()
        .Subscribe([this](int) { _counter.SetValue(_counter.Value() + 1); })
        .AddTo(Lifetime());

    _counter
        .Subscribe([this](int falls) {
            if (falls >= FallsToUnlock && !_activated->Value()) _activated->SetValue(true);
            _emphasized.SetValue(falls >= FallsToEmphasize);
        })
        .AddTo(Lifetime());

    if (!_activated->Value()) {
        Level::Current()
            .Subscribe([this](int level) {
                if (level > StageToUnlock && !_activated->Value()) _activated->SetValue(true);
            })
            .AddTo(Lifetime());
    }

    Level::Current().Subscribe([this](int) { _counter.SetValue(0); }).AddTo(Lifetime());
}

}  // namespace brindle
