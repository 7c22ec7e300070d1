#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace brindle {

// The desktop's stand-in for the push-messaging service: no server and no messages, only the state
// a real one keeps for the game (the topics it is subscribed to, a registration token). Subscribing
// and unsubscribing are logged; the token never is. Main thread only.
class PushService {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const std::string& from)>;

    static PushService& Current();
    // As in a new process. Tests only.
    static void Reset();

    // The token arrives at once: the stand-in has no server to wait for.
    void SetTokenReceived(TokenHandler handler);
    void SetMessageReceived(MessageHandler handler) { _onMessage = std::move(handler); }

    void SubscribeToTopic(std::string_view topic);
    void UnsubscribeFromTopic(std::string_view topic);
    bool IsSubscribed(std::string_view topic) const;

    // What a message from `from` does when it arrives (scripts and tests deliver one).
    void DeliverMessage(const std::string& from);

private:
    std::set<std::string, std::less<>> _topics;
    TokenHandler _onToken;
    MessageHandler _onMessage;
};

}  // namespace brindle
