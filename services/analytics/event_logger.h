#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "state/writable_property.h"

namespace brindle {

class SessionCounter;
class StageStartEndLogger;
class SecretGemLogger;

// Starts the session, stage and gem logging once analytics is ready, and reports the version the
// player first launched.
class EventLogger : public scene::Component {
public:
    static constexpr const char* FirstVersionKey = "first_version";
    // Set once the user property has been sent: it is sent once per install, not at every start.
    static constexpr const char* FirstVersionSentKey = "first_version_sent";

    // Set in the scene.
    SessionCounter* sessionCounter = nullptr;
    StageStartEndLogger* stageStartEndLogger = nullptr;
    SecretGemLogger* secretGemLogger = nullptr;
    std::string applicationVersion;

    bool IsLogging() const { return _logging; }

protected:
    void Awake() override;
    void Start() override;

private:
    void StartLogging();

    std::unique_ptr<WritableStringProperty> _firstVersion;
    std::unique_ptr<WritableBoolProperty> _firstVersionSent;
    bool _logging = false;
};

}  // namespace brindle
