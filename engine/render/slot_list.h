// An unordered list of live components of one kind (renderers, effects) for the front end to
// walk each frame without walking the scene. Each member keeps its own slot index, so adding
// and removing are constant time; removal moves the last member into the freed slot. Beside each
// member the list can keep a small record of what its readers need (`Record`), in the same
// order, so a reader walks one dense array instead of the members' scattered objects.
#pragma once

#include <vector>

namespace engine {

struct NoRecord {};

template <class T, class Record = NoRecord> class SlotList {
public:
    void Add(T* item, int& slot, const Record& record = {}) {
        if (slot >= 0) return;
        slot = static_cast<int>(_items.size());
        _items.push_back(item);
        _records.push_back(record);
        _slots.push_back(&slot);
    }
    void Remove(int& slot) {
        if (slot < 0 || slot >= static_cast<int>(_items.size())) {
            slot = -1;
            return;
        }
        const std::size_t last = _items.size() - 1;
        _items[slot] = _items[last];
        _records[slot] = _records[last];
        _slots[slot] = _slots[last];
        *_slots[slot] = slot;
        _items.pop_back();
        _records.pop_back();
        _slots.pop_back();
        slot = -1;
    }
    const std::vector<T*>& items() const { return _items; }
    const std::vector<Record>& records() const { return _records; }
    // The record of a member's slot, or null when the member is not in the list.
    Record* RecordAt(int slot) {
        return slot >= 0 && slot < static_cast<int>(_records.size()) ? &_records[static_cast<std::size_t>(slot)]
                                                                      : nullptr;
    }

private:
    std::vector<T*> _items;
    std::vector<Record> _records;
    std::vector<int*> _slots;
};

}  // namespace engine
