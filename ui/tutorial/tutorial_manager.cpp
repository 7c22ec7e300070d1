/*
 * Guides the player through tutorial levels by holding input until a tap is due and freezing game
 * time when one is overdue. Update measures the distance to the tile of the first queued tap and
 * sets the finger and the hold from it. Close enough, it calls StopTimeAndShowMessage; the next
 * performed tap calls Release. _turnedOn marks the frozen state between the two, and the clock,
 * the input hold and both waiting flags must change along with it.
 */
#include "ui/tutorial/tutorial_manager.h"

#include <glm/geometric.hpp>

#include "engine/canvas/graphic.h"
#include "engine/scene/game_object.h"
#include "runner/player_object.h"
#include "runner/run_taps.h"
#include "state/level.h"
#include "state/session.h"
#include "track/tap.h"
#include "track/tap_controller.h"
#include "track/tap_queue.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/tutorial/tutorial_finger.h"
#include "world/map_generator.h"
#include "world/tile_object.h"

namespace brindle {
namespace {

// Held by the game session and not by a manager, so the static WaitingForTap needs no instance.
struct TutorialWait {
    rx::ReactiveProperty<bool> waiting{false};
};

rx::ReactiveProperty<bool>& Waiting() {
    return GameSession::Get<TutorialWait>().waiting;
}

}  // namespace

const rx::ReadOnlyReactiveProperty<bool>& TutorialManager::WaitingForTap() {
    return Waiting().AsReadOnly();
}

void TutorialManager::Start() {
    // Room for the longest message, so showing one never allocates.
    if (tutorialText) tutorialText->text.reserve(32);
    Level::Current()
        .AsObservable()
        .Select([](const int& level) { return IsTutorial(level); })
        .Subscribe([this](const bool& tutorial) { OnLevel(tutorial); })
        .AddTo(Lifetime());
    TapController::OnTap()
        .Subscribe([this](Tap* const& tap) {
            // Whatever is not a JumpTap counts as a turn. Counting comes before the release, so
            // the next message already knows of this tap.
            if (dynamic_cast<const JumpTap*>(tap) != nullptr) {
                ++_jumpTapCount;
            } else {
                ++_turnTapCount;
            }
            // The tap the frozen game waited for: it has just been performed.
            if (_turnedOn) Release();
        })
        .AddTo(Lifetime());
}

void TutorialManager::OnLevel(bool tutorial) {
    // The counts start over with each level value, so the first jump and the first turn are
    // explained again.
    _jumpTapCount = 0;
    _turnTapCount = 0;
    // Inactive on other stages: no per-frame work, while this subscription keeps listening.
    Object().SetActive(tutorial);
    PlayerObject::SetHoldInput(tutorial);
    if (_fingerUiElementGroup && _fingerUiElementGroup->Object().ActiveInHierarchy() &&
        _fingerUiElementGroup->Enabled()) {
        if (tutorial) {
            _fingerUiElementGroup->TurnOn(OverlaySeconds);
        } else {
            _fingerUiElementGroup->TurnOff(OverlaySeconds);
        }
    }
}

void TutorialManager::Update() {
    // While frozen the hold must stay off, or the awaited tap could not be taken; the code below
    // might switch it on again.
    if (_turnedOn) return;
    const Tap* head = TapQueue::Head().Value();
    if (head == nullptr) {
        if (_tutorialFinger) _tutorialFinger->SetCloseToTarget(false);
        PlayerObject::SetHoldInput(true);
        return;
    }
    const TileObject* tile = mapGenerator ? mapGenerator->GetTileObject(head->TileId) : nullptr;
    if (!tile || !player) return;
    const glm::vec2 toTile =
        glm::vec2(tile->GetTransform().Position()) - glm::vec2(player->GetTransform().Position());
    // The distance along the player's direction, sideways offset ignored: an offset of (3, 4) and
    // direction (1, 0) give 3. It turns negative once the tile is passed, which still counts as
    // close.
    const float d = glm::dot(toTile, glm::vec2(player->Player().Direction().Value()));
    if (_tutorialFinger) _tutorialFinger->SetCloseToTarget(d <= CloseDistance);
    PlayerObject::SetHoldInput(d > AcceptDistance);
    if (d <= StopDistance && ShouldStopTime(Level::Current().Value())) {
        // The text is chosen before the message group is turned on, so the old message does not
        // appear first.
        UpdateMessage(head);
        StopTimeAndShowMessage();
    }
}

void TutorialManager::UpdateMessage(const Tap* tap) {
    if (!tutorialText) return;
    const bool jump = dynamic_cast<const JumpTap*>(tap) != nullptr;
    const int performed = jump ? _jumpTapCount : _turnTapCount;
    // Jumps and turns are counted apart: after two turns, the first jump still gets its own
    // message.
    if (performed > 0) {
        tutorialText->text = AgainMessage;
    } else {
        tutorialText->text = jump ? JumpMessage : TurnMessage;
    }
}

void TutorialManager::StopTimeAndShowMessage() {
    _turnedOn = true;
    // Update may have left input held this frame, and it does not run its checks again until
    // Release.
    PlayerObject::SetHoldInput(false);
    _loop.GetClock().SetTimeScale(0.0f);
    if (_messageUiElementGroup) _messageUiElementGroup->TurnOn(OverlaySeconds);
    Waiting().SetValue(true);
    RunTaps::SetWaitingForTap(true);
}

void TutorialManager::Release() {
    _turnedOn = false;
    // Holds input at once, so a second quick tap is not taken before Update has measured the
    // distance to the next tile.
    PlayerObject::SetHoldInput(true);
    _loop.GetClock().SetTimeScale(1.0f);
    if (_messageUiElementGroup) _messageUiElementGroup->TurnOff(OverlaySeconds);
    Waiting().SetValue(false);
    RunTaps::SetWaitingForTap(false);
}

void TutorialManager::OnDestroy() {
    // A run that ends while frozen must not leave the game frozen or the next run's input held.
    if (_turnedOn) {
        _loop.GetClock().SetTimeScale(1.0f);
        Waiting().SetValue(false);
        RunTaps::SetWaitingForTap(false);
        _turnedOn = false;
    }
    // Done even when nothing was frozen, since Update also holds input between taps.
    PlayerObject::SetHoldInput(false);
}

std::string TutorialManager::ShownMessage() const {
    if (!_turnedOn || !tutorialText) return {};
    return tutorialText->text;
}

}  // namespace brindle
