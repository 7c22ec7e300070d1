#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/frame_loop.h"
#include "engine/scene/component.h"
#include "presentation/audio/audio_clip_asset.h"
#include "state/writable_property.h"

namespace brindle::audio {
class AudioSource;
}
namespace brindle::canvas {
class Button;
class Image;
class Text;
}  // namespace brindle::canvas

namespace brindle {

class SideShake;

// The skip button's progress text, "accumulated/least", white once a skip is possible. It sits beside
// a turtle item's picture, under the skip picture, with the caption below the button, so "3/5" reads
// as three of the five slow runs a skip needs. A skip not yet earned (on the first stage not cleared,
// with fewer slow runs than a skip needs) looks it: the face and the picture dimmed, the progress as
// readable as ever. A press then answers with a low knock, a shake and, in the caption's place for a
// moment, what earns a skip and how far the player is.
class SkipButton : public scene::Component {
public:
    static constexpr const char* ObjectName = "SkipButton";
    static constexpr const char* PictureName = "SkipPicture";
    static constexpr const char* ProgressPictureName = "SkipProgressPicture";
    static constexpr const char* Caption = "Skip stage";
    static constexpr glm::vec4 ReadyColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 NotReadyColor{0.62f, 0.64f, 0.70f, 1.0f};
    static constexpr glm::vec4 ProgressBackColor{0.13f, 0.16f, 0.24f, 0.9f};
    static constexpr glm::vec4 NoticeColor{1.0f, 0.72f, 0.01f, 1.0f};
    static constexpr float NoticeSeconds = 2.5f;
    // How much of its own colour an unearned button's face and picture keep (the rest goes grey).
    static constexpr float UnearnedBrightness = 0.3f;

    // Set in the scene.
    canvas::Text* skipCountText = nullptr;
    canvas::Image* faceImage = nullptr;
    canvas::Image* pictureImage = nullptr;
    canvas::Text* captionText = nullptr;
    SideShake* shake = nullptr;
    audio::AudioSource* audioSource = nullptr;
    AudioClipAsset clickSound;
    AudioClipAsset notEarnedSound;

    // The button object with its text and activator, under `parent`; bind its click to
    // GameStarter::SkipLevel.
    static canvas::Button& Build(scene::GameObject& parent);

    // Whether a press skips now: on an older stage it always goes to the first one not cleared.
    static bool IsEarned();
    // "5 slow runs earn a skip" and the progress, e.g. "1 of 5 done"; at a reduced game speed, where
    // turtle runs count for nothing, it says they count at full speed only.
    static std::string NotEarnedNotice(int accumulated, int least, bool reducedSpeed = false);
    bool IsNoticeShown() const { return _noticeLeft > 0.0f; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void ShowLook();
    void OnPress();

    glm::vec4 _faceColor{1.0f};
    glm::vec4 _pictureColor{1.0f};
    std::string _caption;
    float _noticeLeft = 0.0f;
};

// Hides the skip button until the first turtle run.
class SkipButtonActivator : public scene::Component {
public:
    static constexpr const char* ActivatedKey = "skip_button_activated";

    bool IsActivated() const { return _activated && _activated->Value(); }

protected:
    void Start() override;

private:
    std::unique_ptr<WritableBoolProperty> _activated;
};

}  // namespace brindle
