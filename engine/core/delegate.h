// A callback without arguments or result: a (target object, member function) pair that can
// be compared, so a list of them can remove "the same" callback again.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/object.h"

namespace engine {

class Delegate {
public:
    Delegate() = default;

    // Delegate::Of<&Character::RecieveCommandAttack>(this)
    template <auto Member, class T>
    static Delegate Of(T* target) {
        Delegate d;
        d._target = target;
        d._thunk = &Thunk<Member, T>;
        if constexpr (std::is_base_of_v<Object, T>) d._lifeline = target->lifeline();
        return d;
    }

    // A free or static function as a callback.
    template <void (*Function)()>
    static Delegate Of() {
        Delegate d;
        d._thunk = &FreeThunk<Function>;
        return d;
    }

    // Calls the target; a callback whose scene object is already destroyed is skipped.
    void operator()() const {
        if (!_thunk) return;
        if (_lifeline && !_lifeline->target) return;
        _thunk(_target);
    }

    explicit operator bool() const { return _thunk != nullptr; }
    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a._target == b._target && a._thunk == b._thunk;
    }

private:
    using ThunkFn = void (*)(void*);

public:
    // What makes two callbacks "the same" (see operator==), as a hashable value.
    struct Key {
        const void* target;
        ThunkFn thunk;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            const std::size_t a = std::hash<const void*>{}(key.target);
            const std::size_t b = std::hash<const void*>{}(reinterpret_cast<const void*>(key.thunk));
            return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
        }
    };
    Key key() const { return Key{_target, _thunk}; }

private:
    template <auto Member, class T>
    static void Thunk(void* target) { (static_cast<T*>(target)->*Member)(); }
    template <void (*Function)()>
    static void FreeThunk(void*) { Function(); }

    void* _target = nullptr;
    ThunkFn _thunk = nullptr;
    std::shared_ptr<Lifeline> _lifeline;
};

}  // namespace engine
