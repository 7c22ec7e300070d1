#pragma once

#include <memory>

#include "engine/rx/callback_list.h"
#include "engine/rx/observable.h"

namespace brindle::rx {

// An event stream its owner pushes into (main thread only). Destroying the subject ends every
// subscription; handles and views that outlive it are inert.
template <typename T>
class Subject {
public:
    using Observer = typename Observable<T>::Observer;

    Subject() : _list(std::make_shared<List>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    ~Subject() { _list->Close(); }

    // Subscribers see the events in subscription order; see CallbackList for what a subscriber may
    // do during a notification.
    void OnNext(const T& value) {
        // Holding the list lets a subscriber destroy this subject mid-notification.
        std::shared_ptr<List> list = _list;
        list->Invoke(value);
    }

    Subscription Subscribe(Observer observer) { return List::Add(_list, std::move(observer)); }

    Observable<T> AsObservable() const {
        return Observable<T>(
            [list = _list](Observer observer) { return List::Add(list, std::move(observer)); });
    }

    std::size_t SubscriberCount() const { return _list->LiveCount(); }

private:
    using List = detail::CallbackList<const T&>;
    std::shared_ptr<List> _list;
};

}  // namespace brindle::rx
