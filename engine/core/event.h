// A multicast list of Delegates. Subscribing appends and unsubscribing marks the most recent
// match as gone, both in amortised constant time (an army of units subscribes and leaves one
// by one); the list is compacted once the gone ones outnumber the live ones, and never while
// it is being fired. Firing walks the list as it stood when the firing began: callbacks added
// by a handler wait for the next firing, and one removed by a handler still runs in this one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/core/delegate.h"

namespace engine {

class Event {
public:
    void Subscribe(const Delegate& callback);     // appended; a duplicate is listed twice
    void Unsubscribe(const Delegate& callback);   // removes the most recent match, if any
    void Invoke() const;                          // each callback once, in subscription order
    void operator()() const { Invoke(); }

    int Count() const { return static_cast<int>(_liveCount); }
    void Clear();

    Event& operator+=(const Delegate& callback) { Subscribe(callback); return *this; }
    Event& operator-=(const Delegate& callback) { Unsubscribe(callback); return *this; }

private:
    static constexpr std::uint64_t kLive = 0;
    struct Slot {
        Delegate callback;
        std::uint64_t removedAt = kLive;   // the change count at its removal
    };
    void Remove(std::size_t slot);
    void CompactIfSparse();

    // Subscription order, gone ones included until compaction. A deque, so that a handler
    // subscribing while the list is fired does not move the slot being called.
    std::deque<Slot> _slots;
    // Per callback, the slots that still list it, oldest first: Unsubscribe takes the last.
    std::unordered_map<Delegate::Key, std::vector<std::size_t>, Delegate::KeyHash> _slotsOf;
    std::size_t _liveCount = 0;
    std::uint64_t _changes = 0;      // counts removals, so a firing knows which came after it
    mutable int _firing = 0;         // nested firings in progress: no compaction meanwhile
};

}  // namespace engine
