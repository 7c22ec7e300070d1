#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "state/writable_property.h"

namespace brindle {

class TSCounter;

// Counts play sessions: a return after at least three minutes away starts a new one and reports the
// old one's number and game time. The focus and pause handling runs from creation; the check at the
// start of logging waits for analytics. Before that a check does nothing: a return noticed early is
// still there to count when logging starts.
class SessionCounter : public scene::Component {
public:
    static constexpr const char* SessionKey = "session_counter";
    static constexpr const char* LastActiveTimeKey = "last_active_time";
    static constexpr const char* LastSessionStartTsKey = "last_session_start_ts";
    static constexpr int AbsenceSeconds = 3 * 60;

    // Set in the scene.
    TSCounter* tsCounter = nullptr;

    static int Session();
    // Forgets the stored number read so far, as in a new process. Tests only.
    static void Reset() { SessionProperty().reset(); }

    void StartSessionCounter();
    void CheckSession();
    void Record();

protected:
    void Awake() override;
    void Start() override;

private:
    static std::unique_ptr<WritableIntProperty>& SessionProperty();

    std::unique_ptr<WritableStringProperty> _lastActiveTime;
    std::unique_ptr<WritableFloatProperty> _lastSessionStartTs;
    bool _logging = false;
};

}  // namespace brindle
