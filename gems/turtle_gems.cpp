#include "gems/turtle_gems.h"

#include "engine/core/frame_loop.h"
#include "flow/level_flow/game_starter.h"
#include "player/player.h"
#include "state/game_speed_setting.h"
#include "state/run_speed.h"
#include "state/writable_property.h"

namespace brindle {
namespace {

// The turtle's gems are earned at full game speed only; a start with the turtle plays at the
// setting's speed.
bool TurtleStartCounts() {
    return !GameSpeedSetting::Reduced();
}

}  // namespace

void GoldenOracleBone::SetCollectingCondition() {
    _turtleCount = std::make_unique<WritableIntProperty>(GetKey() + CountSuffix, 0);
    // Static events outlive the gem; the handle still goes with it.
    GameStarter::OnStartLevelWithTurtle
        .Subscribe([this](int) {
            if (TurtleStartCounts()) CountUp(*_turtleCount);
        })
        .AddTo(Lifetime());
    _turtleCount->AsObservable()
        .Where([](int count) { return count >= Starts; })
        .First()
        .Delay(DelaySeconds, core::MainLoop().GetTimers().GameScheduler())
        .Subscribe([this](int) { Collect(); })
        .AddTo(Lifetime());
}

void LepusLazuli::SetCollectingCondition() {
    Player::OnTurtleRabbit
        .Subscribe([this] {
            if (!RunSpeed::Reduced()) Collect();
        })
        .AddTo(Lifetime());
}

void SilverOracleBone::SetCollectingCondition() {
    GameStarter::OnStartLevelWithTurtle
        .Subscribe([this](int) {
            if (!TurtleStartCounts()) return;
            core::MainLoop()
                .GetTimers()
                .After(core::TimeDomain::Game, DelaySeconds, [this] { Collect(); })
                .AddTo(Lifetime());
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
