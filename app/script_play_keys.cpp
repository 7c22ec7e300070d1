/*
 * Answers script keys about what is on show during a run, by reading live scene objects and a few
 * shared flags, without changing them. PlayScriptValue looks the objects up by name through Find,
 * so a renamed scene object turns its key's value into the fallback text. An unknown key gives
 * nullopt, which lets ScriptRunner::Value go on to the next table. PlayScriptKeys supplies the
 * names that the parser accepts and a bare print lists, while IsTextScriptKey decides which values
 * print may turn into numbers.
 */
#include "app/script_play_keys.h"

#include <cmath>
#include <cstdio>

#include "app/script_runner.h"
#include "engine/canvas/graphic.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "flow/pause/run_pause.h"
#include "presentation/background/background_swap_system.h"
#include "presentation/camera/bird_eye_cam.h"
#include "presentation/camera/in_game_camera.h"
#include "runner/player_object.h"
#include "ui/hud/in_game_star_slot_panel.h"
#include "ui/tutorial/tutorial_manager.h"
#include "ui/tutorial/ui_tutorial.h"

namespace brindle {
namespace {

// Null both when no object has the name and when the object lacks the component, so callers need
// one check. The lookup also returns inactive objects when no active one matches.
template <typename T>
T* Find(const char* name) {
    scene::GameObject* object = FindScriptObject(name);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

const std::vector<std::string>& PlayScriptKeys() {
    static const std::vector<std::string> keys = {
        "hud_stars", "hud_stage_label", "tutorial_message", "time_scale", "input_held", "background_objects",
        "spotlight", "run_pause",       "title_progress",   "view",       "camera_roll"};
    return keys;
}

// Of the keys listed above, input_held, background_objects and camera_roll are left out, so print
// may write them as numbers. A new key whose text can consist of digits has to be added here.
bool IsTextScriptKey(const std::string& key) {
    return key.rfind("text:", 0) == 0 || key == "hud_stars" || key == "hud_stage_label" ||
           key == "tutorial_message" || key == "time_scale" || key == "spotlight" || key == "run_pause" ||
           key == "title_progress" || key == "view";
}

std::optional<std::string> PlayScriptValue(const std::string& key) {
    if (key == "hud_stars") {
        const auto* panel = Find<InGameStarSlotPanel>("StarSlotPanel");
        return panel ? panel->ShownStars() : std::string("none");
    }
    if (key == "hud_stage_label") {
        const auto* label = Find<canvas::Text>("HudStageLabel");
        return label ? label->text : std::string("none");
    }
    if (key == "tutorial_message") {
        const auto* manager = Find<TutorialManager>("TutorialManager");
        return manager ? manager->ShownMessage() : std::string();
    }
    if (key == "time_scale") {
        // The %g form drops trailing zeros, so a script compares with 1 or 0.5, not 1.000000.
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(core::MainLoop().GetClock().TimeScale()));
        return std::string(text);
    }
    if (key == "camera_roll") {
        // The rig's roll in degrees, -180 to 180, to a tenth of a degree.
        const auto* camera = Find<InGameCamera>("Camera Rig");
        if (!camera) return std::string("none");
        // Angles above 180 are folded to negative ones: 347.26 becomes -12.74 and rounds to -12.7,
        // while exactly 180 stays 180.
        float roll = camera->GetTransform().EulerAngles().z;
        if (roll > 180.0f) roll -= 360.0f;
        roll = std::round(roll * 10.0f) / 10.0f + 0.0f;  // + 0 makes -0 print as 0
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(roll));
        return std::string(text);
    }
    if (key == "input_held") return std::string(PlayerObject::HoldInput().Value() ? "1" : "0");
    if (key == "background_objects") {
        // The decorations standing or on their way, without their clusters.
        const auto* swap = Find<BackgroundSwapSystem>("BackgroundWorld");
        return swap ? std::to_string(swap->ObjectCount()) : std::string("none");
    }
    if (key == "run_pause") {
        // What the run's pause shows: running, paused (its panel), or the countdown's number.
        const RunPause* pause = RunPause::Current();
        if (!pause) return std::string("none");
        switch (pause->CurrentPhase()) {
            case RunPause::Phase::Running:
                return std::string("running");
            case RunPause::Phase::Paused:
                return std::string("paused");
            case RunPause::Phase::CountingDown:
                return "countdown:" + pause->CountdownShown();
        }
    }
    if (key == "title_progress") {
        const auto* line = Find<canvas::Text>("TitleProgress");
        return line ? line->text : std::string("none");
    }
    // The 5 is the length of the text: prefix; what follows is the object's name.
    if (key.rfind("text:", 0) == 0) {
        // What a label shows, whether or not it is on screen; none for an object without one.
        const auto* label = Find<canvas::Text>(key.c_str() + 5);
        return label ? label->text : std::string("none");
    }
    if (key == "view") return std::string(BirdEyeCam::BirdEyeOn().Value() ? "birdeye" : "follow");
    if (key == "spotlight") {
        // The first overlay with a spotlit object wins. With none the value is empty, which a
        // script expects as "".
        for (const char* name : {"TutorialOverlay", "GemTutorialOverlay"}) {
            const auto* overlay = Find<UITutorial>(name);
            if (overlay && overlay->Spotlit()) return overlay->Spotlit()->Name();
        }
        return std::string();
    }
    return std::nullopt;
}

}  // namespace brindle
