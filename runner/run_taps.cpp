/*
 * Keeps the record of one run and decides where its taps come from. The driver opens a run with
 * BeginRun, advances the frame count, asks TapDue and confirms a taken tap with Accept; Fall or
 * EndRun closes it. Outside an active run, steps, falls and accepted taps are ignored and the
 * frame count stands still. All state sits in one session register, and events are sent after the
 * state they describe is written.
 */
#include "runner/run_taps.h"

#include "engine/rx/subject.h"
#include "state/session.h"

namespace brindle {
namespace {

struct Registers {
    // Accept stops storing at Capacity and clearing keeps the storage, so the buffer never
    // reallocates during a run.
    Registers() { taps.reserve(RunTaps::Capacity); }

    RunTaps::Start start;
    std::vector<std::uint32_t> taps;
    std::uint32_t frames = 0;
    int furthest = -1;
    int death = -1;
    bool active = false;
    RunTaps::Ending ending = RunTaps::Ending::Left;
    bool replaying = false;
    bool waiting = false;
    std::span<const std::uint32_t> replay;
    int replaySpeed = 100;
    std::size_t next = 0;  // the replay's next tap
    rx::Subject<rx::Unit> begin;
    rx::Subject<std::uint32_t> tap;
    rx::Subject<rx::Unit> end;
};

Registers& Instance() {
    return GameSession::Get<Registers>();
}

}  // namespace

void RunTaps::SetReplay(std::span<const std::uint32_t> taps, int speed) {
    Registers& r = Instance();
    r.replaying = true;
    r.replay = taps;
    r.replaySpeed = speed;
    r.next = 0;
}

void RunTaps::ClearReplay() {
    Registers& r = Instance();
    r.replaying = false;
    r.replay = {};
    r.replaySpeed = 100;
    r.next = 0;
}

bool RunTaps::Replaying() {
    return Instance().replaying;
}

int RunTaps::ReplaySpeed() {
    return Instance().replaySpeed;
}

const RunTaps::Start& RunTaps::RunStart() {
    return Instance().start;
}

std::span<const std::uint32_t> RunTaps::Taps() {
    return Instance().taps;
}

std::uint32_t RunTaps::Frames() {
    return Instance().frames;
}

bool RunTaps::RunActive() {
    return Instance().active;
}

int RunTaps::FurthestTile() {
    return Instance().furthest;
}

void RunTaps::StepOn(int tileId) {
    Registers& r = Instance();
    // Keeps the highest id, so stepping on a lower one changes nothing.
    if (r.active && tileId > r.furthest) r.furthest = tileId;
}

int RunTaps::DeathTile() {
    return Instance().death;
}

void RunTaps::Fall(int tileId) {
    Registers& r = Instance();
    if (!r.active) return;
    // Written before EndRun, whose listeners may read the tile.
    r.death = tileId;
    EndRun(Ending::Fell);
}

RunTaps::Ending RunTaps::LastEnding() {
    return Instance().ending;
}

rx::Observable<rx::Unit> RunTaps::OnRunBegin() {
    return Instance().begin.AsObservable();
}

rx::Observable<std::uint32_t> RunTaps::OnTap() {
    return Instance().tap.AsObservable();
}

rx::Observable<rx::Unit> RunTaps::OnRunEnd() {
    return Instance().end.AsObservable();
}

void RunTaps::BeginRun(const Start& start) {
    Registers& r = Instance();
    // Ends the old run first, while its start, taps and frames are still there for the end
    // listeners to read.
    if (r.active) EndRun(Ending::Left);
    r.start = start;
    r.taps.clear();
    r.frames = 0;
    r.furthest = -1;
    r.death = -1;
    // Rewinds the replay, so a replay that is still set plays from its first tap again.
    r.next = 0;
    r.active = true;
    r.ending = Ending::Left;
    r.begin.OnNext(rx::Unit{});
}

std::uint32_t RunTaps::AdvanceFrame(bool timePassed) {
    Registers& r = Instance();
    // A frozen frame adds to the count only while the game waits for a tap.
    if (r.active && (timePassed || r.waiting)) ++r.frames;
    return r.frames;
}

void RunTaps::SetWaitingForTap(bool waiting) {
    Instance().waiting = waiting;
}

// Only asks and consumes nothing: a replay tap stored at frame 120 is not due at 119, becomes due
// at 120 and stays due until Accept moves on.
bool RunTaps::TapDue(bool screenTap) {
    Registers& r = Instance();
    if (!r.replaying) return screenTap;
    // A tap recorded in a frozen frame is due in the first frame of its run frame that takes it.
    return r.next < r.replay.size() && r.replay[r.next] <= r.frames;
}

void RunTaps::Accept() {
    Registers& r = Instance();
    if (!r.active) return;
    // Moves on without a bounds check of its own; TapDue returns false once the replay's taps are
    // used up.
    if (r.replaying) ++r.next;
    // A run past the capacity keeps playing; only its recording stops growing.
    if (r.taps.size() < Capacity) r.taps.push_back(r.frames);
    r.tap.OnNext(r.frames);
}

void RunTaps::EndRun(Ending how) {
    Registers& r = Instance();
    // Makes a second end harmless: the first ending stands and listeners hear of it once.
    if (!r.active) return;
    r.active = false;
    r.ending = how;
    r.end.OnNext(rx::Unit{});
}

}  // namespace brindle
