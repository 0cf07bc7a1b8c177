// Base of everything a scene owns (game objects and components): a name and a lifeline that
// handles read, so that a handle to a destroyed object reads as absent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every handle to it; `target` is cleared when the object dies.
struct Lifeline {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    // True once Destroy has been asked for; the object still exists until the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

    const std::shared_ptr<Lifeline>& lifeline() const { return _lifeline; }

    // How many objects have been deleted so far in this run. While it stays the same, a raw
    // pointer read from a live handle stays valid: hot per-frame code may keep such pointers
    // and re-read its handles only when the count moves.
    static std::uint64_t deletedCount() { return _deletedCount; }

protected:
    std::string _name;

private:
    friend class Scene;
    std::shared_ptr<Lifeline> _lifeline;
    static inline std::uint64_t _deletedCount = 0;

protected:
    // Last, so that they end the first cache line and a derived class's first small fields
    // (a component's frame flags) share that line with them and the virtual table pointer:
    // the frame loops then read one line per component they pass.
    bool _destroyPending = false;
    bool _dead = false;   // destroyed this frame; deleted when the scene sweeps its lists
};

}  // namespace engine
