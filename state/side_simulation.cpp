/*
 * Keeps a per-session flag that stays off until Mark sets it.
 */
#include "state/side_simulation.h"

#include "state/session.h"

namespace brindle {
namespace {

struct Registers {
    bool side = false;
};

}  // namespace

bool SideSimulation::Is() {
    // Find gives null in an unmarked session, so asking creates no register.
    const Registers* registers = GameSession::Find<Registers>();
    return registers != nullptr && registers->side;
}

void SideSimulation::Mark() {
    GameSession::Get<Registers>().side = true;
}

}  // namespace brindle
