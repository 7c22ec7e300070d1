/*
 * Takes one expected tap off the shared queue per call, performs it and then publishes it; a dead
 * or starting runner leaves the queue untouched.
 */
#include "track/tap_controller.h"

#include "track/tap_queue.h"

namespace brindle {

rx::Subject<brindle::Tap*>& TapController::Events() {
    static rx::Subject<brindle::Tap*> _onTap;
    return _onTap;
}

void TapController::Tap() {
    if (_player.IsDead().Value()) return;
    if (_player.OnStartTile()) return;
    brindle::Tap* tap = TapQueue::Dequeue();
    if (tap == nullptr) return;
    tap->HandleTap(_player);
    Events().OnNext(tap);
}

}  // namespace brindle
