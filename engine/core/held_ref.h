// A raw pointer read from a handle, kept across frames by the component that owns the handle.
// Reading a handle loads its lifeline, one more scattered cache line per handle per frame for
// thousands of units; the kept pointer is read again only when the handle was reassigned
// (identity compare, no target read) or an object was deleted since (a live target may have
// gone). The answer is always the one the handle itself gives.
#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

template <class T>
class HeldRef {
public:
    T* Get(const Ref<T>& ref) {
        const std::uint64_t deleted = Object::deletedCount();
        if (!(ref == _ref)) {
            _ref = ref;
        } else if (deleted == _deleted) {
            return _target;
        }
        _target = ref.get();
        _deleted = deleted;
        return _target;
    }

private:
    Ref<T> _ref;
    T* _target = nullptr;
    std::uint64_t _deleted = 0;
};

}  // namespace engine
