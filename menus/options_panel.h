#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/rx/observable.h"
#include "engine/rx/reactive_property.h"
#include "engine/scene/component.h"
#include "presentation/audio/audio_clip_asset.h"

namespace brindle::audio {
class AudioSource;
}
namespace brindle::canvas {
class Button;
class Slider;
class Text;
class Toggle;
}  // namespace brindle::canvas
namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

// Opens the Options panel from its own button (the title page's, the pause panel's); Close() hides
// it and drops a "press a key" prompt still waiting.
class OptionsPanelButton : public scene::Component {
public:
    static constexpr float OpenSeconds = 0.25f;
    static constexpr float CloseSeconds = 0.25f;

    // Set in the scene.
    canvas::Button* button = nullptr;
    pelago::ui::UIElementGroup* panel = nullptr;

    void Open();
    void Close();

protected:
    void Start() override;
};

// A slider bound both ways to the player's music or effects volume. While the effects slider moves,
// `sample` plays at each new value, at most once every `sampleSeconds` of real time, so the player
// hears the level being set.
class VolumeSlider : public scene::Component {
public:
    enum class Volume { Music, Effects };

    // Set in the scene.
    canvas::Slider* slider = nullptr;
    Volume volume = Volume::Music;
    canvas::Text* valueText = nullptr;
    AudioClipAsset sample;
    audio::AudioSource* source = nullptr;
    float sampleSeconds = 0.15f;

protected:
    void Start() override;

private:
    double _lastSample = -1.0e9;
};

// A switch bound both ways to a stored on/off setting: `setting` greets with its value and reports
// every change (made here, on the other panel, or on the title page).
class SettingSwitch : public scene::Component {
public:
    // Set in the scene.
    canvas::Toggle* toggle = nullptr;
    std::optional<rx::Observable<bool>> setting;
    void (*set)(bool on) = nullptr;

protected:
    void Start() override;

private:
    bool _shown = false;
};

// A button that steps a stored setting through its `choices` (a press: the next one, round to the
// first), showing the current one as "N %".
class ChoiceButton : public scene::Component {
public:
    // Set in the scene.
    canvas::Button* button = nullptr;
    canvas::Text* valueText = nullptr;
    std::vector<int> choices;
    const rx::ReadOnlyReactiveProperty<int>* setting = nullptr;
    void (*set)(int value) = nullptr;

protected:
    void Start() override;
};

// One of the tap keys (`slot` 0 or 1): shows the key bound there and, pressed, waits for the next
// key; `prompt` (the row's label) asks for it meanwhile.
class TapKeyButton : public scene::Component {
public:
    static constexpr const char* PromptText = "Press a key";

    // Set in the scene.
    canvas::Button* button = nullptr;
    canvas::Text* keyText = nullptr;
    canvas::Text* prompt = nullptr;
    std::string promptRest;  // the label shown while no key is awaited
    int slot = 0;

protected:
    void Start() override;

private:
    void Show();
};

}  // namespace brindle
