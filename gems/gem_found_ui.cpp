#include "gems/gem_found_ui.h"

#include "engine/core/frame_loop.h"
#include "gems/secret_gem_manager.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {

void GemFoundUi::Start() {
    SecretGemManager::OnGemBuffered()
        .Subscribe([this](const rx::Unit&) {
            if (uiElementGroup) uiElementGroup->TurnOn(TurnSeconds);
            // Real time: the notice must go away even while the game stands still.
            _turnOffTimer = core::MainLoop().GetTimers().After(core::TimeDomain::Real, ShowSeconds, [this] {
                if (uiElementGroup) uiElementGroup->TurnOff(TurnSeconds);
            });
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
