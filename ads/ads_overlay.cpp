/*
 * Builds the screen of the placeholder video and keeps it in step with the bound
 * RewardedVideoStandIn. Build creates the objects once and leaves them hidden, and Bind connects
 * the two buttons to the video. Refresh then reads the video's phase and remaining time and sets
 * what is visible; it runs after each press and whenever the owner calls it. The only display
 * state kept between calls is the last countdown number written.
 */
#include "ads/ads_overlay.h"

#include <cmath>
#include <string>

#include "ads/rewarded_video_stand_in.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace brindle {
namespace {

canvas::RectTransform& Place(scene::GameObject& object, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size) {
    auto& rect = object.AddComponent<canvas::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

canvas::Text& AddLabel(scene::GameObject& object, std::string text, float size) {
    auto& label = object.AddComponent<canvas::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    // Labels take no presses, so a press on a caption goes to the button image beneath it.
    label.raycastTarget = false;
    return label;
}

canvas::Button& AddButton(scene::GameObject& parent, const char* name, const char* caption,
                          glm::vec2 position, glm::vec4 color, const canvas::Sprite& picture) {
    scene::GameObject& object = parent.AddChild(name);
    Place(object, {0.5f, 0.5f}, position, {220.0f, 72.0f});
    auto& image = object.AddComponent<canvas::Image>();
    image.sprite = picture;
    image.color = color;
    auto& button = object.AddComponent<canvas::Button>();
    button.targetGraphic = &image;
    scene::GameObject& label = object.AddChild(std::string(name) + "Label");
    label.AddComponent<canvas::RectTransform>().Stretch();
    AddLabel(label, caption, 30.0f);
    return button;
}

}  // namespace

AdsOverlay& AdsOverlay::Build(scene::Scene& scene, const Look& look) {
    scene::GameObject& root = scene.CreateObject(RootName);
    auto& canvasRoot = root.AddComponent<canvas::Canvas>();
    canvasRoot.sortOrder = SortOrder;
    // The whole overlay on screen at any window shape.
    canvasRoot.screenMatchMode = canvas::Canvas::ScreenMatchMode::Expand;
    // The title is 600 units wide, the full width of this reference, so a wider element would need
    // a larger one.
    canvasRoot.portraitReferenceResolution = {600.0f, 800.0f};
    root.AddComponent<canvas::RectTransform>().Stretch();
    AdsOverlay& overlay = root.AddComponent<AdsOverlay>();

    // The backdrop takes every press, so nothing under the video reacts while it plays.
    scene::GameObject& backdrop = root.AddChild("AdsBackdrop");
    backdrop.AddComponent<canvas::RectTransform>().Stretch();
    backdrop.AddComponent<canvas::Image>().color = {0.05f, 0.05f, 0.08f, 0.96f};

    scene::GameObject& title = root.AddChild("AdsTitle");
    Place(title, {0.5f, 0.5f}, {0.0f, 190.0f}, {600.0f, 60.0f});
    AddLabel(title, "Rewarded video", 40.0f);

    // The placeholder video: a 16:9 frame saying what it stands for, the countdown inside it.
    scene::GameObject& screen = root.AddChild("AdsVideoFrame");
    Place(screen, {0.5f, 0.5f}, {0.0f, 40.0f}, {400.0f, 225.0f});
    auto& frame = screen.AddComponent<canvas::Image>();
    frame.sprite = look.panel;
    frame.color = {0.16f, 0.19f, 0.30f, 1.0f};
    frame.raycastTarget = false;
    scene::GameObject& placeholder = screen.AddChild("AdsVideoLabel");
    Place(placeholder, {0.5f, 1.0f}, {0.0f, -40.0f}, {380.0f, 40.0f});
    AddLabel(placeholder, "VIDEO (stand-in)", 26.0f).color = {0.70f, 0.74f, 0.86f, 1.0f};

    scene::GameObject& countdown = screen.AddChild(CountdownName);
    Place(countdown, {0.5f, 0.5f}, {0.0f, -20.0f}, {380.0f, 80.0f});
    // The empty text matches the initial _shownSeconds of -1; Refresh writes nothing while that
    // value holds.
    overlay.countdownText = &AddLabel(countdown, "", 48.0f);
    overlay.countdownText->color = {1.0f, 0.72f, 0.01f, 1.0f};

    // The button centres are 260 units apart and each button is 220 wide, which leaves a gap of 40
    // between them.
    overlay.watchButton = &AddButton(root, WatchButtonName, "Watch", {-130.0f, -140.0f},
                                     {0.30f, 0.72f, 0.42f, 1.0f}, look.button);
    overlay.closeButton = &AddButton(root, CloseButtonName, "Close", {130.0f, -140.0f},
                                     {0.36f, 0.56f, 0.93f, 1.0f}, look.button);

    // AdNetworkManager calls Refresh from its own Update, so the overlay can be shown again
    // although its object is inactive.
    root.SetActive(false);
    return overlay;
}

void AdsOverlay::Bind(RewardedVideoStandIn& video) {
    // Drops the subscriptions of an earlier Bind; otherwise one press would act once for each time
    // the overlay was bound.
    Unbind();
    _video = &video;
    if (watchButton) {
        _buttons.Add(watchButton->OnClick().Subscribe([this](const rx::Unit&) {
            if (_video) _video->Watch();
            // Shows the new phase at once instead of waiting for the owner's next Update.
            Refresh();
        }));
    }
    if (closeButton) {
        _buttons.Add(closeButton->OnClick().Subscribe([this](const rx::Unit&) {
            if (_video) _video->Close();
            Refresh();
        }));
    }
    Refresh();
}

// Leaves the objects as they are on screen: visibility changes at the next Refresh, which treats a
// missing video as Idle.
void AdsOverlay::Unbind() {
    _buttons.Dispose();
    _video = nullptr;
}

void AdsOverlay::Refresh() {
    using Phase = RewardedVideoStandIn::Phase;
    // Playing can only come from a bound video, so the countdown below reads _video only when it
    // is not null.
    const Phase phase = _video ? _video->CurrentPhase() : Phase::Idle;
    Object().SetActive(phase != Phase::Idle);
    // Close stays visible during playback as well, so the viewer can leave early and give up the
    // reward.
    if (watchButton) watchButton->Object().SetActive(phase == Phase::Offered);
    if (!countdownText) return;
    // Whole seconds only, so the text (and its string) changes once a second at most.
    const int seconds =
        phase == Phase::Playing ? static_cast<int>(std::ceil(_video->RemainingSeconds())) : -1;
    // With 2.4 s left the rounded value is 3, and the text stays "Reward in 3" until 2.0 s remain.
    // Outside playback the value is -1, which clears the text once and then returns here.
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    countdownText->text = seconds < 0 ? std::string() : "Reward in " + std::to_string(seconds);
}

}  // namespace brindle
