#pragma once

#include "engine/core/slot_store.h"

namespace brindle {

// The game's registers for the running engine context. The static names the game uses (Level,
// GameState, TapQueue, TileManager, ...) are facades over it. It is one of the context's slots: made
// on first use, destroyed with the context after every scene object, and its registers newest first.
//
// A register joins by being asked for, from its own .cpp; no list to extend:
//
//     namespace { struct Registers { rx::ReactiveProperty<int> count; }; }
//     Registers& Instance() { return GameSession::Get<Registers>(); }
//
// Drop<T>() ends one register early (the next Get makes it anew). Main thread only.
class GameSession {
public:
    static GameSession& Current() { return core::ContextSlots().Get<GameSession>(); }

    template <typename T>
    static T& Get() {
        return Current()._registers.Get<T>();
    }
    template <typename T>
    static T* Find() {
        return Current()._registers.Find<T>();
    }
    template <typename T>
    static void Drop() {
        Current()._registers.Drop<T>();
    }

private:
    core::SlotStore _registers;
};

}  // namespace brindle
