#include "app/window_focus_pause.h"

#include "engine/core/clock.h"

namespace brindle {

void FocusPause::SetFocused(bool focused) {
    if (!focused) {
        if (_paused) return;
        _paused = true;
        _savedScale = _clock.TimeScale();
        _clock.SetTimeScale(0.0f);
        return;
    }
    if (!_paused) return;
    _paused = false;
    // Still the 0 we set: ours to undo. Anything else was set by the game meanwhile and stands.
    if (_clock.TimeScale() == 0.0f) _clock.SetTimeScale(_savedScale);
}

}  // namespace brindle
