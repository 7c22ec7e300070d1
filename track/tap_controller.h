#pragma once

#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "track/i_player.h"
#include "track/tap.h"

namespace brindle {

// Performs the head of the tap queue on the runner for every screen tap the player driver accepts.
// The queue does not look at where the runner is: an early tap turns or jumps early, and the death
// rules judge the outcome.
class TapController {
public:
    // `player` must outlive the controller.
    explicit TapController(IPlayer& player) : _player(player) {}

    void Tap();

    // The taps performed, for every controller.
    static rx::Observable<brindle::Tap*> OnTap() { return Events().AsObservable(); }

private:
    static rx::Subject<brindle::Tap*>& Events();

    IPlayer& _player;
};

}  // namespace brindle
