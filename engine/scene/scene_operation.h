#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"

namespace brindle::scene {

// The completion of a scene load or unload. Copies share one state; completing twice is ignored.
// Await it in a Task, subscribe to Completed(), or poll IsDone().
class SceneOperation {
public:
    SceneOperation() : _state(std::make_shared<State>()) {}

    bool IsDone() const { return _state->done; }
    // False when the request could not be carried out (an unknown scene name); it still completes.
    bool Succeeded() const { return _state->succeeded; }
    const std::string& SceneName() const { return _state->sceneName; }

    // Emits once when the operation completes; subscribing to a completed one emits at once.
    rx::Observable<rx::Unit> Completed() const {
        return rx::Observable<rx::Unit>([state = _state](std::function<void(const rx::Unit&)> observer) {
            if (state->done) {
                observer(rx::Unit{});
                return rx::Subscription();
            }
            return state->completed.Subscribe(std::move(observer));
        });
    }

    struct Awaiter;
    Awaiter operator co_await() const noexcept;

    // Called by the scene manager (or the owner of a CompletionSource).
    void SetSceneName(std::string name) { _state->sceneName = std::move(name); }
    void Complete(bool succeeded = true);

private:
    struct State {
        bool done = false;
        bool succeeded = true;
        std::string sceneName;
        rx::Subject<rx::Unit> completed;
        std::vector<Awaiter*> waiters;
    };

    std::shared_ptr<State> _state;
};

// The same shape serves the game's own one-shot completions (a tutorial that ends when its
// spotlight closes): make one, hand it out, Complete() it.
using CompletionSource = SceneOperation;

struct SceneOperation::Awaiter {
    std::shared_ptr<State> state;
    std::coroutine_handle<> waiting;

    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> h) {
        waiting = h;
        state->waiters.push_back(this);
    }
    bool await_resume() const noexcept { return state->succeeded; }
    void Resume() {
        if (auto h = std::exchange(waiting, {})) h.resume();
    }
    // A cancelled task must not be resumed by a later completion.
    ~Awaiter() {
        if (waiting) std::erase(state->waiters, this);
    }
};

inline SceneOperation::Awaiter SceneOperation::operator co_await() const noexcept {
    return Awaiter{_state, {}};
}

inline void SceneOperation::Complete(bool succeeded) {
    std::shared_ptr<State> state = _state;
    if (state->done) return;
    state->done = true;
    state->succeeded = succeeded;
    // Each resumed task may destroy its awaiter (and so edit the list) while we walk it.
    state->completed.OnNext(rx::Unit{});
    while (!state->waiters.empty()) {
        Awaiter* awaiter = state->waiters.front();
        state->waiters.erase(state->waiters.begin());
        awaiter->Resume();
    }
}

}  // namespace brindle::scene
