/*
 * Performs the queue's head tap on the runner, then announces it; a tap refused by the guards
 * consumes nothing.
 */
#include "track/tap_controller.h"

#include "state/session.h"
#include "track/tap_queue.h"

namespace brindle {

namespace {
struct TapEvents {
    rx::Subject<brindle::Tap*> onTap;
};
}  // namespace

rx::Subject<brindle::Tap*>& TapController::Events() {
    return GameSession::Get<TapEvents>().onTap;
}

void TapController::Tap() {
    if (_player.IsDead().Value()) return;
    if (_player.OnStartTile()) return;
    brindle::Tap* tap = TapQueue::Dequeue();
    if (tap == nullptr) return;
    // Dequeue has already emitted OnCleared and moved the head on.
    tap->HandleTap(_player);
    Events().OnNext(tap);
}

}  // namespace brindle
