#pragma once

#include <functional>
#include <memory>

#include "engine/rx/callback_list.h"

namespace brindle::rx {

// A class-wide callback list (`static inline rx::StaticEvent<int> OnLevelClear;`). Main thread only.
//
// The constructor is constexpr and the list is created on first use, so an event is usable from
// other static initialisers regardless of initialisation order. Subscribers release their handles
// themselves; a handle that outlives the event at process exit is inert.
template <typename... Args>
class StaticEvent {
public:
    using Callback = std::function<void(Args...)>;

    constexpr StaticEvent() = default;
    StaticEvent(const StaticEvent&) = delete;
    StaticEvent& operator=(const StaticEvent&) = delete;
    ~StaticEvent() {
        if (_list) _list->Close();
    }

    Subscription Subscribe(Callback callback) { return List::Add(EnsureList(), std::move(callback)); }

    void Invoke(Args... args) {
        if (!_list) return;
        std::shared_ptr<List> list = _list;
        list->Invoke(args...);
    }

    std::size_t SubscriberCount() const { return _list ? _list->LiveCount() : 0; }

private:
    using List = detail::CallbackList<Args...>;

    const std::shared_ptr<List>& EnsureList() {
        if (!_list) _list = std::make_shared<List>();
        return _list;
    }

    std::shared_ptr<List> _list;
};

}  // namespace brindle::rx
