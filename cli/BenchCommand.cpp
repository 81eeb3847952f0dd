/*
 * Times how fast a movie can be stepped and rendered to images, with no pause between frames.
 * Arguments are checked first, then the movie is loaded, and the clock starts just before the
 * frame loop, so loading is not part of the result. The figures go to stdout.
 */
#include <swf/Player.h>
#include <swf/SteppedRun.h>
#include <swf/render/Renderer.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "Args.h"
#include "Commands.h"
#include "Headless.h"

#include <QThreadPool>

namespace cli {
namespace {

const char* const kHelp = R"(Usage: reeldeck-cli bench FILE [--frames N] [--width W --height H]

Plays and renders N frames (default 100) as fast as possible and prints the
time per frame and the real-time factor: frames rendered per second divided
by the movie's frame rate (above 1 keeps up with the movie), on one core.
)";

constexpr long kMaxSide = 16384;

} // namespace

int benchCommand(const std::vector<std::string>& words) {
    Args args({"frames", "width", "height"}, {"help"});
    if (!args.parse(words))
        return usageError("bench", args.error());
    if (args.flag("help")) {
        std::cout << kHelp;
        return kExitOk;
    }
    if (args.positionals().size() != 1)
        return usageError("bench", "expects exactly one FILE");
    auto frames = args.number("frames", 100, 1, 1000000);
    // The fallback 0 lies outside the accepted 1 to 16384, so a 0 further down can only mean that
    // the option was absent; a typed 0 is an error.
    auto width = args.number("width", 0, 1, kMaxSide);
    auto height = args.number("height", 0, 1, kMaxSide);
    if (!frames || !width || !height)
        return usageError("bench", args.error());
    // A single side would be paired with the stage's other side and stretch the view to a shape
    // nobody asked for.
    if (args.value("width").has_value() != args.value("height").has_value())
        return usageError("bench", "--width and --height go together");

    GuiApplication gui;
    // Qt would spread large image work over its worker threads; the measure is
    // of one core, as a movie plays on the program's one thread.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    swf::SteppedRun run;
    const swf::Player& player = run.player();
    if (!loadMovie(run.session(), args.positionals()[0], "bench"))
        return kExitRejected;
    swf::render::Renderer renderer;
    int w = *width ? static_cast<int>(*width) : stageWidth(player);
    int h = *height ? static_cast<int>(*height) : stageHeight(player);

    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    for (long i = 0; i < *frames; ++i) {
        // The first pass renders the movie as loaded, so 100 frames take 99 steps but 100 renders.
        if (i > 0)
            run.nextFrame();
        // The image is released at the end of each pass, so memory stays level on long runs and
        // the release is part of the measured time.
        QImage image = swf::render::renderFrame(renderer, player, w, h);
        (void)image;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // For example, 100 frames in 2 seconds give 20 ms per frame and 50 frames/s, a factor of 2.00
    // for a 25 fps movie.
    double msPerFrame = seconds * 1000.0 / static_cast<double>(*frames);
    // A run too short for the clock to register would otherwise divide by zero.
    double fps = seconds > 0 ? static_cast<double>(*frames) / seconds : 0;
    std::printf("frames: %ld at %d x %d\n", *frames, w, h);
    std::printf("ms per frame: %.3f\n", msPerFrame);
    if (player.frameRate() > 0)
        std::printf("real-time factor: %.2f (%.1f frames/s for a %.4g fps movie)\n", fps / player.frameRate(),
                    fps, player.frameRate());
    else
        std::printf("real-time factor: n/a (the movie's frame rate is 0)\n");
    return kExitOk;
}

} // namespace cli
