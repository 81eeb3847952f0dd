#pragma once

#include <string>
#include <vector>

namespace cli {

// How a child process ended, and what it wrote to its standard output.
struct ChildResult {
    bool started = false;  // false: the program could not be run at all
    bool timedOut = false; // killed at the time limit
    int exitCode = -1;     // when it exited by itself
    int signal = 0;        // when a signal ended it (a crash, for instance)
    std::string out;
};

// Runs program with args, its stdout collected and its stderr discarded, and
// kills it once timeoutSeconds have passed. Safe to call from several threads.
ChildResult runChild(const std::string& program, const std::vector<std::string>& args, double timeoutSeconds);

// The path of the running executable, for running a part of its work isolated.
std::string currentProgram();

} // namespace cli
