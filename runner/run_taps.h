#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/rx/observable.h"
#include "engine/rx/unit.h"

namespace brindle {

// The screen taps of the current run, by run frame. Run frames count the frames in which game time
// passed, from the run's first, and the frames the game stood frozen waiting for the runner's tap
// (a tutorial's); a paused game adds none. A run played again from its taps meets every tap in the
// state it was taken in, whatever the frame rate or the pauses were.
//
// The player driver tells it where the run stands; every accepted tap is recorded into a buffer
// made once, so steady play allocates nothing. While a replay is set, the runner takes the replay's
// taps and the screen does nothing. Main thread only; a register of the game session.
class RunTaps {
public:
    // More than every tap of all 500 stages.
    static constexpr std::size_t Capacity = 32768;

    struct Start {
        int stage = 0;
        bool turtle = false;
        int speed = 100;  // the game speed in percent
    };
    enum class Ending { Fell, Left, Finished };

    // The next run plays these taps instead of the screen's; the span must stay valid while it
    // runs. Empty taps with `replay` true play a run with no tap at all. `speed` is the game speed
    // (percent) the replay was recorded at, which it must be played at.
    static void SetReplay(std::span<const std::uint32_t> taps, int speed);
    static void ClearReplay();
    static bool Replaying();
    static int ReplaySpeed();

    // The run's start, taps and frames so far (valid until the next run begins).
    static const Start& RunStart();
    static std::span<const std::uint32_t> Taps();
    static std::uint32_t Frames();
    static bool RunActive();
    // The furthest tile the runner stepped on in this run; -1 before the first.
    static int FurthestTile();
    // The tile the runner fell from; -1 when it did not.
    static int DeathTile();
    // How the last run ended; Left while one runs.
    static Ending LastEnding();

    // A run began (its first frame is next) / a tap was accepted / the run ended (the runner fell,
    // or its driver went with the scene).
    static rx::Observable<rx::Unit> OnRunBegin();
    static rx::Observable<std::uint32_t> OnTap();
    static rx::Observable<rx::Unit> OnRunEnd();

    // The player driver's side.
    static void BeginRun(const Start& start);
    // Counts the frame when game time passed in it, or the game waits for the runner's tap; returns
    // the run frame.
    static std::uint32_t AdvanceFrame(bool timePassed);
    // The game stands frozen until the runner takes a tap (set by the tutorial).
    static void SetWaitingForTap(bool waiting);
    // Whether the run takes a tap in this frame: the screen's, or the replay's due one.
    static bool TapDue(bool screenTap);
    static void Accept();
    static void StepOn(int tileId);
    // The runner fell from `tileId`: the run ends.
    static void Fall(int tileId);
    static void EndRun(Ending how);
};

}  // namespace brindle
