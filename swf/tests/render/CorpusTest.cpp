/*
 * Checks whole-movie rendering against reference images kept in an external corpus folder named by
 * an environment variable. For each test folder the settings are read from its toml, the movie is
 * loaded and ticked to the wanted frame, and the drawn image is compared pixel by pixel with the
 * expected PNG. A parameterised test holds a fixed list of folders to a pass, while a disabled
 * survey walks a larger tree and only prints results. Both go through the same comparison and skip
 * when the corpus is not configured.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <QImage>
#include <gtest/gtest.h>

#include <swf/Player.h>
#include <swf/render/Renderer.h>

namespace swf::render::test {
namespace {

namespace fs = std::filesystem;

// What a corpus test.toml says about its single image: frames to run and the
// comparison's tolerance.
struct ImageTest {
    int frames = 1;
    int tolerance = 0;
    int maxOutliers = 0;
    // Counts the image comparison sections; runImageTest accepts exactly one, so 0 from a missing
    // or unreadable toml is turned away as well.
    int images = 0;
    bool viewport = false;
};

// A line scan, not a TOML parser: keys count whichever section they stand in, and a later match
// overwrites an earlier one.
ImageTest readToml(const fs::path& file) {
    ImageTest t;
    std::ifstream in(file);
    std::string line;
    std::smatch m;
    // Only the leading digits are captured, so "tolerance = 12 # note" gives 12. num_frames and
    // num_ticks both end up in frames.
    static const std::regex number(R"(^\s*(num_frames|num_ticks|tolerance|max_outliers)\s*=\s*(\d+))");
    while (std::getline(in, line)) {
        // Only a header starting in the first column counts, and its nested .checks tables must
        // not, or one image would look like several.
        if (line.rfind("[image_comparisons", 0) == 0 && line.find(".checks") == std::string::npos)
            ++t.images;
        if (line.find("viewport_dimensions") != std::string::npos)
            t.viewport = true;
        if (std::regex_search(line, m, number)) {
            int v = std::stoi(m[2]);
            if (m[1] == "tolerance")
                t.tolerance = v;
            else if (m[1] == "max_outliers")
                t.maxOutliers = v;
            else
                t.frames = v;
        }
    }
    return t;
}

// Three results come out of two fields: ran false means not compared, ran true with an empty why
// is a pass, and ran true with a why is a failure.
struct Outcome {
    bool ran = false;
    std::string why;
    int outliers = 0;
};

Outcome runImageTest(Renderer& renderer, const fs::path& dir) {
    Outcome o;
    ImageTest t = readToml(dir / "test.toml");
    QImage expected(QString::fromStdString((dir / "output.expected.png").string()));
    // Tested before the movie is loaded, so unsuitable folders cost little.
    if (t.images != 1 || expected.isNull() || t.viewport) {
        o.why = "not a single-image test";
        return o;
    }
    Player player;
    auto loaded = player.loadFile((dir / "test.swf").string());
    if (!loaded) {
        o.why = loaded.error().message;
        return o;
    }
    // Starts at 1 because loading stands for the first frame: frames = 3 ticks twice, frames = 1
    // not at all.
    for (int i = 1; i < t.frames; ++i)
        player.tick();
    // The survey passes one renderer through many movies, so nothing kept from the previous one
    // may carry over.
    renderer.clearCaches();
    Rect stage = player.stageRect();
    // Stage sizes are in twips, 20 to a pixel.
    int w = stage.width() / 20;
    int h = stage.height() / 20;
    QImage got = renderFrame(renderer, player, w, h).convertToFormat(QImage::Format_ARGB32);
    // Both images need the same 32-bit layout, since the loop below reads their scan lines as
    // QRgb.
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    if (const char* dump = std::getenv("REELDECK_RENDER_DUMP"))
        got.save(QString::fromUtf8(dump) + "/" + QString::fromStdString(dir.filename().string()) + ".png");
    o.ran = true;
    // Must come before the loop, which uses one w and h to index both images.
    if (got.size() != expected.size()) {
        o.why = "size differs";
        o.outliers = w * h;
        return o;
    }
    for (int y = 0; y < h; ++y) {
        auto* a = reinterpret_cast<const QRgb*>(got.constScanLine(y));
        auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // A pixel is judged by its worst channel and counts once: with tolerance 2,
            // differences of 1, 3, 0 and 0 give d = 3 and one outlier.
            int d = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                              std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
            o.outliers += d > t.tolerance;
        }
    }
    if (o.outliers > t.maxOutliers)
        o.why = std::to_string(o.outliers) + " pixels over tolerance " + std::to_string(t.tolerance) +
                " (allowed " + std::to_string(t.maxOutliers) + ")";
    return o;
}

// Chosen from a survey run; each must keep passing.
#define CORPUS_PASSING_TESTS                                                                                 \
    "*/invalidClipDepth", "visual/bmd_draw_with_msaa_issue_10579", "visual/cache_as_bitmap/morph",           \
        "visual/cache_as_bitmap/shape_changed", "visual/cache_as_bitmap/nested_color_transform",             \
        "visual/cache_as_bitmap/nested_matrix", "visual/edittext/edittext_bounds_vs_position",               \
        "visual/filters/color_matrix", "visual/simple_shapes/gradients/focal_radial",                        \
        "visual/gradient_issue_9892", "visual/gradient_nonsequential_ratios",                                \
        "visual/gradient_radial_same_ratios", "visual/gradient_same_ratios", "visual/opaque_background",     \
        "visual/cache_as_bitmap/color_transform", "visual/cache_as_bitmap/drawing_api",                      \
        "avm1/movieclip_setmask", "visual/cache_as_bitmap/nested_rotation",                                  \
        "avm1/bitmap_data_pixeldissolve_image"

const char* corpus() {
    return std::getenv("REELDECK_CORPUS");
}

// A test folder by its path in the corpus; "*/name" stands for the folder of
// that name in whichever category holds it.
fs::path corpusTest(const std::string& param) {
    // The corpus variable must be set here, as a path cannot be built from null; the calling test
    // checks that first.
    const fs::path root(corpus());
    if (param.rfind("*/", 0) != 0)
        return root / param;
    const std::string name = param.substr(2);
    for (const auto& category : fs::directory_iterator(root)) {
        if (category.is_directory() && fs::exists(category.path() / name / "test.swf"))
            return category.path() / name;
    }
    // With no match the path does not exist, so the test fails as not run instead of being
    // skipped.
    return root / name;
}

// Visual tests of the corpus that this renderer draws within their tolerance.
class CorpusVisual : public ::testing::TestWithParam<const char*> {};

TEST_P(CorpusVisual, MatchesExpectedImage) {
    if (!corpus() || !fs::exists(fs::path(corpus()) / "visual"))
        GTEST_SKIP() << "no corpus";
    Renderer renderer;
    Outcome o = runImageTest(renderer, corpusTest(GetParam()));
    ASSERT_TRUE(o.ran) << o.why;
    EXPECT_TRUE(o.why.empty()) << o.why;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusVisual, ::testing::Values(CORPUS_PASSING_TESTS), [](const auto& info) {
    std::string name = info.param;
    // Test names may hold only letters, digits and underscores: "avm1/movieclip_setmask" becomes
    // "avm1_movieclip_setmask".
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// Runs every single-image visual test and prints the outcome of each; for
// measuring, not a gate. Run with --gtest_also_run_disabled_tests.
TEST(CorpusSurvey, DISABLED_AllVisualTests) {
    if (!corpus())
        GTEST_SKIP() << "no corpus";
    Renderer renderer;
    int passed = 0, failed = 0, skipped = 0;
    std::vector<fs::path> dirs;
    // REELDECK_SURVEY_ROOT picks another folder of the corpus ("." for all).
    const char* root = std::getenv("REELDECK_SURVEY_ROOT");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(corpus()) / (root ? root : "visual")))
        if (entry.path().filename() == "test.toml")
            dirs.push_back(entry.path().parent_path());
    // Directory iteration has no fixed order; sorting makes the output of two surveys comparable.
    std::sort(dirs.begin(), dirs.end());
    // REELDECK_SURVEY_FILTER narrows the survey to paths containing it.
    const char* filter = std::getenv("REELDECK_SURVEY_FILTER");
    for (const auto& dir : dirs) {
        if (filter && dir.string().find(filter) == std::string::npos)
            continue;
        Outcome o = runImageTest(renderer, dir);
        std::string rel = fs::relative(dir, corpus()).string();
        if (!o.ran) {
            ++skipped;
            std::printf("SKIP %s: %s\n", rel.c_str(), o.why.c_str());
        } else if (o.why.empty()) {
            ++passed;
            std::printf("PASS %s (%d outliers)\n", rel.c_str(), o.outliers);
        } else {
            ++failed;
            std::printf("FAIL %s: %s\n", rel.c_str(), o.why.c_str());
        }
    }
    std::printf("%d passed, %d failed, %d skipped\n", passed, failed, skipped);
}

} // namespace
} // namespace swf::render::test
