// A multicast list of Delegates, copy-on-write: subscribing and unsubscribing replace the list
// as a whole, and firing walks the snapshot it read, so handlers may (un)subscribe while it runs.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/delegate.h"

namespace engine {

class Event {
public:
    void Subscribe(const Delegate& callback);     // appended; a duplicate is listed twice
    void Unsubscribe(const Delegate& callback);   // removes the most recent match, if any
    void Invoke() const;                          // each callback once, in subscription order
    void operator()() const { Invoke(); }

    int Count() const { return _list ? static_cast<int>(_list->size()) : 0; }
    void Clear() { _list.reset(); }

    Event& operator+=(const Delegate& callback) { Subscribe(callback); return *this; }
    Event& operator-=(const Delegate& callback) { Unsubscribe(callback); return *this; }

private:
    std::shared_ptr<const std::vector<Delegate>> _list;
};

}  // namespace engine
