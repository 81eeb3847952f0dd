#pragma once

#include <string>
#include <vector>

namespace cli {

// Exit codes of every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitRejected = 2;

// Each takes the words after its name and returns the exit code.
int infoCommand(const std::vector<std::string>& words);
int renderCommand(const std::vector<std::string>& words);
int benchCommand(const std::vector<std::string>& words);
int conformanceCommand(const std::vector<std::string>& words);
int traceCommand(const std::vector<std::string>& words);
int extractCommand(const std::vector<std::string>& words);
int audioCommand(const std::vector<std::string>& words);

// Prints "reeldeck-cli <command>: <message>" and the usage hint to stderr.
int usageError(const std::string& command, const std::string& message);

} // namespace cli
