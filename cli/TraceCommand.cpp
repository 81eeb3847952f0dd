#include <swf/Player.h>

#include <iostream>

#include "Args.h"
#include "Commands.h"

namespace cli {
namespace {

const char* const kHelp = R"(Usage: reeldeck-cli trace FILE --frames N [--seed S]

Runs the movie headless for N frames (frame 1 is the first frame shown; each
further frame is one tick of the player clock) and prints every trace() line
to stdout as it happens. A script stopped at a safety cap says so on stderr.
  --seed S   seed for random numbers (default fixed, so runs repeat)
)";

constexpr long kMaxFrames = 1000000;

} // namespace

int traceCommand(const std::vector<std::string>& words) {
    Args args({"frames", "seed"}, {"help"});
    if (!args.parse(words))
        return usageError("trace", args.error());
    if (args.flag("help")) {
        std::cout << kHelp;
        return kExitOk;
    }
    if (args.positionals().size() != 1)
        return usageError("trace", "expects exactly one FILE");
    if (!args.value("frames"))
        return usageError("trace", "--frames is required");
    auto frames = args.number("frames", 1, 1, kMaxFrames);
    auto seed = args.number("seed", 12345, 0, 4294967295L);
    if (!frames || !seed)
        return usageError("trace", args.error());

    swf::Player player;
    player.setTraceHandler([](const std::string& line) { std::cout << line << "\n"; });
    player.setWarningHandler(
        [](const std::string& line) { std::cerr << "reeldeck-cli trace: " << line << "\n"; });
    player.setRandomSeed(static_cast<uint32_t>(*seed));
    const std::string& path = args.positionals()[0];
    auto loaded = player.loadFile(path);
    if (!loaded.ok()) {
        std::cerr << "reeldeck-cli trace: " << path << ": " << loaded.error().message << "\n";
        return kExitRejected;
    }
    for (long i = 1; i < *frames; ++i)
        player.tick();
    std::cout.flush();
    return kExitOk;
}

} // namespace cli
