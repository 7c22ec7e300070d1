/*
 * Keeps one GameServices in the GameSession, made by the first Current() and dropped by Reset().
 * Authenticate() only answers a future; the signed-in state changes when the caller hands that
 * answer to CompleteSignIn(), or in SignOut(). The sign-in time is a static outside the session,
 * so Reset() keeps it.
 */
#include "services/platform/game_services.h"

#include "engine/core/log.h"
#include "engine/core/worker_threads.h"
#include "engine/platform/data_directory.h"
#include "services/analytics/pelago_std.h"
#include "state/session.h"

namespace brindle {
namespace {

struct GameServicesRegister {
    std::unique_ptr<GameServices> services;
};

std::unique_ptr<GameServices>& Slot() {
    return GameSession::Get<GameServicesRegister>().services;
}

double& SignInDelay() {
    static double seconds = 0.4;
    return seconds;
}

}  // namespace

GameServices& GameServices::Current() {
    if (!Slot()) Slot() = std::make_unique<GameServices>();
    return *Slot();
}

void GameServices::Reset() {
    Slot().reset();
}

void GameServices::SetSignInSeconds(double seconds) {
    SignInDelay() = seconds;
}

double GameServices::SignInSeconds() {
    return SignInDelay();
}

GameServices::GameServices() = default;

GameServices::~GameServices() {
    // Destroying a thread that is still joinable would end the program.
    if (_signIn.joinable()) _signIn.join();
}

void GameServices::Configure() {
    if (_debugLog) core::LogInfo("GameServices :: configured with the default configuration");
}

void GameServices::Activate() {
    _active = true;
    if (_debugLog) core::LogInfo("GameServices :: active social platform: local profile");
}

std::future<bool> GameServices::Authenticate() {
    // Assigning over a joinable thread would end the program too, so the previous one is joined
    // first.
    if (_signIn.joinable()) _signIn.join();
    // The thread takes the promise with it, as it may outlive this call. Without worker threads
    // the future is ready on return.
    std::promise<bool> answer;
    std::future<bool> result = answer.get_future();
    // The local profile is always there to sign in to.
    if (core::WorkerThreads)
        _signIn = std::thread([answer = std::move(answer)]() mutable { answer.set_value(true); });
    else
        answer.set_value(true);
    return result;
}

void GameServices::SignOut() {
    _signedIn = false;
    if (_debugLog) core::LogInfo("GameServices :: signed out");
}

LocalLeaderboards& GameServices::Leaderboards() {
    if (!_leaderboards)
        _leaderboards =
            std::make_unique<LocalLeaderboards>(platform::DataDirectory() / LocalLeaderboards::FileName);
    return *_leaderboards;
}

void GameServices::ReportScore(std::int64_t score, std::string_view board, const Callback& done) {
    const bool ok = Leaderboards().Report(board, score, PelagoStd::NowAsString());
    if (done) done(ok);
}

void GameServices::ShowLeaderboardUI() {
    // The request is noted even when no screen is set to answer it.
    _leaderboardsRequested = true;
    if (_showLeaderboards) _showLeaderboards();
}

}  // namespace brindle
