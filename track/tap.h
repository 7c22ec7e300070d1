#pragma once

#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"
#include "track/i_player.h"
#include "track/tile_id_decoder.h"

namespace brindle {

// One tap the track expects: a turn or a jump on the tile `TileId`. Tap objects are pooled by
// TapQueue and reused, so the two streams belong to the object and are shared by all its uses.
class Tap {
public:
    Tap(const Tap&) = delete;
    Tap& operator=(const Tap&) = delete;
    virtual ~Tap() = default;

    int TileId = 0;
    int LinkedLevel() const { return TileIDDecoder::GetLevel(TileId); }

    // Emits when the tap leaves the queue's head, performed or dropped.
    rx::Observable<rx::Unit> OnCleared() const { return _onCleared.AsObservable(); }
    // Emits when the tap goes back to the pool.
    rx::Observable<rx::Unit> OnRemoved() const { return _onRemoved.AsObservable(); }

    virtual void HandleTap(IPlayer& player) const = 0;

    void Clear() { _onCleared.OnNext(rx::Unit{}); }
    void Remove() { _onRemoved.OnNext(rx::Unit{}); }

protected:
    Tap() = default;

private:
    rx::Subject<rx::Unit> _onCleared;
    rx::Subject<rx::Unit> _onRemoved;
};

class JumpTap final : public Tap {
public:
    void HandleTap(IPlayer& player) const override { player.Jump(*this); }
};

class LeftTap final : public Tap {
public:
    void HandleTap(IPlayer& player) const override { player.TurnLeft(); }
};

class RightTap final : public Tap {
public:
    void HandleTap(IPlayer& player) const override { player.TurnRight(); }
};

}  // namespace brindle
