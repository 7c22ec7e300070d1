/*
 * Writes each run speed value into the label, 85 giving "SPEED 85%", and lets RunSpeed::Reduced()
 * decide whether the whole object is active.
 */
#include "ui/hud/hud_speed_mark.h"

#include <string>

#include "engine/canvas/graphic.h"
#include "engine/scene/game_object.h"
#include "state/run_speed.h"

namespace brindle {

void HudSpeedMark::Start() {
    RunSpeed::Percent()
        .Subscribe([this](const int& percent) {
            if (label) label->text = "SPEED " + std::to_string(percent) + "%";
            Object().SetActive(RunSpeed::Reduced());
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
