/*
 * Keeps one push service per game session, with its topics and handlers in memory. Setting a token
 * handler calls it before returning, while a message handler runs only when DeliverMessage is
 * called.
 */
#include "services/platform/push_service.h"

#include <memory>
#include <random>

#include "engine/core/log.h"
#include "state/session.h"

namespace brindle {
namespace {

struct PushRegister {
    std::unique_ptr<PushService> service;
};

std::unique_ptr<PushService>& Slot() {
    return GameSession::Get<PushRegister>().service;
}

}  // namespace

PushService& PushService::Current() {
    // Made on first use. Reset destroys it with its topics and handlers, so a reference must not
    // be kept across a Reset.
    if (!Slot()) Slot() = std::make_unique<PushService>();
    return *Slot();
}

void PushService::Reset() {
    Slot().reset();
}

void PushService::SetTokenReceived(TokenHandler handler) {
    _onToken = std::move(handler);
    if (!_onToken) return;
    std::random_device entropy;
    constexpr char Digits[] = "0123456789abcdef";
    std::string token(32, '0');
    // Each draw picks one of 16 digits, 4 bits, so the 32 characters carry 128 bits.
    for (char& c : token) c = Digits[entropy() % 16];
    _onToken(token);
}

void PushService::SubscribeToTopic(std::string_view topic) {
    // emplace reports false for a topic already in the set, so a repeated call logs nothing.
    if (!_topics.emplace(topic).second) return;
    core::LogInfo("Push :: subscribed to topic " + std::string(topic));
}

void PushService::UnsubscribeFromTopic(std::string_view topic) {
    const auto it = _topics.find(topic);
    if (it == _topics.end()) return;
    _topics.erase(it);
    core::LogInfo("Push :: unsubscribed from topic " + std::string(topic));
}

bool PushService::IsSubscribed(std::string_view topic) const {
    return _topics.find(topic) != _topics.end();
}

void PushService::DeliverMessage(const std::string& from) {
    if (_onMessage) _onMessage(from);
}

}  // namespace brindle
