// One game process per data folder: an exclusive advisory lock on a file beside the store,
// held for as long as the object lives. A second process that finds it taken runs from memory,
// so two copies of the game never write the values each of them loaded over one another.
#pragma once

#include <string>

namespace engine {

class StoreLock {
public:
    enum class State { Held, TakenByAnother, Unavailable };

    // Tries once, without waiting, to lock `storePath` + ".lock" (created when missing).
    explicit StoreLock(const std::string& storePath);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    State state() const { return _state; }
    const std::string& why() const { return _why; }   // for Unavailable: the system's reason

private:
    int _fd = -1;
    State _state = State::Unavailable;
    std::string _why;
};

}  // namespace engine
