#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "services/platform/local_leaderboards.h"

namespace brindle {

// The desktop's stand-in for the game-services platform: a local profile that signs in, answering
// on a thread of its own, and the local leaderboards. The caller takes the answer on the main thread
// after SignInSeconds of real time, as long as a sign-in would take; everything else is main thread
// only.
class GameServices {
public:
    using Callback = std::function<void(bool success)>;

    static GameServices& Current();
    // As in a new process. Tests only.
    static void Reset();
    // How long a sign-in takes; tests shorten it.
    static void SetSignInSeconds(double seconds);
    static double SignInSeconds();

    GameServices();
    ~GameServices();

    void Configure();
    void SetDebugLog(bool on) { _debugLog = on; }
    void Activate();

    bool IsAuthenticated() const { return _signedIn; }
    // The answer is set on the services' thread.
    std::future<bool> Authenticate();
    // Only the main thread's hand-over calls this, when a sign-in has answered.
    void CompleteSignIn(bool success) { _signedIn = success; }
    void SignOut();

    // Stores the score; the callback runs before this returns.
    void ReportScore(std::int64_t score, std::string_view board, const Callback& done);
    // Asks for the leaderboard screen; the scene's panel answers it.
    void ShowLeaderboardUI();
    void SetLeaderboardScreen(std::function<void()> show) { _showLeaderboards = std::move(show); }
    bool LeaderboardsRequested() const { return _leaderboardsRequested; }

    // Opened on first use, in the data directory.
    LocalLeaderboards& Leaderboards();

private:
    std::unique_ptr<LocalLeaderboards> _leaderboards;
    std::function<void()> _showLeaderboards;
    std::thread _signIn;
    bool _signedIn = false;
    bool _debugLog = false;
    bool _active = false;
    bool _leaderboardsRequested = false;
};

}  // namespace brindle
