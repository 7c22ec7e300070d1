#include "player/player.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "state/level.h"
#include "state/session.h"
#include "state/side_simulation.h"
#include "track/tile_manager.h"

namespace brindle {

namespace {

float Lerp(float a, float b, float s) {
    return a + (b - a) * std::clamp(s, 0.0f, 1.0f);
}

constexpr float ShortJump = 1.95f;
constexpr float LongJump = 2.15f;
// From this stage on every jump is short.
constexpr int FixedJumpLevel = 40;

}  // namespace

rx::Subject<int>& Player::DeadEvents() {
    struct DeadEventsRegister {
        rx::Subject<int> onPlayerDead;
    };
    return GameSession::Get<DeadEventsRegister>().onPlayerDead;
}

bool Player::OnStartTile() const {
    const Tile* tile = _tileSteppingOn.Value();
    return tile == nullptr || tile->Type == TileType::Start;
}

void Player::Jump(const Tap& tap) {
    const float multiplier = GetJumpMultiplier(tap);
    // All tiles of a level share one scale, so the jump tile's stands in before the first step.
    const Tile* tile = _tileSteppingOn.Value();
    if (tile == nullptr) tile = TileManager::GetTile(tap.TileId);
    const float scale = tile != nullptr ? tile->Scale : 1.0f;
    JumpTime = multiplier * scale / GetSpeed();
    _isJumping.SetValueAndForceNotify(true);
    _jumpTimer.Dispose();
    _jumpTimer = core::MainLoop().GetTimers().After(core::TimeDomain::Game, JumpTime, [this] { Land(); });
}

float Player::GetJumpMultiplier(const Tap& tap) const {
    const int level = Level::Current().Value();
    if (level >= FixedJumpLevel) return ShortJump;
    const Tile* tile = TileManager::GetTile(tap.TileId);
    if (tile == nullptr) {
        // Jump taps are handed over only while their tile exists; without it there is no distance.
        core::LogWarning("Player::GetJumpMultiplier(): tile " + std::to_string(tap.TileId) +
                         " is not registered; jumping the short length");
        return ShortJump;
    }
    const float ahead = glm::dot(tile->Position - Position, tile->Direction);
    if (ahead <= 0.0f) return ShortJump;
    const float window =
        level <= 25 ? 0.7f - 0.5f : Lerp(0.7f, 0.5f, static_cast<float>(level - 26) / 14.0f) - 0.5f;
    return Lerp(ShortJump, LongJump, (ahead - 0.5f) / window);
}

// Only the direction changes: where along the turn tile the tap came decides the sideways offset the
// death rules judge on the next tiles.
void Player::TurnLeft() {
    const glm::ivec2 d = _direction.Value();
    _direction.SetValue({-d.y, d.x});
    _onTurn.OnNext(rx::Unit{});
}

void Player::TurnRight() {
    const glm::ivec2 d = _direction.Value();
    _direction.SetValue({d.y, -d.x});
    _onTurn.OnNext(rx::Unit{});
}

void Player::Die() {
    if (_hasFinished.Value()) return;
    _isDead.SetValue(true);
    const Tile* tile = _tileSteppingOn.Value();
    DeadEvents().OnNext(tile != nullptr ? tile->Id : 0);
}

float Player::GetSpeed() const {
    const float factor = _isRabbit.Value() ? RabbitFactor : _speedMultiplier.Value();
    const float speed = _speed.Value() * factor;
    return _isTurtle.Value() ? std::min(speed * TurtleFactor, TurtleMaxSpeed) : speed;
}

void Player::SetAsRabbit() {
    _isRabbit.SetValue(true);
    if (_isTurtle.Value() && !SideSimulation::Is()) OnTurtleRabbit.Invoke();
}

}  // namespace brindle
