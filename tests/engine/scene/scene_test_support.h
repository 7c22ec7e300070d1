#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/scene/scene_manager.h"

namespace brindle::scene::testing_support {

using Log = std::vector<std::string>;

// Writes "<object>.<Hook>" for every hook; optional actions run inside Start/Update/OnDestroy.
class Recorder : public Component {
public:
    explicit Recorder(Log& log, std::string tag = {}) : _log(log), _tag(std::move(tag)) {}
    std::function<void(Recorder&)> onStart;
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onDestroy;

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override {
        Write("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Write("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override {
        Write("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }

private:
    void Write(const char* hook) { _log.push_back((_tag.empty() ? Object().Name() : _tag) + "." + hook); }
    Log& _log;
    std::string _tag;
};

// A scene manager driven by a real frame loop at a fixed 1/60 s.
class SceneFixture : public ::testing::Test {
protected:
    Log log;  // first: the manager's destructor still runs OnDisable/OnDestroy into it
    core::FrameLoop loop;
    SceneManager manager;
    rx::Lifetime hooks = manager.AttachTo(loop);
    core::FixedStepDriver driver{loop};

    void Frames(int n) { driver.Run(n); }
    // Runs one frame and returns what it logged.
    Log Frame() {
        log.clear();
        driver.Run(1);
        return log;
    }
    Log Take() {
        Log taken = std::move(log);
        log.clear();
        return taken;
    }
};

}  // namespace brindle::scene::testing_support
