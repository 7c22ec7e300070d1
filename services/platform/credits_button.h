#pragma once

#include "engine/core/frame_loop.h"
#include "engine/rx/static_event.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"

namespace brindle::canvas {
class Button;
}
namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

// Opens the credits panel from its own button; Close() hides it and, once it is gone, tells whoever
// waits for the player to have read the credits.
class CreditsButton : public scene::Component {
public:
    static constexpr float OpenSeconds = 0.3f;
    static constexpr float CloseSeconds = 0.3f;

    // Raised after the panel has finished closing.
    static inline rx::StaticEvent<> OnCloseCredits;

    explicit CreditsButton(core::FrameLoop& loop = core::MainLoop()) : _loop(loop) {}

    // Set in the scene.
    canvas::Button* button = nullptr;
    pelago::ui::UIElementGroup* creditsUiGroup = nullptr;

    void Open();
    void Close();

protected:
    void Start() override;

private:
    core::FrameLoop& _loop;
    rx::Subscription _closeTimer;
};

}  // namespace brindle
