/*
 * Runs a movie for a given number of frames and saves the stage as one PNG. The options and the
 * input script are checked before Qt starts or the movie loads. After loading, the picture size is
 * settled, the script's pointer positions are converted for that size, and the run is stepped to
 * the wanted frame and drawn. Usage errors go through usageError; an unreadable script, a rejected
 * movie or a failed write returns kExitRejected.
 */
#include <swf/SteppedRun.h>
#include <swf/render/Renderer.h>

#include <iostream>

#include "Args.h"
#include "Commands.h"
#include "Headless.h"

namespace cli {
namespace {

const char* const kHelp =
    R"(Usage: reeldeck-cli render FILE --frames N --out PNG [--width W --height H] [--input FILE]

Runs the movie for N frames (frame 1 is the first frame shown) and writes the
stage as a PNG, at the movie's size or scaled into W x H with its proportions
kept (ScaleMode 0).
  --input FILE   scripted input (a JSON array of events, "Wait" ending each
                 frame's events; positions in pixels of the picture written)
)";

constexpr long kMaxFrames = 1000000;
constexpr long kMaxSide = 16384;

} // namespace

int renderCommand(const std::vector<std::string>& words) {
    Args args({"frames", "out", "width", "height", "input"}, {"help"});
    if (!args.parse(words))
        return usageError("render", args.error());
    if (args.flag("help")) {
        std::cout << kHelp;
        return kExitOk;
    }
    if (args.positionals().size() != 1)
        return usageError("render", "expects exactly one FILE");
    if (!args.value("frames") || !args.value("out"))
        return usageError("render", "--frames and --out are required");
    auto frames = args.number("frames", 1, 1, kMaxFrames);
    // The default 0 lies outside the accepted range of 1 to kMaxSide, so further down it can only
    // mean that the option was not given.
    auto width = args.number("width", 0, 1, kMaxSide);
    auto height = args.number("height", 0, 1, kMaxSide);
    if (!frames || !width || !height)
        return usageError("render", args.error());
    if (args.value("width").has_value() != args.value("height").has_value())
        return usageError("render", "--width and --height go together");

    swf::InputScript input;
    if (auto file = args.value("input")) {
        auto script = swf::InputScript::readFile(*file);
        if (!script.ok()) {
            std::cerr << "reeldeck-cli render: " << *file << ": " << script.error().message << "\n";
            return kExitRejected;
        }
        input = std::move(script.value());
    }

    // Declared before the run and the renderer, so it is destroyed after them and Qt outlives what
    // uses it.
    GuiApplication gui;
    swf::SteppedRun run;
    swf::Player& player = run.player();
    // A requested size is set before loading, so it is already in place while the movie loads. The
    // stage's own size can only be set afterwards, once the header has been read.
    if (*width && *height)
        player.setViewSize(static_cast<int>(*width), static_cast<int>(*height));
    if (!loadMovie(run.session(), args.positionals()[0], "render"))
        return kExitRejected;
    int w = *width ? static_cast<int>(*width) : stageWidth(player);
    int h = *height ? static_cast<int>(*height) : stageHeight(player);
    player.setViewSize(w, h);
    // The conversion needs the loaded stage and the final size, and must happen before the script
    // is moved into the run.
    mapToView(input, player, w, h);
    run.setInput(std::move(input));
    run.start();
    // start() accounts for frame 1, so --frames 3 steps twice and --frames 1 not at all.
    for (long i = 1; i < *frames; ++i)
        run.nextFrame();
    swf::render::Renderer renderer;
    QImage image = swf::render::renderFrame(renderer, player, w, h);
    const std::string out = *args.value("out");
    if (!image.save(QString::fromStdString(out), "PNG")) {
        std::cerr << "reeldeck-cli render: cannot write " << out << "\n";
        return kExitRejected;
    }
    return kExitOk;
}

} // namespace cli
