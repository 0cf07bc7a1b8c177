#include "engine/prefs/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

StoreLock::StoreLock(const std::string& storePath) {
    const std::string path = storePath + ".lock";
    // flock, not fcntl locks: an fcntl lock belongs to the process, so a second open of the
    // same store inside one process would not see it, and closing any descriptor of the file
    // would drop it.
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) _fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);   // a read-only folder
    if (_fd < 0) {
        _why = std::strerror(errno);
        return;
    }
    int rc;
    do {
        rc = ::flock(_fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        _state = State::Held;
        return;
    }
    if (errno == EWOULDBLOCK) {
        _state = State::TakenByAnother;
    } else {
        _why = std::strerror(errno);   // e.g. a file system without locks
    }
    ::close(_fd);
    _fd = -1;
}

StoreLock::~StoreLock() {
    if (_fd >= 0) ::close(_fd);   // releases the lock
}

}  // namespace engine
