/* Preloaded into the game by scripts/crash-trials: counts the calls that change files in the
 * data folder (write, pwrite, ftruncate, fsync, fdatasync, rename) and kills the process with
 * SIGKILL just before the one numbered KILL_AT_STORE_CALL, so a trial can stop a commit at each
 * of its steps instead of hoping a random kill lands inside one.
 *
 *   KILL_AT_STORE_FOLDER  the data folder; only calls on files in it (or on it) count
 *   KILL_AT_STORE_CALL    1-based number of the call to die at; 0 or unset: never
 *   KILL_AT_STORE_TRACE   optional file that gets one line per counted call: "N op path"
 *
 * Built by the trials script with: cc -shared -fPIC -O2 -o kill_at_store_call.so THIS -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static atomic_long calls;

static const char* folder(void) {
    static const char* value;
    static int read;
    if (!read) {
        value = getenv("KILL_AT_STORE_FOLDER");
        read = 1;
    }
    return value;
}

static int in_folder(const char* path) {
    const char* dir = folder();
    if (!dir || !*dir || !path) return 0;
    const size_t n = strlen(dir);
    return strncmp(path, dir, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

static int fd_in_folder(int fd, char* path, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t len = readlink(link, path, size - 1);
    if (len <= 0) return 0;
    path[len] = '\0';
    return in_folder(path);
}

static ssize_t (*real_write)(int, const void*, size_t);

static void trace(long n, const char* op, const char* path) {
    const char* file = getenv("KILL_AT_STORE_TRACE");
    if (!file || !*file) return;
    if (!real_write) real_write = (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char line[PATH_MAX + 64];
    const int len = snprintf(line, sizeof line, "%ld %s %s\n", n, op, path);
    if (len > 0) real_write(fd, line, (size_t)len);
    close(fd);
}

/* Counts one call on `path`; dies first when it is the chosen one. */
static void count(const char* op, const char* path) {
    const long n = atomic_fetch_add(&calls, 1) + 1;
    trace(n, op, path);
    const char* at = getenv("KILL_AT_STORE_CALL");
    if (at && atol(at) == n) kill(getpid(), SIGKILL);
}

static void count_fd(const char* op, int fd) {
    char path[PATH_MAX];
    if (fd_in_folder(fd, path, sizeof path)) count(op, path);
}

#define NEXT(name) static __typeof__(name)* next; if (!next) next = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

ssize_t write(int fd, const void* buf, size_t n) {
    NEXT(write);
    if (fd > 2) count_fd("write", fd);
    return next(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {
    NEXT(pwrite);
    count_fd("pwrite", fd);
    return next(fd, buf, n, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t offset) {
    NEXT(pwrite64);
    count_fd("pwrite", fd);
    return next(fd, buf, n, offset);
}

int ftruncate(int fd, off_t length) {
    NEXT(ftruncate);
    count_fd("ftruncate", fd);
    return next(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    NEXT(ftruncate64);
    count_fd("ftruncate", fd);
    return next(fd, length);
}

int fsync(int fd) {
    NEXT(fsync);
    count_fd("fsync", fd);
    return next(fd);
}

int fdatasync(int fd) {
    NEXT(fdatasync);
    count_fd("fdatasync", fd);
    return next(fd);
}

int rename(const char* from, const char* to) {
    NEXT(rename);
    if (in_folder(from) || in_folder(to)) count("rename", to);
    return next(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    NEXT(renameat);
    if (in_folder(from) || in_folder(to)) count("rename", to);
    return next(fromDir, from, toDir, to);
}
