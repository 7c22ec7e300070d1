#pragma once

#include <memory>
#include <utility>

#include "engine/rx/callback_list.h"
#include "engine/rx/observable.h"

namespace brindle::rx {

namespace detail {

template <typename T>
struct PropertyState {
    explicit PropertyState(T initial) : value(std::move(initial)) {}

    Subscription Subscribe(const std::shared_ptr<PropertyState>& self,
                           typename Observable<T>::Observer observer) {
        if (!observer) return {};
        // Aliasing pointer: handles reach the list through the state that owns it.
        std::shared_ptr<CallbackList<const T&>> list(self, &self->observers);
        std::shared_ptr<PropertyState> keep = self;  // the greeting may destroy the owner
        return CallbackList<const T&>::AddAndCall(list, std::move(observer), keep->value);
    }

    void Notify(const std::shared_ptr<PropertyState>& self) {
        std::shared_ptr<PropertyState> keep = self;  // a subscriber may destroy the owner
        keep->observers.InvokeLatest(keep->value);
    }

    T value;
    CallbackList<const T&> observers;
};

}  // namespace detail

template <typename T>
class ReadOnlyReactiveProperty;

// An observable value, held by its owner and exposed read-only (main thread only).
//
// Subscribe calls the observer with the current value at once, then on every change. If a subscriber
// sets the value again during a notification, the newer value reaches every subscriber and the older
// notification stops there, so nobody is left holding a stale value. The reference an observer gets is
// to the held value.
template <typename T>
class ReactiveProperty {
public:
    using Observer = typename Observable<T>::Observer;

    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : _state(std::make_shared<State>(std::move(initial))) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;
    ~ReactiveProperty() { _state->observers.Close(); }

    const T& Value() const { return _state->value; }

    // Notifies only when the value changes (by ==).
    void SetValue(T value) {
        if (_state->value == value) return;
        _state->value = std::move(value);
        _state->Notify(_state);
    }

    void SetValueAndForceNotify(T value) {
        _state->value = std::move(value);
        _state->Notify(_state);
    }

    Subscription Subscribe(Observer observer) { return _state->Subscribe(_state, std::move(observer)); }

    Observable<T> AsObservable() const {
        return Observable<T>(
            [state = _state](Observer observer) { return state->Subscribe(state, std::move(observer)); });
    }

    // A reference, so the many reads of a hot property (every frame, in every listener) copy no
    // shared pointer; copy it to keep it past this property.
    const ReadOnlyReactiveProperty<T>& AsReadOnly() const { return _readOnly; }

    std::size_t SubscriberCount() const { return _state->observers.LiveCount(); }

private:
    using State = detail::PropertyState<T>;
    std::shared_ptr<State> _state;
    ReadOnlyReactiveProperty<T> _readOnly{_state};
};

// The view of a ReactiveProperty its owner hands out: reads and subscriptions, no setters. Copyable.
// It keeps the last value readable after the owner is gone; no notification comes after that.
template <typename T>
class ReadOnlyReactiveProperty {
public:
    using Observer = typename Observable<T>::Observer;

    const T& Value() const { return _state->value; }
    Subscription Subscribe(Observer observer) const { return _state->Subscribe(_state, std::move(observer)); }
    Observable<T> AsObservable() const {
        return Observable<T>(
            [state = _state](Observer observer) { return state->Subscribe(state, std::move(observer)); });
    }

private:
    friend class ReactiveProperty<T>;
    explicit ReadOnlyReactiveProperty(std::shared_ptr<detail::PropertyState<T>> state)
        : _state(std::move(state)) {}
    std::shared_ptr<detail::PropertyState<T>> _state;
};

}  // namespace brindle::rx
