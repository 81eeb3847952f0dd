/*
 * Hands the first command-line word to a chain of comparisons and returns the chosen command
 * function's result as the process exit code. The words after the command are passed on unparsed,
 * so options are read by the command itself. A missing or unknown command ends with the usage text
 * on stderr and the usage exit code.
 */
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "Commands.h"

namespace {

const char* const kUsage = R"(Usage: reeldeck-cli COMMAND [ARGS]

Commands:
  info FILE [--json]                                   header, background and tag counts
  render FILE --frames N --out PNG [--width W --height H]
                                                       run N frames and write the stage
  trace FILE --frames N [--seed S]                     run N frames and print trace() lines
  extract EXE [--out SWF]                              cut the movie out of a movie executable
  audio FILE --frames N --out WAV                      run N frames and write the sound (44.1 kHz stereo)
  bench FILE [--frames N] [--width W --height H]       time rendering
  conformance DIR [--filter SUBSTR] [--jobs N]         run a corpus folder

Run "reeldeck-cli COMMAND --help" for a command's options.
Exit codes: 0 success, 1 usage error, 2 file rejected.
)";

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << kUsage;
        return cli::kExitUsage;
    }
    std::string command = argv[1];
    // With "reeldeck-cli info" argc is 2, so the range runs from argv + 2 to argv + 2 and the
    // command gets an empty list.
    std::vector<std::string> words(argv + 2, argv + argc);
    // Help that was asked for goes to stdout with success; the same text after a mistake goes to
    // stderr.
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return cli::kExitOk;
    }
    if (command == "info")
        return cli::infoCommand(words);
    if (command == "render")
        return cli::renderCommand(words);
    if (command == "trace")
        return cli::traceCommand(words);
    if (command == "extract")
        return cli::extractCommand(words);
    if (command == "audio")
        return cli::audioCommand(words);
    if (command == "bench")
        return cli::benchCommand(words);
    if (command == "conformance")
        return cli::conformanceCommand(words);
    std::cerr << "reeldeck-cli: unknown command \"" << command << "\"\n" << kUsage;
    return cli::kExitUsage;
}
