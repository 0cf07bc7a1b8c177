// The listener list of a widget event (a button's click, a toggle's or slider's new value).
// Listeners are plain functions or Delegates (which take no arguments and are skipped once
// their target is destroyed). Firing walks a snapshot, so listeners may add or remove others;
// an exception in one listener is logged as one line and the others still run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/guarded_call.h"

namespace engine {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener. An empty function is ignored (id 0).
    int AddListener(Listener listener) {
        if (!listener) return 0;
        Edit().push_back(Entry{++_nextId, std::move(listener), {}});
        return _nextId;
    }
    // A Delegate listens without the event's arguments (it reads the widget's state itself).
    int AddListener(const Delegate& delegate) {
        if (!delegate) return 0;
        Edit().push_back(Entry{++_nextId, {}, delegate});
        return _nextId;
    }
    void RemoveListener(int id) {
        auto& list = Edit();
        std::erase_if(list, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveListener(const Delegate& delegate) {
        auto& list = Edit();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (!it->function && it->delegate == delegate) {
                list.erase(std::next(it).base());
                return;
            }
    }
    void RemoveAllListeners() { _list.reset(); }
    int Count() const { return _list ? static_cast<int>(_list->size()) : 0; }

    void Invoke(Args... args) const {
        const auto snapshot = _list;
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) {
            GuardedCall("a widget event listener", _ownerName, [&] {
                if (entry.function)
                    entry.function(args...);
                else
                    entry.delegate();
            });
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    // Named in the log line of a failing listener.
    void SetOwnerName(std::string name) { _ownerName = std::move(name); }

private:
    struct Entry {
        int id;
        Listener function;
        Delegate delegate;
    };
    std::vector<Entry>& Edit() {
        // Copy-on-write: a running Invoke keeps walking the list it started with.
        _list = _list ? std::make_shared<std::vector<Entry>>(*_list)
                      : std::make_shared<std::vector<Entry>>();
        return *_list;
    }

    std::shared_ptr<std::vector<Entry>> _list;
    std::string _ownerName = "widget";
    int _nextId = 0;
};

}  // namespace engine
