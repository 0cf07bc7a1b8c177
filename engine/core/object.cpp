#include "engine/core/object.h"

namespace engine {

Object::Object() : _lifeline(std::make_shared<Lifeline>()) { _lifeline->target = this; }

// Every handle shares the lifeline, so clearing it here makes them all read as absent.
Object::~Object() {
    _lifeline->target = nullptr;
    ++_deletedCount;
}

}  // namespace engine
