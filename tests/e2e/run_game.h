#pragma once
// Runs an executable of the game with exact arguments (any bytes, no shell) and both output streams on
// pipes.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace brindle::testing {

struct Outcome {
    int exitCode = -1;  // -1 when killed by a signal (or by the deadline)
    bool timedOut = false;
    std::string out;
    std::string err;
};

inline std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A resource limit for the game's process alone: RLIMIT_FSIZE stands in for a full disk (no write can
// make a file grow), RLIMIT_NOFILE for a process out of file descriptors.
struct ProcessLimit {
    int resource;
    rlim_t value;
};

// Runs the game with both output streams on pipes, under `limit` if given, without touching what the
// test reads. A game still running after `deadlineSeconds` is killed: a hang fails its test at once.
inline Outcome RunGame(const std::vector<std::string>& args, std::optional<ProcessLimit> limit = std::nullopt,
                       const char* binary = BRINDLE_GAME_BIN, int deadlineSeconds = 300) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // Nothing of the test's own reaches the game: it starts with its three streams only.
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
        if (limit) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit value{limit->value, limit->value};
            ::setrlimit(limit->resource, &value);
        }
        std::vector<char*> argv{const_cast<char*>(binary)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(binary, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    Outcome outcome;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&outcome.out, &outcome.err};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
    for (int open = 2; open > 0;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            outcome.timedOut = true;
            ::kill(child, SIGKILL);
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char chunk[4096];
            const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                into[i]->append(chunk, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& fd : fds)
        if (fd.fd >= 0) ::close(fd.fd);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace brindle::testing
