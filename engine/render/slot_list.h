// An unordered list of live components of one kind (renderers, effects) for the front end to
// walk each frame without walking the scene. Each member keeps its own slot index, so adding
// and removing are constant time; removal moves the last member into the freed slot.
#pragma once

#include <vector>

namespace engine {

template <class T> class SlotList {
public:
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(_items.size());
        _items.push_back(item);
        _slots.push_back(&slot);
    }
    void Remove(int& slot) {
        if (slot < 0 || slot >= static_cast<int>(_items.size())) {
            slot = -1;
            return;
        }
        const std::size_t last = _items.size() - 1;
        _items[slot] = _items[last];
        _slots[slot] = _slots[last];
        *_slots[slot] = slot;
        _items.pop_back();
        _slots.pop_back();
        slot = -1;
    }
    const std::vector<T*>& items() const { return _items; }

private:
    std::vector<T*> _items;
    std::vector<int*> _slots;
};

}  // namespace engine
