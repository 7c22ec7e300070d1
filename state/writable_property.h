#pragma once

#include <limits>
#include <string>
#include <utility>

#include "engine/prefs/preference_store.h"
#include "engine/rx/reactive_property.h"

namespace brindle {

namespace detail {

// How each value type sits in the preference store.
template <typename T>
struct PreferenceCodec;

template <>
struct PreferenceCodec<int> {
    static int Read(const prefs::PreferenceStore& s, const std::string& key, int fallback) {
        return s.GetInt(key, fallback);
    }
    static void Write(prefs::PreferenceStore& s, const std::string& key, int v) { s.SetInt(key, v); }
};

// Stored as int 1 or 0; only a stored 1 reads as true.
template <>
struct PreferenceCodec<bool> {
    static bool Read(const prefs::PreferenceStore& s, const std::string& key, bool fallback) {
        return s.GetInt(key, fallback ? 1 : 0) == 1;
    }
    static void Write(prefs::PreferenceStore& s, const std::string& key, bool v) { s.SetInt(key, v ? 1 : 0); }
};

template <>
struct PreferenceCodec<float> {
    static float Read(const prefs::PreferenceStore& s, const std::string& key, float fallback) {
        return s.GetFloat(key, fallback);
    }
    static void Write(prefs::PreferenceStore& s, const std::string& key, float v) { s.SetFloat(key, v); }
};

template <>
struct PreferenceCodec<std::string> {
    static std::string Read(const prefs::PreferenceStore& s, const std::string& key,
                            const std::string& fallback) {
        return s.GetString(key, fallback);
    }
    static void Write(prefs::PreferenceStore& s, const std::string& key, const std::string& v) {
        s.SetString(key, v);
    }
};

}  // namespace detail

// An observable value persisted under a preference key: it loads itself when created and writes
// itself back on every change, before its subscribers hear of it. Two properties on one key share
// the stored value, not the in-memory one. Main thread only. The store must outlive the property;
// the process-wide one always does.
template <typename T>
class WritableProperty {
public:
    using Observer = typename rx::ReactiveProperty<T>::Observer;

    // A value that differs from T's default is written back at once, so a non-default initial value
    // lands in the store even when the key was absent.
    WritableProperty(std::string key, T initialValue, prefs::PreferenceStore& store = prefs::Store())
        : _key(std::move(key)), _store(store) {
        SetValue(Codec::Read(_store, _key, initialValue));
    }
    WritableProperty(const WritableProperty&) = delete;
    WritableProperty& operator=(const WritableProperty&) = delete;

    const T& Value() const { return _property.Value(); }
    const std::string& Key() const { return _key; }

    // An unchanged value writes nothing and notifies nobody.
    void SetValue(T value) {
        if (_property.Value() == value) return;
        Codec::Write(_store, _key, value);
        _property.SetValue(std::move(value));
    }
    void SetValueAndForceNotify(T value) {
        Codec::Write(_store, _key, value);
        _property.SetValueAndForceNotify(std::move(value));
    }

    rx::Subscription Subscribe(Observer observer) { return _property.Subscribe(std::move(observer)); }
    rx::Observable<T> AsObservable() const { return _property.AsObservable(); }
    const rx::ReadOnlyReactiveProperty<T>& AsReadOnly() const { return _property.AsReadOnly(); }

private:
    using Codec = detail::PreferenceCodec<T>;

    rx::ReactiveProperty<T> _property;  // holds T's default until the stored value is assigned
    std::string _key;
    prefs::PreferenceStore& _store;
};

using WritableIntProperty = WritableProperty<int>;
using WritableBoolProperty = WritableProperty<bool>;
using WritableFloatProperty = WritableProperty<float>;
using WritableStringProperty = WritableProperty<std::string>;

// One more on a counter (a stored one, or one in memory). A stored file can hold any int, so a counter
// stops at INT_MAX instead of wrapping to a negative count.
template <typename Counter>
void CountUp(Counter& counter) {
    if (counter.Value() < std::numeric_limits<int>::max()) counter.SetValue(counter.Value() + 1);
}

}  // namespace brindle
