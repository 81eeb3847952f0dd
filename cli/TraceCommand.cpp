/*
 * Runs one movie without a window and streams its trace lines to stdout, keeping warnings and
 * errors on stderr so the trace output can be compared on its own. Arguments are checked first,
 * then the input script is read, and only then is the movie loaded. Bad usage returns through
 * usageError, while an unreadable script or movie returns kExitRejected.
 */
#include <swf/SteppedRun.h>

#include <iostream>

#include "Args.h"
#include "Commands.h"

namespace cli {
namespace {

const char* const kHelp = R"(Usage: reeldeck-cli trace FILE --frames N [--seed S] [--input FILE]

Runs the movie headless for N frames (frame 1 is the first frame shown; each
further frame is one frame interval of a stepped clock) and prints every
trace() line to stdout as it happens. A script stopped at a safety cap says
so on stderr.
  --seed S       seed for random numbers (default fixed, so runs repeat)
  --input FILE   scripted input (a JSON array of events, "Wait" ending each
                 frame's events; positions in pixels of the stage)
)";

constexpr long kMaxFrames = 1000000;

} // namespace

int traceCommand(const std::vector<std::string>& words) {
    Args args({"frames", "seed", "input"}, {"help"});
    if (!args.parse(words))
        return usageError("trace", args.error());
    // Tested before FILE and --frames are required, so --help works alone.
    if (args.flag("help")) {
        std::cout << kHelp;
        return kExitOk;
    }
    if (args.positionals().size() != 1)
        return usageError("trace", "expects exactly one FILE");
    if (!args.value("frames"))
        return usageError("trace", "--frames is required");
    auto frames = args.number("frames", 1, 1, kMaxFrames);
    // The upper bound is the largest uint32_t, so the cast in setRandomSeed keeps the value whole.
    auto seed = args.number("seed", 12345, 0, 4294967295L);
    if (!frames || !seed)
        return usageError("trace", args.error());

    swf::InputScript input;
    if (auto file = args.value("input")) {
        auto script = swf::InputScript::readFile(*file);
        if (!script.ok()) {
            std::cerr << "reeldeck-cli trace: " << *file << ": " << script.error().message << "\n";
            return kExitRejected;
        }
        input = std::move(script.value());
    }

    swf::SteppedRun run;
    swf::Player& player = run.player();
    // Both handlers and the seed are set before the movie loads and runs.
    player.setTraceHandler([](const std::string& line) { std::cout << line << "\n"; });
    player.setWarningHandler(
        [](const std::string& line) { std::cerr << "reeldeck-cli trace: " << line << "\n"; });
    player.setRandomSeed(static_cast<uint32_t>(*seed));
    const std::string& path = args.positionals()[0];
    auto loaded = run.session().loadFile(path);
    if (!loaded.ok()) {
        std::cerr << "reeldeck-cli trace: " << path << ": " << loaded.error().message << "\n";
        return kExitRejected;
    }
    // The script's pixels are those of a view of the stage at its own size.
    const swf::Rect stage = player.stageRect();
    // Must follow the load, since the stage rectangle comes from the movie. With xMin at -200, a
    // pointer x of 0 becomes -200.
    input.mapPointer([&](int32_t& x, int32_t& y) {
        x += stage.xMin;
        y += stage.yMin;
    });
    run.setInput(std::move(input));
    run.start();
    // start() accounts for frame 1, so the loop begins at 1: --frames 3 steps twice, --frames 1
    // never.
    for (long i = 1; i < *frames; ++i)
        run.nextFrame();
    run.finish();
    std::cout.flush();
    return kExitOk;
}

} // namespace cli
