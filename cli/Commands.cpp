/*
 * Prints a usage mistake to stderr and returns the matching exit code, so a command can return the
 * call itself.
 */
#include "Commands.h"

#include <iostream>

namespace cli {

int usageError(const std::string& command, const std::string& message) {
    std::cerr << "reeldeck-cli " << command << ": " << message << "\n"
              << "Try \"reeldeck-cli " << command << " --help\".\n";
    return kExitUsage;
}

} // namespace cli
