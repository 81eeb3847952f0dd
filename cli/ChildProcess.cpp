/*
 * Starts a program, collects its stdout through a pipe and waits for it to end, with one deadline
 * over both phases. The read loop ends at end of output, on an error or at the deadline; the wait
 * loop then reaps the child or kills it. Whatever was read before a timeout stays in the result.
 */
#include "ChildProcess.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace cli {
namespace {

// A runaway child must not fill the parent's memory with its output.
constexpr size_t kMaxOutput = size_t{64} * 1024 * 1024;

using Clock = std::chrono::steady_clock;

// A wait is at most 1000 ms, which keeps a long limit within int: 2500 ms left gives 1000, and a
// passed deadline gives 0.
int millisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(std::min<long long>(left, 1000));
}

} // namespace

ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     double timeoutSeconds) {
    ChildResult result;
    int pipeFds[2];
    // Close-on-exec keeps these ends out of children that other threads start meanwhile; a stray
    // copy of the write end would delay end of output. The child's stdout, made by dup2, does not
    // carry the flag.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The pointers borrow from program and args, which outlive the spawn call, and the list must
    // end with a null.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent's write end has to be closed too, or read would never report the end of output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return result;
    }
    result.started = true;

    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(timeoutSeconds));
    bool open = true;
    char buffer[4096];
    while (open && Clock::now() < deadline) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        int ready = ::poll(&fd, 1, millisecondsLeft(deadline));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
            // Output past the limit is still read but dropped, because a child facing a full pipe
            // would block until the deadline.
            if (result.out.size() < kMaxOutput)
                result.out.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            open = false;
        }
    }
    ::close(pipeFds[0]);

    // The output is closed; the child may still be on its way out.
    int status = 0;
    // WNOHANG keeps the deadline in force for a child that closes its stdout and runs on.
    for (;;) {
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return result;
        // Tested after waitpid, so a child that has already ended keeps its real status. The
        // blocking waitpid after the kill leaves no zombie behind.
        if (Clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            result.timedOut = true;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

std::string currentProgram() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

} // namespace cli
