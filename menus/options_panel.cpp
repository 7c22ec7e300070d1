/*
 * Subscriptions made in each Start tie the options controls to stored settings. The player's
 * change is written to the setting, whose report then redraws the control. The two-way controls
 * subscribe to the setting first and compare values before writing, so a report is not written
 * back.
 */
#include "menus/options_panel.h"

#include <utility>

#include "engine/audio/scene/audio_source.h"
#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/slider.h"
#include "engine/canvas/toggle.h"
#include "engine/core/frame_loop.h"
#include "engine/platform/key_names.h"
#include "state/tap_keys.h"
#include "state/volume_settings.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {

void OptionsPanelButton::Start() {
    if (button) button->OnClick().Subscribe([this](const rx::Unit&) { Open(); }).AddTo(Lifetime());
}

void OptionsPanelButton::Open() {
    if (panel) panel->TurnOn(OpenSeconds);
}

void OptionsPanelButton::Close() {
    TapKeys::CancelCapture();
    // A panel still opening counts too, so a close during that transition is not lost.
    if (panel && (panel->IsOn() || panel->IsTransitioning())) panel->TurnOff(CloseSeconds);
}

void VolumeSlider::Start() {
    if (!slider) return;
    const bool music = volume == Volume::Music;
    const rx::ReadOnlyReactiveProperty<int>& setting =
        music ? VolumeSettings::Music() : VolumeSettings::Effects();
    // This comes first so that the slider holds the stored value when its own subscription below
    // greets; the other way round, the slider's initial value would overwrite the setting.
    setting
        .Subscribe([this](const int& value) {
            slider->SetValue(value);
            if (valueText) valueText->text = std::to_string(value);
        })
        .AddTo(Lifetime());
    slider->ValueProperty()
        .Subscribe([this, music](const int& value) {
            const int stored = music ? VolumeSettings::Music().Value() : VolumeSettings::Effects().Value();
            if (value == stored) return;
            if (music) {
                VolumeSettings::SetMusic(value);
            } else {
                VolumeSettings::SetEffects(value);
            }
            const double now = core::MainLoop().GetClock().RealTime();
            // The volume is stored by now, so a value that comes too soon for a sound still
            // counts: with 0.15 s, changes at 0, 0.1 and 0.2 s are all saved, and the first and
            // last play.
            if (music || !source || now - _lastSample < sampleSeconds) return;
            _lastSample = now;
            sample.Play(*source);
        })
        .AddTo(Lifetime());
}

void SettingSwitch::Start() {
    if (!toggle || !set || !setting) return;
    setting
        ->Subscribe([this](const bool& on) {
            // Set before the switch moves: SetIsOn can run the handler below, which must find the
            // two equal and not call set.
            _shown = on;
            toggle->SetIsOn(on);
        })
        .AddTo(Lifetime());
    toggle->IsOnProperty()
        .Subscribe([this](const bool& on) {
            if (on != _shown) set(on);
        })
        .AddTo(Lifetime());
}

void ChoiceButton::Start() {
    if (!setting || !set || choices.empty()) return;
    setting
        ->Subscribe([this](const int& value) {
            if (valueText) valueText->text = std::to_string(value) + " %";
        })
        .AddTo(Lifetime());
    if (!button) return;
    button->OnClick()
        .Subscribe([this](const rx::Unit&) {
            // A value not among the choices goes to the first. With 100, 125 and 150, a press at
            // 125 gives index 2, and at 150 it gives (2 + 1) % 3 = 0, back to 100.
            std::size_t next = 0;
            for (std::size_t i = 0; i < choices.size(); ++i)
                if (choices[i] == setting->Value()) next = (i + 1) % choices.size();
            set(choices[next]);
        })
        .AddTo(Lifetime());
}

void TapKeyButton::Start() {
    if (button) {
        button->OnClick()
            .Subscribe([this](const rx::Unit&) {
                if (TapKeys::CaptureSlot().Value() == slot) {
                    TapKeys::CancelCapture();
                } else {
                    TapKeys::BeginCapture(slot);
                }
            })
            .AddTo(Lifetime());
    }
    TapKeys::Stored().Subscribe([this](const std::string&) { Show(); }).AddTo(Lifetime());
    TapKeys::CaptureSlot().Subscribe([this](const int&) { Show(); }).AddTo(Lifetime());
}

namespace {

// Short enough for the key's button at 150 % text: "Kp Enter", "L Shift".
std::string ShortKeyLabel(const std::string& name) {
    std::string label = platform::KeyLabel(name);
    // A prefix is shortened only with more text after it: "Right Ctrl" becomes "R Ctrl", while a
    // bare "Left" lacks the trailing space and stays whole.
    for (const auto& [from, to] :
         {std::pair<const char*, const char*>{"Keypad ", "Kp "}, {"Left ", "L "}, {"Right ", "R "}})
        if (label.rfind(from, 0) == 0 && label.size() > std::char_traits<char>::length(from))
            return to + label.substr(std::char_traits<char>::length(from));
    return label;
}

}  // namespace

void TapKeyButton::Show() {
    const bool waiting = TapKeys::CaptureSlot().Value() == slot;
    // While another slot waits, this button leaves the prompt alone, so two buttons can share one
    // label without the idle one wiping the request.
    if (prompt && (waiting || TapKeys::CaptureSlot().Value() < 0))
        prompt->text = waiting ? PromptText : promptRest;
    if (!keyText) return;
    const std::vector<std::string>& names = TapKeys::Names();
    const auto index = static_cast<std::size_t>(slot);
    keyText->text = waiting ? "..." : index < names.size() ? ShortKeyLabel(names[index]) : "None";
}

}  // namespace brindle
