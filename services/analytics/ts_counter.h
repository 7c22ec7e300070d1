#pragma once

#include <memory>

#include "engine/core/frame_loop.h"
#include "engine/scene/component.h"
#include "state/writable_property.h"

namespace brindle {

// The game time the program has run, over all runs, in seconds of scaled game time (slower under
// the turtle, stopped while the tutorial holds the game). Stored when the application loses the
// focus, is paused or quits, and when the counter goes: that is when the game ends, however it
// ends (a script or a screenshot done, the window closed).
class TSCounter : public scene::Component {
public:
    static constexpr const char* Key = "ts_counter";

    explicit TSCounter(core::FrameLoop& loop = core::MainLoop()) : _loop(loop) {}

    float Ts() const { return _ts; }
    void Save();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    core::FrameLoop& _loop;
    std::unique_ptr<WritableFloatProperty> _tsCounter;
    float _ts = 0.0f;
};

}  // namespace brindle
