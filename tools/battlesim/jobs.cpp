/*
 * Plays runs in forked child processes, a limited number at a time, and collects their results
 * through pipes. RunJobs starts workers with Spawn, polls their pipes and gathers the output; at
 * end of file Finish reaps the child and parses its line. Results are stored by run index, so
 * their order does not depend on which child ends first, while spec.finished is called as they
 * end.
 */
#include "tools/battlesim/jobs.h"

#include <cerrno>
#include <cstdio>
#include <map>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace battlesim {
namespace {

// The parent's record of a worker. It holds the read end of the pipe until Finish closes it.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    int index = 0;
    std::string output;
};

// A pipe may take only part of the text, so writing goes on from where it stopped.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool Spawn(int index, const JobSpec& spec, Child& child) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    // fork copies unwritten buffers, and a child that flushes would print the parent's text again.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        RunResult result = spec.play(index);
        WriteAll(fds[1], SerializeResult(result) + "\n");
        ::close(fds[1]);
        ::_exit(0);   // no static destructors: the parent's state is not the child's to tear down
    }
    ::close(fds[1]);
    // The parent's write end is closed by now, so the child's exit brings end of file even after a
    // crash.
    child = Child{pid, fds[0], index, {}};
    return true;
}

RunResult Finish(Child& child, const JobSpec& spec) {
    ::close(child.fd);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {}
    RunResult result;
    // Without a newline find returns npos, and the whole output is taken.
    std::string line = child.output.substr(0, child.output.find('\n'));
    if (!DeserializeResult(line, result)) {
        result = spec.failed(child.index);
        result.outcome = Outcome::Error;
        std::fprintf(stderr, "battlesim: run %d ended without a result (%s %d)\n", child.index,
                     WIFSIGNALED(status) ? "signal" : "exit code",
                     WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    }
    return result;
}

}  // namespace

std::vector<RunResult> RunJobs(int count, int jobs, const JobSpec& spec) {
    std::vector<RunResult> results(static_cast<std::size_t>(std::max(0, count)));
    if (jobs < 1) jobs = 1;
    std::vector<Child> running;
    int next = 0;
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < jobs) {
            Child child;
            if (!Spawn(next, spec, child)) {
                if (!running.empty()) break;   // wait for a slot, then try again
                std::fprintf(stderr, "battlesim: cannot start a worker process for run %d\n", next);
                RunResult failed = spec.failed(next);
                failed.outcome = Outcome::Error;
                results[static_cast<std::size_t>(next)] = failed;
                if (spec.finished) spec.finished(failed);
                ++next;
                continue;
            }
            running.push_back(std::move(child));
            ++next;
        }
        // Polling no descriptors without a timeout would never return.
        if (running.empty()) continue;
        std::vector<pollfd> polls;
        for (const Child& c : running) polls.push_back({c.fd, POLLIN, 0});
        // After an interruption revents are still 0, so the loop below skips every child.
        if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
        // Backwards, because erasing shifts only entries already handled; polls[i] keeps matching
        // running[i].
        for (std::size_t i = running.size(); i-- > 0;) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[1024];
            ssize_t n = ::read(running[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                running[i].output.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            RunResult result = Finish(running[i], spec);
            results[static_cast<std::size_t>(running[i].index)] = result;
            if (spec.finished) spec.finished(result);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return results;
}

}  // namespace battlesim
