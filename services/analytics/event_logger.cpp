/*
 * Holds back the analytics loggers until analytics is initialized, then starts them and sends the
 * first-version user property if it is not yet marked as sent. Awake has to run before
 * StartLogging, which dereferences both properties without a check.
 */
#include "services/analytics/event_logger.h"

#include "services/analytics/analytics_initializer.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/secret_gem_logger.h"
#include "services/analytics/session_counter.h"
#include "services/analytics/stage_start_end_logger.h"

namespace brindle {

void EventLogger::Awake() {
    _firstVersion = std::make_unique<WritableStringProperty>(FirstVersionKey, applicationVersion);
    _firstVersionSent = std::make_unique<WritableBoolProperty>(FirstVersionSentKey, false);
}

void EventLogger::Start() {
    if (AnalyticsInitializer::IsAnalyticsInitialized()) {
        StartLogging();
        return;
    }
    AnalyticsInitializer::OnAnalyticsInitialized.Subscribe([this] { StartLogging(); }).AddTo(Lifetime());
}

void EventLogger::StartLogging() {
    // Keeps a repeated initialization signal from starting the loggers again.
    if (_logging) return;
    _logging = true;
    if (sessionCounter) sessionCounter->StartSessionCounter();
    if (stageStartEndLogger) stageStartEndLogger->StartLogging();
    if (secretGemLogger) secretGemLogger->StartLogging();
    // Tested after the loggers are started, so an install that has already reported its version
    // still gets them.
    if (_firstVersionSent->Value()) return;
    IAnalyticsService::Current().SetUserProperty(FirstVersionKey, _firstVersion->Value());
    _firstVersionSent->SetValue(true);
}

}  // namespace brindle
