// Non-owning handle to a scene object or component. Reads as absent (`!ref`) once the target
// has been destroyed (at the end of the frame Destroy was called in), never dangles.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {   // NOLINT: implicit from a live pointer, as handles are made everywhere
        if (target) {
            _lifeline = static_cast<const Object*>(target)->lifeline();
            _target = target;
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (_lifeline && _lifeline->target) ? _target : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // Identity comparison: two handles are equal when they were made from the same object,
    // even after it is gone (lists of handles remove entries by identity).
    friend bool operator==(const Ref& a, const Ref& b) { return a._lifeline == b._lifeline; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    bool Is(const T* other) const { return other && _target == other && get(); }

    void Reset() { _lifeline.reset(); _target = nullptr; }

private:
    std::shared_ptr<Lifeline> _lifeline;
    T* _target = nullptr;
};

}  // namespace engine
