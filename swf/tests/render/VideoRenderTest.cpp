// Embedded video drawn by the renderer: a placed stream covers its declared
// size under its matrix and shows the frame its ratio names.
#include <gtest/gtest.h>

#include <swf/Player.h>
#include <swf/render/Renderer.h>

#include <filesystem>

#include "../media/NetStreamScript.h"
#include "../media/VideoEncoder.h"
#include "RenderFixture.h"

namespace swf::render::test {
namespace {

using swf::testing::VideoCodecUnderTest;

// Picture n of a stream is kColors[n - 1]. Any two of these colours differ by at least 170 in two
// channels, far more than the tolerance of 12 that lossy H.263 pictures need, so a wrong frame
// cannot pass for the right one.
const std::vector<Rgba> kColors = {{220, 30, 30, 255}, {30, 200, 30, 255}, {30, 30, 220, 255}};

// The stage is 200 x 150 px drawn 1:1.
QImage frameImage(Renderer& renderer, const Player& player) {
    return renderFrame(renderer, player, 200, 150);
}

TEST(VideoRender, CoversItsDeclaredSizeUnderItsMatrix) {
    auto packets = testing::encodeSolidFrames(VideoCodecUnderTest::SorensonH263, kColors, 32, 32, 10);
    if (packets.empty())
        GTEST_SKIP() << "no H.263 encoder";
    // 32 x 32 pictures declared 80 x 40, moved to (20, 30) px and scaled 1.5 wide:
    // they cover x 20..140, y 30..70.
    Matrix at{1.5, 0, 0, 1, 20 * 20, 30 * 20};
    Player player;
    ASSERT_TRUE(player.load(testing::videoMovie(2, packets, 80, 40, at)));
    Renderer renderer;
    QImage image = frameImage(renderer, player);
    const QColor red(220, 30, 30);
    // The first two probes lie 5 px inside opposite corners of the covered area. They also show
    // that the pictures are stretched to the declared size: unstretched, 32 px scaled by 1.5 would
    // end at x = 68, and x = 135 would be white.
    EXPECT_TRUE(pixelNear(image, 25, 35, red, 12));
    EXPECT_TRUE(pixelNear(image, 135, 65, red, 12));
    EXPECT_TRUE(pixelNear(image, 80, 50, red, 12));
    // Each of these points is 5 px beyond an edge: right of 140, below 70 and left of 20. Nothing
    // is drawn there, so the white must be exact.
    EXPECT_TRUE(pixelNear(image, 145, 50, Qt::white, 0));
    EXPECT_TRUE(pixelNear(image, 80, 75, Qt::white, 0));
    EXPECT_TRUE(pixelNear(image, 15, 50, Qt::white, 0));
}

TEST(VideoRender, FollowsTheTimelineAndSeeksBack) {
    for (auto codec : {VideoCodecUnderTest::SorensonH263, VideoCodecUnderTest::ScreenVideo}) {
        auto packets = testing::encodeSolidFrames(codec, kColors, 32, 32, 10);
        if (packets.empty())
            continue;
        // The codec number declared in the movie has to match the encoder that made the packets: 3
        // for screen video, 2 for Sorenson H.263.
        const uint8_t number = codec == VideoCodecUnderTest::ScreenVideo ? 3 : 2;
        Player player;
        ASSERT_TRUE(player.load(testing::videoMovie(number, packets, 200, 150, Matrix{})));
        Renderer renderer;
        // The order plays forward, goes back to the first frame and then jumps over the second.
        // One player and one renderer serve all five steps, so a picture left over from an earlier
        // step would show as the wrong colour.
        for (int frame : {1, 2, 3, 1, 3}) {
            player.gotoFrame(frame);
            const Rgba c = kColors[size_t(frame - 1)];
            EXPECT_TRUE(pixelNear(frameImage(renderer, player), 100, 75, QColor(c.r, c.g, c.b), 12))
                << "codec " << int(number) << " frame " << frame;
        }
    }
}

TEST(VideoRender, ScreenVideoIsExactAndAnUnknownCodecDrawsNothing) {
    auto packets =
        testing::encodeSolidFrames(VideoCodecUnderTest::ScreenVideo, {{200, 100, 50, 255}}, 16, 16, 1);
    if (packets.empty())
        GTEST_SKIP() << "no screen video encoder";
    Player player;
    ASSERT_TRUE(player.load(testing::videoMovie(3, packets, 200, 150, Matrix{})));
    Renderer renderer;
    // Screen video compresses without loss, so a tolerance of 1 is enough here where H.263 needs
    // 12.
    EXPECT_TRUE(pixelNear(frameImage(renderer, player), 100, 75, QColor(200, 100, 50), 1));

    // A codec the player does not know draws nothing (and does not fail).
    Player unknown;
    // The packets are the same as above and only the declared codec number differs. Loading must
    // still succeed, and the stage stays white.
    ASSERT_TRUE(unknown.load(testing::videoMovie(12, packets, 200, 150, Matrix{})));
    EXPECT_TRUE(pixelNear(frameImage(renderer, unknown), 100, 75, Qt::white, 0));
}

TEST(VideoRender, ShowsTheStreamAScriptAttachedUntilCleared) {
    using namespace swf::testing;
    auto flv = solidColourFlv(kColors);
    if (flv.empty())
        GTEST_SKIP() << "no H.263 encoder";
    const auto folder = std::filesystem::temp_directory_path() / "reeldeck-video-render-stream";
    std::filesystem::create_directories(folder);
    // The script plays the stream by its bare name, so the file goes into the same folder that the
    // movie is written to.
    writeFile(folder / "colours.flv", flv);
    StreamScript first;
    // The order matters: the connection is made before the stream is built on it, and the stream
    // is attached to the video before it plays.
    first.assignNew("nc", "NetConnection", {}).call("nc", "connect", {nullptr});
    first.assignNew("ns", "NetStream", {Var{"nc"}}).call("v", "attachVideo", {Var{"ns"}});
    first.call("ns", "play", {std::string("colours.flv")});
    StreamScript clearing;
    // Pausing comes before clearing, so that the stream brings no further picture to fill the
    // video again.
    clearing.call("ns", "pause", {1.0}).call("v", "clear");
    Player player;
    // The scripts belong to successive frames. The empty one in the middle leaves the stream
    // running for a step, so its second picture can be seen before the third script clears the
    // video.
    ASSERT_TRUE(player.loadFile(writeStreamMovie(folder, {first, {}, clearing}).string()));
    Renderer renderer;
    // The video is declared 64 x 48 at the stage's corner; its pictures are 32 x 32.
    struct Step {
        QColor inside;
        const char* what;
    };
    const Step steps[] = {{QColor(220, 30, 30), "the first picture, once the file is read"},
                          {QColor(30, 200, 30), "the next picture a clock step later"},
                          {Qt::white, "cleared while paused"}};
    // Each step draws before it ticks, so the first image shows the state right after loading and
    // each tick prepares the next step.
    for (const Step& s : steps) {
        QImage image = frameImage(renderer, player);
        // The point (60, 44) is inside the declared 64 x 48 but outside an unscaled 32 x 32
        // picture, so it has colour only when the picture is stretched. The point (70, 44) is
        // beyond the declared width.
        EXPECT_TRUE(pixelNear(image, 60, 44, s.inside, 12)) << s.what;
        EXPECT_TRUE(pixelNear(image, 70, 44, Qt::white, 0)) << s.what;
        player.tick();
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace swf::render::test
