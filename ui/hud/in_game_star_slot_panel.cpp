/*
 * Keeps the star slots in step with the current stage and plays the crown's landing. Start fetches
 * the current stage, and a stage change pops the slots and fetches again after a delay. A fetch
 * shows the stars already held and marks the empty slots in _watching, which OnStarCollected then
 * checks on every pickup. The crown runs apart from this, on the value that comes with a saved
 * star.
 */
#include "ui/hud/in_game_star_slot_panel.h"

#include <glm/vec3.hpp>

#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "state/level.h"
#include "ui/hud/in_game_star_slot.h"

namespace brindle {

using tween::Ease;

namespace {

// The drop drives y alone, from 400 down to 0, so x keeps the value given here.
constexpr glm::vec2 CrownStart{0.0f, 400.0f};
// How far the crown's landing presses the panel down, canvas units below where it rests.
constexpr float CrownPress = 16.0f;

// Reads x afresh on every write, so the tween leaves it as it is. The closures hold the bare
// pointer, so the rect must outlive the tween.
tween::Tween AnchoredY(tween::TweenManager& tweens, canvas::RectTransform* rect, float y, float seconds) {
    return tweens.To([rect] { return rect->AnchoredPosition().y; },
                     [rect](float v) {
                         rect->SetAnchoredPosition({rect->AnchoredPosition().x, v});
                     },
                     y, seconds);
}

}  // namespace

void InGameStarSlotPanel::Start() {
    // The crown's bounce moves the panel about the place the scene gave it.
    if (const auto* rect = Object().GetComponent<canvas::RectTransform>())
        _restY = rect->AnchoredPosition().y;
    // The stage at the start is shown without a pop, and Skip(1) below lets the first value pass
    // for the same reason.
    FetchRealtimeProgress(Level::Current().Value());
    Level::Current()
        .AsObservable()
        .Skip(1)
        .Subscribe([this](const int& level) {
            for (InGameStarSlot* slot : starUis)
                if (slot) slot->Pop();
            // Until the timer fires, _progress and _watching still belong to the stage before. A
            // star picked up in the new stage meanwhile is found filled by the fetch and comes in
            // through Appear instead of Collect.
            _fetchTimer = _loop.GetTimers().After(core::TimeDomain::Game, FetchDelaySeconds,
                                                  [this, level] { FetchRealtimeProgress(level); });
        })
        .AddTo(Lifetime());
    // One listener for the panel's life instead of one per slot and stage, so following a new stage's
    // slots costs nothing.
    LevelProgressManager::OnCollectStar()
        .Subscribe([this](const rx::Unit&) { OnStarCollected(); })
        .AddTo(Lifetime());
    LevelProgressManager::OnStarSaved()
        .Subscribe([this](const int& saved) {
            if (saved >= CrownValue) PlayCrownAnimation();
        })
        .AddTo(Lifetime());
    if (crownImage) crownImage->Object().SetActive(false);
}

// The timer's callback uses this panel and the tweens write to its rect, so both stop here; the
// crown is not run to its end.
void InGameStarSlotPanel::OnDestroy() {
    _fetchTimer.Dispose();
    _crownSequence.Kill(false);
}

void InGameStarSlotPanel::FetchRealtimeProgress(int level) {
    _progress = LevelProgressManager::GetRealtimeProgress(level);
    // Cleared before the null check, so no mark of the former stage survives a fetch that finds no
    // progress.
    _watching = {};
    if (!_progress) return;
    // The index is shared with starUis and _watching, which hold three entries, so there must be
    // no more than three slots.
    const auto slots = _progress->Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        InGameStarSlot* slot = starUis[i];
        if (!slot) continue;
        if (slots[i].Value()) {
            slot->Appear();
        } else {
            _watching[i] = true;
        }
    }
}

void InGameStarSlotPanel::OnStarCollected() {
    if (!_progress) return;
    const auto slots = _progress->Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // The event does not say which star was taken, so the watched slots are compared with
        // their values. With slots 1,0,0 at the fetch, taking the third gives 1,0,1 and plays
        // Collect on the third alone; clearing its mark keeps the next pickup from playing it
        // again.
        if (!_watching[i] || !slots[i].Value()) continue;
        _watching[i] = false;
        if (starUis[i]) starUis[i]->Collect();
    }
}

void InGameStarSlotPanel::PlayCrownAnimation() {
    if (!crownImage) return;
    auto* crownRect = crownImage->Object().GetComponent<canvas::RectTransform>();
    auto* panelRect = Object().GetComponent<canvas::RectTransform>();
    if (!crownRect || !panelRect) return;
    // Comes before the crown is placed and shown, so the end state of an earlier drop cannot
    // overwrite the new start.
    _crownSequence.Kill(true);
    crownRect->SetAnchoredPosition(CrownStart);
    crownImage->Object().SetActive(true);
    crownImage->color = glm::vec4(1.0f);

    scene::Transform& panel = GetTransform();
    canvas::Image* crown = crownImage;
    tween::Sequence s = _tweens.CreateSequence();
    // HudSparks::CrownLandSeconds holds the same 0.3 s, so the two have to change together.
    s.Append(AnchoredY(_tweens, crownRect, 0.0f, 0.3f).SetEase(Ease::InQuad));
    // Measured from _restY and not from the present position, so repeated crowns never make the
    // panel drift.
    s.Append(AnchoredY(_tweens, panelRect, _restY - CrownPress, 0.1f).SetEase(Ease::OutQuad));
    s.Join(_tweens.Scale(panel, {1.2f, 0.8f, 1.0f}, 0.1f).SetEase(Ease::OutQuad));
    s.Append(AnchoredY(_tweens, panelRect, _restY, 0.05f).SetEase(Ease::InQuad));
    s.Join(_tweens.Scale(panel, {0.8f, 1.2f, 1.0f}, 0.1f).SetEase(Ease::InQuad));
    s.Append(_tweens.Scale(panel, {1.1f, 0.9f, 1.0f}, 0.15f).SetEase(Ease::OutQuad));
    s.Append(_tweens.Scale(panel, {0.9f, 1.1f, 1.0f}, 0.15f).SetEase(Ease::InQuad));
    s.Append(_tweens.Scale(panel, 1.0f, 0.2f).SetEase(Ease::OutQuad));
    s.AppendInterval(0.3f);
    s.Append(
        _tweens.To([crown] { return crown->color.a; }, [crown](float a) { crown->color.a = a; }, 0.0f, 0.5f));
    s.OnComplete([crown] { crown->Object().SetActive(false); });
    s.SetTarget(Object());
    _crownSequence = s;
}

// A missing slot or star counts as '0', so the text keeps one character per slot.
std::string InGameStarSlotPanel::ShownStars() const {
    std::string shown;
    for (const InGameStarSlot* slot : starUis)
        shown += slot && slot->starUi && slot->starUi->IsShown() ? '1' : '0';
    return shown;
}

}  // namespace brindle
