#include "app/script_play_keys.h"

#include "app/script_runner.h"
#include "engine/canvas/graphic.h"
#include "engine/scene/game_object.h"
#include "presentation/background/background_swap_system.h"
#include "ui/hud/in_game_star_slot_panel.h"

namespace brindle {
namespace {

template <typename T>
T* Find(const char* name) {
    scene::GameObject* object = FindScriptObject(name);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

const std::vector<std::string>& PlayScriptKeys() {
    static const std::vector<std::string> keys = {"hud_stars", "hud_stage_label", "background_objects"};
    return keys;
}

bool IsTextScriptKey(const std::string& key) {
    return key == "hud_stars" || key == "hud_stage_label";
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
    if (key == "background_objects") {
        // The decorations standing or on their way, without their clusters.
        const auto* swap = Find<BackgroundSwapSystem>("BackgroundWorld");
        return swap ? std::to_string(swap->ObjectCount()) : std::string("none");
    }
    return std::nullopt;
}

}  // namespace brindle
