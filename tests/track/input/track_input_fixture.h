#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/rx/reactive_property.h"
#include "state/level.h"
#include "tests/engine/prefs/temp_store.h"
#include "track/i_player.h"
#include "track/tap.h"
#include "track/tap_queue.h"
#include "track/tile_manager.h"

namespace brindle::testing {

// The registries are static: every test starts from an empty queue and registry on level 0, with
// the preference store in a temporary directory.
class TrackInputTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static void Clean() {
        TapQueue::Clear();
        TileManager::Clear();
        Level::SetCurrentLevel(0);
    }

    // Pulls taps from the pool and enqueues them, as the parser does.
    static std::vector<Tap*> EnqueueJumps(std::initializer_list<int> tileIds) {
        std::vector<Tap*> taps;
        for (int id : tileIds) {
            Tap& tap = TapQueue::JumpTap(id);
            TapQueue::Enqueue(tap);
            taps.push_back(&tap);
        }
        return taps;
    }

    // The head first, then the continuation.
    static std::vector<int> MainQueueIds() {
        std::vector<int> ids;
        if (Tap* head = TapQueue::Head().Value()) ids.push_back(head->TileId);
        const TapFifo& rest = TapQueue::Continuation();
        for (std::size_t i = 0; i < rest.Size(); ++i) ids.push_back(rest.At(i)->TileId);
        return ids;
    }

    static std::vector<int> BufferIds() {
        std::vector<int> ids;
        const TapFifo& buffer = TapQueue::GetBuffer().Queue();
        for (std::size_t i = 0; i < buffer.Size(); ++i) ids.push_back(buffer.At(i)->TileId);
        return ids;
    }

    prefs::testing::TempStore _store;
};

// Records what taps do to it; the tile, death and start answers are set by the test.
class RecordingPlayer final : public IPlayer {
public:
    enum class Action { Jump, Left, Right };

    const rx::ReadOnlyReactiveProperty<bool>& IsDead() const override { return dead.AsReadOnly(); }
    const rx::ReadOnlyReactiveProperty<Tile*>& TileSteppingOn() const override { return tile.AsReadOnly(); }
    void Jump(const Tap& tap) override {
        actions.push_back(Action::Jump);
        jumpedFor.push_back(tap.TileId);
    }
    void TurnLeft() override { actions.push_back(Action::Left); }
    void TurnRight() override { actions.push_back(Action::Right); }
    bool OnStartTile() const override { return onStart; }

    rx::ReactiveProperty<bool> dead{false};
    rx::ReactiveProperty<Tile*> tile{nullptr};
    bool onStart = false;
    std::vector<Action> actions;
    std::vector<int> jumpedFor;
};

// Counts a tap's cleared and removed events for as long as it lives.
struct TapEvents {
    explicit TapEvents(const Tap& tap)
        : cleared(tap.OnCleared().Subscribe([this](const rx::Unit&) { ++clearedCount; })),
          removed(tap.OnRemoved().Subscribe([this](const rx::Unit&) { ++removedCount; })) {}
    TapEvents(const TapEvents&) = delete;
    TapEvents& operator=(const TapEvents&) = delete;

    int clearedCount = 0;
    int removedCount = 0;
    rx::Subscription cleared;
    rx::Subscription removed;
};

}  // namespace brindle::testing
