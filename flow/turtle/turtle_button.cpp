/*
 * Builds the turtle button and switches it between offering an item and offering a video,
 * depending on how many items are left. A separate activator decides when the button appears:
 * after enough falls on one stage, or once the player is past a given stage. It counts falls from
 * the player's death events and starts again from zero when the level changes, while the unlocked
 * flag stays set.
 */
#include "flow/turtle/turtle_button.h"

#include <string>

#include "engine/canvas/button.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "flow/turtle/turtle_item_manager.h"
#include "player/player.h"
#include "state/level.h"
#include "state/writable_property.h"

namespace brindle {

canvas::Button& TurtleButton::Build(scene::GameObject& parent, scene::GameObject& activatorHost) {
    scene::GameObject& object = parent.AddChild(ObjectName);
    auto& rect = object.AddComponent<canvas::RectTransform>();
    rect.SetSizeDelta({120.0f, 120.0f});
    auto& face = object.AddComponent<canvas::Image>();
    face.color = {0.36f, 0.70f, 0.44f, 1.0f};
    auto& button = object.AddComponent<canvas::Button>();
    button.targetGraphic = &face;

    auto& turtle = object.AddComponent<TurtleButton>();
    // The picture fills most of the face; the count sits on a badge at the top right corner.
    scene::GameObject& indicator = object.AddChild("TurtleDirtyIndicator");
    auto& indicatorRect = indicator.AddComponent<canvas::RectTransform>();
    indicatorRect.SetSizeDelta({84.0f, 84.0f});
    turtle.dirtyIndicator = &indicator.AddComponent<canvas::Image>();
    turtle.dirtyIndicator->raycastTarget = false;

    scene::GameObject& badge = object.AddChild("TurtleCountBadge");
    auto& badgeRect = badge.AddComponent<canvas::RectTransform>();
    badgeRect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    // The badge's centre lies 6 in from the corner, so at 46 across it sticks out 17 past both
    // edges.
    badgeRect.SetAnchoredPosition({-6.0f, -6.0f});
    badgeRect.SetSizeDelta({46.0f, 46.0f});
    auto& badgeFace = badge.AddComponent<canvas::Image>();
    badgeFace.color = BadgeColor;
    badgeFace.raycastTarget = false;
    turtle.countBadge = &badge;

    scene::GameObject& count = badge.AddChild("TurtleCount");
    count.AddComponent<canvas::RectTransform>().Stretch();
    turtle.turtleCountText = &count.AddComponent<canvas::Text>();
    turtle.turtleCountText->raycastTarget = false;
    turtle.turtleCountText->fontSize = 30.0f;

    scene::GameObject& caption = object.AddChild("TurtleCaption");
    auto& captionRect = caption.AddComponent<canvas::RectTransform>();
    captionRect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    // Centred 22 below the button's bottom edge; being 34 high, the caption leaves a gap of 5.
    captionRect.SetAnchoredPosition({0.0f, -22.0f});
    captionRect.SetSizeDelta({200.0f, 34.0f});
    turtle.captionText = &caption.AddComponent<canvas::Text>();
    turtle.captionText->raycastTarget = false;
    turtle.captionText->fontSize = 24.0f;

    // The activator lives on a host passed in by the caller and points at the button, so hiding
    // the button need not deactivate the activator.
    activatorHost.AddComponent<TurtleButtonActivator>().button = &object;
    return button;
}

void TurtleButton::Start() {
    TurtleItemManager::TurtleItem()
        .Subscribe([this](int items) {
            // A negative count never reaches here (the manager clamps it), but it must not show as one.
            const bool none = items <= 0;
            if (turtleCountText) turtleCountText->text = none ? std::string() : std::to_string(items);
            if (dirtyIndicator) dirtyIndicator->sprite = none ? adSprite : dirtySprite;
            if (countBadge) countBadge->SetActive(!none);
            if (captionText) captionText->text = none ? VideoCaption : ItemCaption;
        })
        .AddTo(Lifetime());
}

void TurtleButtonActivator::Start() {
    _activated = std::make_unique<WritableBoolProperty>(ActivatedKey, false);
    // The subscriptions outlive the hidden state: a hidden button still counts falls.
    scene::GameObject* shown = button != nullptr ? button : &Object();
    _activated->Subscribe([shown](bool activated) { shown->SetActive(activated); }).AddTo(Lifetime());

    Player::OnPlayerDead().Subscribe([this](int) { CountUp(_counter); }).AddTo(Lifetime());

    _counter
        .Subscribe([this](int falls) {
            if (falls >= FallsToUnlock && !_activated->Value()) _activated->SetValue(true);
            // Unlike the unlock above, the emphasis follows the counter both ways and goes off
            // when the count is reset.
            _emphasized.SetValue(falls >= FallsToEmphasize);
        })
        .AddTo(Lifetime());

    if (!_activated->Value()) {
        Level::Current()
            .Subscribe([this](int level) {
                // Strictly past the stage: reaching StageToUnlock itself does not unlock the
                // button.
                if (level > StageToUnlock && !_activated->Value()) _activated->SetValue(true);
            })
            .AddTo(Lifetime());
    }

    // Falls count per stage, so those from an earlier stage do not add up towards the unlock.
    Level::Current().Subscribe([this](int) { _counter.SetValue(0); }).AddTo(Lifetime());
}

}  // namespace brindle
