/*
 * Loads one movie without a window, records the sound of its first N frames and writes it as a WAV
 * file. Arguments are checked in full before the player is created, so a usage error costs no
 * loading. A movie that does not load and a file that cannot be written share one exit code, and
 * stderr tells them apart.
 */
#include <swf/Player.h>
#include <swf/media/Recording.h>

#include <iostream>

#include "Args.h"
#include "Commands.h"

namespace cli {
namespace {

const char* const kHelp = R"(Usage: reeldeck-cli audio FILE --frames N --out WAV

Runs the movie headless for N frames (frame 1 is the first frame shown) and
writes what the mixer would have played meanwhile: 44.1 kHz, 16-bit stereo,
each frame lasting 1 / frame rate.
)";

// An hour at 120 frames a second: a bound on the output file, not on movies.
constexpr long kMaxFrames = 432000;

} // namespace

int audioCommand(const std::vector<std::string>& words) {
    Args args({"frames", "out"}, {"help"});
    if (!args.parse(words))
        return usageError("audio", args.error());
    // Comes before the checks for required words, so --help works without a FILE.
    if (args.flag("help")) {
        std::cout << kHelp;
        return kExitOk;
    }
    if (args.positionals().size() != 1)
        return usageError("audio", "expects exactly one FILE");
    // Must come before number(), whose fallback of 1 would silently stand in for a missing
    // --frames.
    if (!args.value("frames") || !args.value("out"))
        return usageError("audio", "--frames and --out are required");
    auto frames = args.number("frames", 1, 1, kMaxFrames);
    if (!frames)
        return usageError("audio", args.error());

    swf::Player player;
    // The same rate goes to writeWav below; if the two differed, the file would play at the wrong
    // speed and pitch.
    player.setAudioRate(swf::media::kRecordingRate);
    player.setWarningHandler(
        [](const std::string& line) { std::cerr << "reeldeck-cli audio: " << line << "\n"; });
    const std::string& path = args.positionals()[0];
    auto loaded = player.loadFile(path);
    if (!loaded.ok()) {
        std::cerr << "reeldeck-cli audio: " << path << ": " << loaded.error().message << "\n";
        return kExitRejected;
    }
    auto run = swf::media::recordAudio(player, *frames);
    if (!swf::media::writeWav(*args.value("out"), run.samples, swf::media::kRecordingRate)) {
        std::cerr << "reeldeck-cli audio: cannot write " << *args.value("out") << "\n";
        return kExitRejected;
    }
    return kExitOk;
}

} // namespace cli
