/*
 * Turns each gem name announced after StartLogging into a "secret_gem" event. The level is read
 * when the gem is handled, not when the subscription is made.
 */
#include "services/analytics/secret_gem_logger.h"

#include <array>

#include "engine/core/log.h"
#include "services/analytics/analytics_service.h"
#include "state/level.h"

namespace brindle {

void SecretGemLogger::StartLogging() {
    // A second subscription would report each gem twice.
    if (_logging) return;
    core::LogInfo("Start logging");
    _logging = true;
    revealedGemNames.Subscribe([this](const std::string& name) { HandleGem(name); }).AddTo(Lifetime());
}

void SecretGemLogger::HandleGem(std::string_view gemName) {
    if (!_logging) return;
    const std::array parameters = {
        AnalyticsParameter::String("gem_name", gemName),
        AnalyticsParameter::Int("stage", Level::Current().Value()),
    };
    IAnalyticsService::Current().LogEvent("secret_gem", parameters);
}

}  // namespace brindle
