/*
 * Builds the skip button and keeps its look, progress count and caption in step with the player's
 * levels and turtle runs. Start saves the original colours and caption, then subscribes to the run
 * counts and both level values, and each change repaints the button through ShowLook. A press
 * plays a sound and, when no skip is earned, swaps the caption for a notice that Update takes down
 * again. The activator on the same object decides whether the button is visible at all.
 */
#include "flow/turtle/skip_button.h"

#include <string>

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/rx/observable.h"
#include "engine/scene/game_object.h"
#include "flow/turtle/turtle_item_manager.h"
#include "presentation/audio/screen_pan.h"
#include "state/game_speed_setting.h"
#include "state/level.h"
#include "ui/side_shake.h"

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
    skip.faceImage = &face;
    skip.shake = &object.AddComponent<SideShake>();
    // Both anchors are the same point, so the size passed in is the exact size. The images ignore
    // raycasts, leaving presses to the button's face.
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
    skip.pictureImage = &image(object.AddChild(PictureName), {0.5f, 0.5f}, {0.0f, 14.0f}, {72.0f, 72.0f});
    // The progress row: a turtle item, and how many slow runs of those a skip needs.
    scene::GameObject& progress = object.AddChild("SkipProgress");
    image(progress, {0.5f, 0.0f}, {0.0f, 22.0f}, {100.0f, 34.0f}).color = ProgressBackColor;
    // Covers 3 to 33 from the row's left edge, which is why the count beside it starts at 34.
    image(progress.AddChild(ProgressPictureName), {0.0f, 0.5f}, {18.0f, 0.0f}, {30.0f, 30.0f});
    scene::GameObject& count = progress.AddChild("SkipCount");
    auto& countRect = count.AddComponent<canvas::RectTransform>();
    countRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    countRect.SetAnchoredPosition({15.0f, 0.0f});  // 34 in from the left, 4 from the right
    // With stretched anchors the size is relative to the parent: the 100 wide row leaves 62 for
    // the text.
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
    skip.captionText = &captionText;

    object.AddComponent<SkipButtonActivator>();
    return button;
}

// Makes the same comparison as GameStarter::SkipLevel, so look and press agree: on stage 3 with 5
// next no progress is needed, while with both at 5 CanSkip decides.
bool SkipButton::IsEarned() {
    return Level::NextLevel().Value() != Level::Current().Value() || TurtleItemManager::CanSkip();
}

// For 2, 5 and a reduced speed the second line reads "2 of 5, full speed only".
std::string SkipButton::NotEarnedNotice(int accumulated, int least, bool reducedSpeed) {
    const std::string progress = std::to_string(accumulated) + " of " + std::to_string(least);
    return std::to_string(least) + " slow runs earn a skip\n" + progress +
           (reducedSpeed ? ", full speed only" : " done");
}

void SkipButton::Start() {
    // Saved before anything subscribes, because ShowLook overwrites the image colours; reading
    // them later could take a dimmed colour for the original.
    if (faceImage) _faceColor = faceImage->color;
    if (pictureImage) _pictureColor = pictureImage->color;
    if (captionText) _caption = captionText->text;
    rx::CombineLatest(TurtleItemManager::TurtleItemUsageAccumulated(),
                      TurtleItemManager::LeastTurtleItemUsageToSkip(),
                      [](int accumulated, int least) { return std::pair<int, int>(accumulated, least); })
        .Subscribe([this](const std::pair<int, int>& progress) {
            if (skipCountText) {
                skipCountText->text = std::to_string(progress.first) + "/" + std::to_string(progress.second);
                // Follows CanSkip, not IsEarned, so on an older stage the count can stay grey
                // while the button is bright.
                skipCountText->color = TurtleItemManager::CanSkip() ? ReadyColor : NotReadyColor;
            }
            ShowLook();
        })
        .AddTo(Lifetime());
    // IsEarned compares the current level with the next one, so a change of either can alter the
    // look.
    Level::Current().Subscribe([this](int) { ShowLook(); }).AddTo(Lifetime());
    Level::NextLevel().Subscribe([this](int) { ShowLook(); }).AddTo(Lifetime());
    if (auto* button = Object().GetComponent<canvas::Button>())
        button->OnClick().Subscribe([this](const rx::Unit&) { OnPress(); }).AddTo(Lifetime());
}

void SkipButton::ShowLook() {
    const bool earned = IsEarned();
    // Towards a grey of the same lightness, so the button reads as switched off, not as another colour.
    const auto dim = [earned](glm::vec4 c) {
        if (earned) return c;
        // The orange face (0.95, 0.62, 0.25) gives a grey of about 0.49; keeping 0.3 of the colour
        // makes it roughly (0.62, 0.53, 0.41).
        const float grey = (c.r + c.g + c.b) / 3.0f * 0.8f;
        const glm::vec3 mixed = glm::mix(glm::vec3(grey), glm::vec3(c), UnearnedBrightness);
        return glm::vec4(mixed, c.a);
    };
    if (faceImage) faceImage->color = dim(_faceColor);
    // The picture's own alpha is replaced: 1 when earned, 0.5 when not.
    if (pictureImage) pictureImage->color = glm::vec4(glm::vec3(dim(_pictureColor)), earned ? 1.0f : 0.5f);
}

// Gives only the feedback for a press; the skip itself comes from whatever else is bound to the
// button's click.
void SkipButton::OnPress() {
    const float pan = ScreenPan(Object());
    if (IsEarned()) {
        if (audioSource) clickSound.Play(*audioSource, pan);
        return;
    }
    if (audioSource) notEarnedSound.Play(*audioSource, pan);
    if (shake) shake->Play();
    if (!captionText) return;
    captionText->text =
        NotEarnedNotice(TurtleItemManager::UsageAccumulatedCount(),
                        TurtleItemManager::LeastUsageToSkipCount(), GameSpeedSetting::Reduced());
    captionText->color = NoticeColor;
    captionText->fontSize = 20.0f;
    // Another unearned press during the notice starts the full time again.
    _noticeLeft = NoticeSeconds;
}

void SkipButton::Update() {
    if (_noticeLeft <= 0.0f) return;
    // Unscaled time, so the notice runs out even while game time is stopped.
    _noticeLeft -= core::MainLoop().GetClock().UnscaledDeltaTime();
    if (_noticeLeft > 0.0f || !captionText) return;
    captionText->text = _caption;
    captionText->color = ReadyColor;
    captionText->fontSize = 24.0f;
}

void SkipButton::OnDisable() {
    // The screen went away with the notice up: the next game over shows the plain caption.
    if (_noticeLeft <= 0.0f) return;
    // Just above zero, to get past the first check in Update; a frame of 0.016 seconds then takes
    // it below zero and the normal path restores the caption.
    _noticeLeft = 0.0001f;
    Update();
}

// The flag is only ever raised here, by the first accumulated run, and its subscription shows or
// hides the object. If it is already set at the start, the run count need not be watched.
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
