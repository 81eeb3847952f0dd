/*
 * Turns a corpus folder into a test description and then plays that test headless to a verdict.
 * Reading takes test.toml apart into plain settings and touches neither the movie nor the expected
 * files' contents. Running plays test.swf frame by frame and gathers trace text, sound peaks and
 * pictures on the way. Nothing is judged until the run has finished: trace first, then sound, then
 * images, and the first mismatch ends it with its reason.
 */
#include "ConformanceTest.h"

#include <swf/SteppedRun.h>
#include <swf/render/Renderer.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Headless.h"
#include "ImageCompare.h"
#include "Toml.h"
#include "TraceCompare.h"

namespace cli {
namespace {

// Far beyond the corpus (its longest test runs a few thousand frames).
constexpr long kMaxFrames = 100000;

// An empty file gives "" with found true, so only found tells it from a file that could not be
// opened.
std::string readText(const std::filesystem::path& path, bool& found) {
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Drops a CR only where an LF follows: "a\r\nb" becomes "a\nb", while a lone CR, even at the very
// end, stays.
std::string normalizeNewlines(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

// A key that is absent counts as 0, so a table with neither key asks for an exact match.
ConformanceTest::Check checkAt(const Toml& toml, const Toml::Path& path) {
    ConformanceTest::Check check;
    auto with = [&](const char* key) {
        Toml::Path p = path;
        p.push_back(key);
        return p;
    };
    check.tolerance = static_cast<int>(toml.integer(with("tolerance")).value_or(0));
    check.maxOutliers = toml.integer(with("max_outliers")).value_or(0);
    return check;
}

Approximations readApproximations(const Toml& toml) {
    Approximations approx;
    approx.epsilon = toml.number({"approximations", "epsilon"});
    approx.maxRelative = toml.number({"approximations", "max_relative"});
    approx.bareNumbers = toml.boolean({"approximations", "bare_numbers"});
    for (const auto& pattern : toml.strings({"approximations", "number_patterns"})) {
        try {
            approx.patterns.emplace_back(pattern, std::regex::ECMAScript);
        } catch (const std::regex_error&) {
            // A pattern we cannot read loosens nothing: its lines compare exactly.
        }
    }
    return approx;
}

} // namespace

// On failure error is set and only path and folder are filled in. On success error is left
// untouched, so the caller must pass it in empty.
ConformanceTest ConformanceTest::read(const std::string& corpus, const std::string& path,
                                      std::string& error) {
    ConformanceTest test;
    test.path = path;
    test.folder = (std::filesystem::path(corpus) / path).string();
    bool found = false;
    std::string text = readText(std::filesystem::path(test.folder) / "test.toml", found);
    if (!found) {
        error = "no test.toml";
        return test;
    }
    Toml toml;
    if (!toml.parse(text)) {
        error = "test.toml: " + toml.error();
        return test;
    }
    // Tests marked as known failures still run: their expected files are the
    // reference, so they count like every other test.
    if (toml.boolean({"ignore"}))
        test.skipReason = "ignored";
    // num_frames wins over num_ticks, and with neither the test runs one frame. Clamping happens
    // on the long, before the cast to int: 0 or a negative count becomes 1.
    long frames = toml.integer({"num_frames"}).value_or(toml.integer({"num_ticks"}).value_or(1));
    test.frames = static_cast<int>(std::clamp(frames, 1L, kMaxFrames));
    test.viewportWidth =
        static_cast<int>(toml.integer({"player_options", "viewport_dimensions", "width"}).value_or(0));
    test.viewportHeight =
        static_cast<int>(toml.integer({"player_options", "viewport_dimensions", "height"}).value_or(0));

    for (const auto& name : toml.children({"image_comparisons"})) {
        Image image;
        image.name = name;
        Toml::Path base{"image_comparisons", name};
        auto trigger = toml.value({"image_comparisons", name, "trigger"});
        if (trigger && *trigger != "last_frame")
            image.trigger = static_cast<int>(
                std::clamp(toml.integer({"image_comparisons", name, "trigger"}).value_or(0), 0L, kMaxFrames));
        // The limits may stand in numbered tables under "checks" or directly in the image's own
        // table. The fallback below gives each image at least one check, so none goes uncompared.
        auto checks = toml.children({"image_comparisons", name, "checks"});
        for (const auto& index : checks)
            image.checks.push_back(checkAt(toml, {"image_comparisons", name, "checks", index}));
        if (image.checks.empty())
            image.checks.push_back(checkAt(toml, base));
        test.images.push_back(std::move(image));
    }

    test.approximations = readApproximations(toml);
    test.audioAssertions = readAudioAssertions(toml);
    // Sound assertions switch the audio on by themselves, since without a sink there would be no
    // peaks to check.
    test.audio = toml.boolean({"player_options", "with_audio"}) || !test.audioAssertions.empty();

    // output.txt is listed only if it exists; subtest outputs are listed as named and looked up
    // when compared.
    if (std::filesystem::exists(std::filesystem::path(test.folder) / "output.txt"))
        test.expectedOutputs.push_back("output.txt");
    for (const auto& id : toml.children({"subtests"})) {
        auto output = toml.value({"subtests", id, "output_path"});
        if (output)
            test.expectedOutputs.push_back(*output);
    }
    return test;
}

// Does not look at skipReason; leaving out ignored tests is up to the caller.
ConformanceResult runConformanceTest(const ConformanceTest& test) {
    namespace fs = std::filesystem;
    // The corpus's expected output was recorded on a fixed clock in a fixed
    // zone (UTC+05:45, 2001-02-03 04:05:06 local): dates repeat only there.
    constexpr double kCorpusWallClockMs = 981152406000.0;
    // POSIX counts offsets west of UTC, hence the minus sign for a zone east of it. The setting
    // holds for the whole process and stays after the test.
    setenv("TZ", "<+0545>-05:45", 1);
    tzset();
    swf::SteppedRun run(kCorpusWallClockMs);
    swf::Player& player = run.player();
    std::string traced;
    player.setTraceHandler([&](const std::string& line) {
        // A runaway movie must not fill memory; far past any expected output.
        constexpr size_t kMaxTrace = size_t{64} * 1024 * 1024;
        // The cap is tested before appending, so the text can pass it by one line.
        if (traced.size() < kMaxTrace)
            traced += line + "\n";
    });
    swf::InputScript input;
    const fs::path inputFile = fs::path(test.folder) / "input.json";
    if (fs::exists(inputFile)) {
        auto script = swf::InputScript::readFile(inputFile.string());
        if (!script.ok())
            return {Verdict::Fail, "input.json: " + script.error().message};
        input = std::move(script.value());
    }
    PeakRecorder sound;
    if (test.audio)
        run.session().setAudioSink(&sound);
    // The viewport is the view the movie's first frame already sees.
    if (test.viewportWidth > 0 && test.viewportHeight > 0)
        player.setViewSize(test.viewportWidth, test.viewportHeight);
    auto loaded = run.session().loadFile((fs::path(test.folder) / "test.swf").string());
    if (!loaded.ok())
        return {Verdict::Fail, "movie rejected: " + loaded.error().message};

    swf::render::Renderer renderer;
    // The stage size is known only once the movie is loaded. Each side falls back on its own, so a
    // viewport with just a width still takes the stage's height.
    int width = test.viewportWidth > 0 ? test.viewportWidth : stageWidth(player);
    int height = test.viewportHeight > 0 ? test.viewportHeight : stageHeight(player);
    player.setViewSize(width, height);
    // Needs the final view size and the loaded movie, which is why the input is handed to the run
    // only after this.
    mapToView(input, player, width, height);
    run.setInput(std::move(input));
    std::map<std::string, QImage> captured;
    // Draws a frame only if an image asks for it. Trigger 0 stands for the end of the run and
    // matches the single call after the loop.
    auto capture = [&](int frame) {
        for (const auto& image : test.images)
            if (image.trigger == frame && !captured.count(image.name))
                captured[image.name] = swf::render::renderFrame(renderer, player, width, height);
    };
    run.start();
    capture(1);
    for (int frame = 2; frame <= test.frames; ++frame) {
        run.nextFrame(); // mixes the sound of the frame before
        // At frame 2 this closes frame 1's peak, so the loop leaves the last frame's peak open.
        sound.endFrame();
        capture(frame);
    }
    capture(0);
    if (test.audio) {
        // The last frame's sound, as if it were shown for its interval.
        auto frames =
            static_cast<size_t>(std::llround(run.session().frameInterval() * PeakRecorder::kRate / 1000.0));
        // Two samples per stereo frame: a 40 ms interval gives 1764 frames and 3528 samples.
        std::vector<int16_t> last(frames * 2);
        player.mixAudio(last);
        sound.write(last);
        sound.endFrame();
        // sound is declared after run and so is destroyed before it; detaching leaves run no
        // pointer to it.
        run.session().setAudioSink(nullptr);
    }
    // What the last frame's interval runs (intervals set on it) is traced too.
    run.finish();

    for (const auto& file : test.expectedOutputs) {
        bool found = false;
        std::string expected = normalizeNewlines(readText(fs::path(test.folder) / file, found));
        // A listed file that is not there sets no expectation.
        if (!found || expected == traced)
            continue;
        std::string difference = firstDifference(expected, traced, test.approximations);
        // With approximations, an empty difference means the texts agree within them; without, any
        // inequality fails.
        if (!test.approximations.any() || !difference.empty())
            return {Verdict::Fail, "trace output differs (" + file + ")" + difference};
    }

    if (std::string why = checkAudio(test.audioAssertions, sound.peaks()); !why.empty())
        return {Verdict::Fail, why};

    for (const auto& image : test.images) {
        QImage expected;
        auto file = fs::path(test.folder) / (image.name + ".expected.png");
        if (!expected.load(QString::fromStdString(file.string())))
            return {Verdict::Fail, "image " + image.name + ": no expected image"};
        // Happens when the trigger lies past the run, such as trigger 12 in a test of 10 frames.
        auto it = captured.find(image.name);
        if (it == captured.end())
            return {Verdict::Fail, "image " + image.name + ": its frame was never reached"};
        // All checks must hold together. With tolerance 2 allowing 100 outliers and tolerance 30
        // allowing none, 60 pixels off by 5 pass, but one pixel off by 40 fails.
        for (const auto& check : image.checks) {
            long outliers = countOutliers(it->second, expected, check.tolerance);
            if (outliers < 0)
                return {Verdict::Fail,
                        "image " + image.name + ": size " + std::to_string(it->second.width()) + "x" +
                            std::to_string(it->second.height()) + ", expected " +
                            std::to_string(expected.width()) + "x" + std::to_string(expected.height())};
            if (outliers > check.maxOutliers)
                return {Verdict::Fail, "image " + image.name + ": " + std::to_string(outliers) +
                                           " pixels differ by more than " + std::to_string(check.tolerance) +
                                           " (at most " + std::to_string(check.maxOutliers) + " allowed)"};
        }
    }
    return {Verdict::Pass, {}};
}

} // namespace cli
