#include "play/autopilot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "generation/map_code_factory.h"
#include "generation/tile_code.h"
#include "track/tap_queue.h"
#include "track/tile_id_decoder.h"
#include "track/tile_manager.h"
#include "ui/tutorial/tutorial_manager.h"

namespace brindle {
namespace {

constexpr int FixedJumpLevel = 40;
constexpr float ShortJump = 1.95f;
constexpr float LongJump = 2.15f;
// Far enough ahead to cover any tile at any speed.
constexpr int MaxLookAheadFrames = 240;

float Lerp(float a, float b, float s) {
    return a + (b - a) * std::clamp(s, 0.0f, 1.0f);
}

// Kept clear of both the star's reach and the leg's edge, for the contact test's own tolerance.
constexpr float StarlessSlack = 0.02f;

bool IsStarTile(const Tile& tile) {
    const int order = TileIDDecoder::GetOrder(tile.Id);
    const std::string& code = MapCodeFactory::GetCode(TileIDDecoder::GetLevel(tile.Id));
    return order >= 1 && order <= static_cast<int>(code.size()) &&
           code[static_cast<std::size_t>(order - 1)] == TileCode::STAR;
}

}  // namespace

float Autopilot::JumpMultiplier(int level, float ahead) {
    if (level >= FixedJumpLevel || ahead <= 0.0f) return ShortJump;
    const float window =
        level <= 25 ? 0.7f - 0.5f : Lerp(0.7f, 0.5f, static_cast<float>(level - 26) / 14.0f) - 0.5f;
    return Lerp(ShortJump, LongJump, (ahead - 0.5f) / window);
}

bool Autopilot::Decide(const View& view) {
    if (view.player == nullptr || view.player->IsDead().Value()) return false;
    // The tutorial froze the game in front of the tile and waits for the tap: a player taps now.
    if (TutorialManager::WaitingForTap().Value()) {
        const Tap* waitedFor = TapQueue::Head().Value();
        return waitedFor != nullptr && Consume(*waitedFor);
    }
    // Standing still (the start delay) or on a start tile, where taps are ignored.
    if (glm::dot(view.velocity, view.velocity) <= 0.0f || view.player->OnStartTile()) return false;
    const Tap* head = TapQueue::Head().Value();
    bool decided = false;
    const bool failTap = DecideFail(view, head, decided);
    if (decided) return failTap;
    if (head == nullptr || (_missedTileId && head->TileId == *_missedTileId)) return false;
    const Tile* tile = TileManager::GetTile(head->TileId);
    if (tile == nullptr) return false;
    const bool due =
        dynamic_cast<const JumpTap*>(head) != nullptr ? DecideJump(view, *tile) : DecideTurn(view, *tile);
    return due && Consume(*head);
}

bool Autopilot::DecideFail(const View& view, const Tap* head, bool& decided) {
    if (!_failTile) return false;
    if (head != nullptr && head->TileId == *_failTile) {
        _missedTileId = head->TileId;  // runs straight on past its own tile
        decided = true;
        return false;
    }
    const Tile* on = view.player->TileSteppingOn().Value();
    if (_failTapped || on == nullptr || on->Id != *_failTile) return false;
    decided = true;
    // At the centre: the turn that comes too early leaves the track right there.
    const float speed = glm::length(view.velocity);
    const float pivot = glm::dot(view.position - on->Position, view.velocity / speed) + speed * Frame;
    if (pivot < 0.0f) return false;
    _failTapped = true;
    ++_tapsMade;
    return true;
}

bool Autopilot::Consume(const Tap& tap) {
    if (_missNext || (_missStage && tap.LinkedLevel() == *_missStage)) {
        _missNext = false;
        _missStage.reset();
        _missedTileId = tap.TileId;
        return false;
    }
    ++_tapsMade;
    return true;
}

std::optional<Autopilot::Window> Autopilot::StarlessWindow(const Tile& turn) const {
    bool star = false;
    float edge = turn.Scale * 0.5f;
    for (const Tile* t = &turn; t != nullptr; t = t->Next) {
        if (t != &turn &&
            (t->Steering != TileSteering::None || t->Type == TileType::Start || t->Type == TileType::End))
            break;
        star = star || IsStarTile(*t);
        // A gap is jumped, and judged as a normal tile in the air.
        edge = std::min(edge, (t->Type == TileType::Narrow ? t->Width() : 1.0f) * t->Scale * 0.5f);
    }
    const float lo = *_starReach + StarlessSlack;
    const float hi = edge - StarlessSlack;
    if (!star || lo >= hi) return std::nullopt;
    // Early: the runner turns before the corner's centre and runs the leg on its inner side.
    return Window{-hi, -lo};
}

bool Autopilot::DecideTurn(const View& view, const Tile& tile) {
    const float speed = glm::length(view.velocity);
    const glm::vec2 travel = view.velocity / speed;
    const float step = speed * Frame;
    // Where the turn pivots if tapped now: after this frame's movement.
    const float pivot = glm::dot(view.position - tile.Position, travel) + step;
    if (_starReach && !_turnOffset) {
        if (const std::optional<Window> window = StarlessWindow(tile)) {
            if (pivot < window->lo) return false;
            if (pivot <= window->hi) {
                // The frame nearest the middle of the window.
                const float middle = (window->lo + window->hi) * 0.5f;
                const float next = pivot + step;
                return !(next <= window->hi && std::fabs(next - middle) < std::fabs(pivot - middle));
            }
            // The window fell between two frames: the turn on time, its stars collected.
        }
    }
    const float target = _turnOffset.value_or(0.0f);
    // This frame's pivot is at least as close to the target as the next frame's.
    if (pivot < target - step * 0.5f) return false;
    _turnOffset.reset();
    return true;
}

bool Autopilot::DecideJump(const View& view, const Tile& tile) {
    const Tile* gap = tile.Next;
    const Tile* landing = gap != nullptr ? gap->Next : nullptr;
    if (gap == nullptr || gap->Type != TileType::Empty || landing == nullptr) {
        // Nothing to clear: jump at the tile's centre.
        const float speed = glm::length(view.velocity);
        const float pivot = glm::dot(view.position - tile.Position, view.velocity / speed) + speed * Frame;
        return pivot >= -speed * Frame * 0.5f;
    }
    const glm::vec2 along = tile.Direction;
    const float step = std::fabs(glm::dot(view.velocity, along)) * Frame;
    const float now = glm::dot(view.position - tile.Position, along);
    const float target = glm::dot(landing->Position - tile.Position, along);
    const Tile* stepping = view.player->TileSteppingOn().Value();
    const float scale = stepping != nullptr ? stepping->Scale : tile.Scale;
    const float speed = view.player->GetSpeed();

    // Along-track position at which the death rules first judge the landed runner, for a tap made
    // while the runner stands at `standing`.
    auto landingAt = [&](float standing) {
        const float jumpTime = JumpMultiplier(view.level, -standing) * scale / speed;
        const float frames = std::max(1.0f, std::ceil(jumpTime / Frame - 1e-4f));
        return standing + (frames + 2.0f) * step;
    };
    // The tap has to come while the jump tile is still the tile under the runner: on the gap it would
    // be dropped and the runner would fall.
    auto inTime = [&](float standing) { return standing + step < tile.Scale * 0.5f; };

    if (!inTime(now)) return true;  // late already: the best that is left
    // The landing is not monotonic in the tap moment where the length window shrinks the jump, so
    // look at every frame still in time and tap only when this one is the best.
    const float best = std::fabs(landingAt(now) - target);
    for (int k = 1; k < MaxLookAheadFrames && inTime(now + static_cast<float>(k) * step); ++k) {
        if (std::fabs(landingAt(now + static_cast<float>(k) * step) - target) < best - 1e-5f) return false;
    }
    return true;
}

}  // namespace brindle
