/*
 * Renders a two-frame movie to PNG and reads the picture back to check its size and colour. Since
 * the frames differ in background alone, the colour tells which frame was written. A second test
 * covers the exit codes.
 */
#include <gtest/gtest.h>
#include <swf/testing/SwfWriter.h>

#include <QImage>

#include "CommandTestSupport.h"
#include "Commands.h"

namespace {

using cli::tests::capture;
using cli::tests::TempFile;
using swf::testing::SwfWriter;

// Frame 1 is green, frame 2 blue: --frames picks which one is written.
std::vector<uint8_t> twoColourMovie() {
    // 1200 x 600 twips are 60 x 30 pixels, the size expected when no width and height are given.
    SwfWriter w(10, {0, 1200, 0, 600}, 24);
    w.setBackgroundColor({0, 255, 0});
    w.showFrame();
    // Set between the two showFrame() calls, this colour applies from frame 2 on.
    w.setBackgroundColor({0, 0, 255});
    w.showFrame();
    return w.build();
}

TEST(RenderCommand, WritesTheFrameAskedForAtTheSizeAskedFor) {
    TempFile movie("render.swf", twoColourMovie());
    TempFile png("render.png", {});
    struct Case {
        std::vector<std::string> extra;
        QSize size;
        QRgb centre;
    };
    // The last case asks for 20 x 40, a shape unlike the stage's 2 to 1, and must get exactly that
    // size.
    const Case cases[] = {{{"--frames", "1"}, {60, 30}, qRgb(0, 255, 0)},
                          {{"--frames", "2"}, {60, 30}, qRgb(0, 0, 255)},
                          {{"--frames", "2", "--width", "20", "--height", "40"}, {20, 40}, qRgb(0, 0, 255)}};
    for (const auto& c : cases) {
        std::vector<std::string> words{movie.path(), "--out", png.path()};
        words.insert(words.end(), c.extra.begin(), c.extra.end());
        auto r = capture([&] { return cli::renderCommand(words); });
        // Stops here on failure, as there would be no picture to read.
        ASSERT_EQ(r.code, cli::kExitOk) << r.err;
        QImage image(QString::fromStdString(png.path()));
        EXPECT_EQ(image.size(), c.size);
        // The OR forces the alpha byte to 255, as in qRgb(), so only the colour is compared. The
        // centre is sampled so that the result doesn't hang on what the edges hold.
        EXPECT_EQ(image.pixel(c.size.width() / 2, c.size.height() / 2) | 0xff000000u, c.centre);
    }
}

TEST(RenderCommand, ExitCodes) {
    TempFile movie("render_codes.swf", twoColourMovie());
    TempFile garbage("render_garbage.swf", {1, 2, 3});
    struct Case {
        std::vector<std::string> words;
        int code;
    };
    // Width and height must come together. None of these cases gets as far as writing x.png.
    const Case cases[] = {
        {{movie.path(), "--frames", "1"}, cli::kExitUsage},                                   // no --out
        {{movie.path(), "--frames", "0", "--out", "x.png"}, cli::kExitUsage},                 // frames from 1
        {{movie.path(), "--frames", "1", "--out", "x.png", "--width", "5"}, cli::kExitUsage}, // width alone
        {{garbage.path(), "--frames", "1", "--out", "x.png"}, cli::kExitRejected},
        {{"--help"}, cli::kExitOk},
    };
    for (const auto& c : cases)
        EXPECT_EQ(capture([&] { return cli::renderCommand(c.words); }).code, c.code) << c.words[0];
}

} // namespace
