#include "engine/core/event.h"

namespace engine {

void Event::Subscribe(const Delegate& callback) {
    CompactIfSparse();
    _slotsOf[callback.key()].push_back(_slots.size());
    _slots.push_back(Slot{callback, kLive});
    ++_liveCount;
}

void Event::Unsubscribe(const Delegate& callback) {
    auto it = _slotsOf.find(callback.key());
    if (it == _slotsOf.end()) return;
    const std::size_t slot = it->second.back();
    it->second.pop_back();
    if (it->second.empty()) _slotsOf.erase(it);
    Remove(slot);
    CompactIfSparse();
}

void Event::Clear() {
    _slotsOf.clear();
    if (_firing > 0) {
        // The walks in progress still see what was listed when they began.
        for (std::size_t slot = 0; slot < _slots.size(); ++slot)
            if (_slots[slot].removedAt == kLive) Remove(slot);
    } else {
        _slots.clear();
        _liveCount = 0;
    }
}

void Event::Remove(std::size_t slot) {
    _slots[slot].removedAt = ++_changes;
    --_liveCount;
}

void Event::CompactIfSparse() {
    const std::size_t gone = _slots.size() - _liveCount;
    if (_firing > 0 || gone == 0 || gone < _liveCount) return;
    std::size_t kept = 0;
    for (Slot& slot : _slots)
        if (slot.removedAt == kLive) _slots[kept++] = std::move(slot);
    _slots.resize(kept);
    for (auto& [key, slots] : _slotsOf) slots.clear();
    for (std::size_t slot = 0; slot < kept; ++slot) _slotsOf[_slots[slot].callback.key()].push_back(slot);
}

void Event::Invoke() const {
    // Slots are only appended or marked while a walk is in progress, so indexes stay valid;
    // the list's length and change count at the start bound what this walk calls.
    const std::size_t end = _slots.size();
    const std::uint64_t began = _changes;
    ++_firing;
    struct Done {
        int& firing;
        ~Done() { --firing; }
    } done{_firing};
    for (std::size_t slot = 0; slot < end; ++slot) {
        const std::uint64_t removedAt = _slots[slot].removedAt;
        if (removedAt != kLive && removedAt <= began) continue;
        _slots[slot].callback();
    }
}

}  // namespace engine
