#include <gtest/gtest.h>

#include <cstdlib>

#include <swf/media/VideoPlayback.h>

#include "VideoEncoder.h"

namespace swf::media {
namespace {

using testing::VideoCodecUnderTest;

// The colour at the picture's centre, unpremultiplied (the frames are opaque).
Rgba centre(const VideoImage& image) {
    uint32_t p = image.pixels[size_t(image.height / 2) * size_t(image.width) + size_t(image.width / 2)];
    return Rgba{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
}

bool near(Rgba a, Rgba b, int tolerance = 10) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && a.a == b.a;
}

const std::vector<Rgba> kColors = {{200, 30, 30, 255},   {30, 200, 30, 255},  {30, 30, 200, 255},
                                   {220, 220, 40, 255},  {40, 200, 200, 255}, {128, 128, 128, 255},
                                   {240, 240, 240, 255}, {20, 20, 20, 255}};

VideoPlayback::Frames framesOf(const std::vector<std::vector<uint8_t>>& packets) {
    VideoPlayback::Frames frames;
    for (size_t i = 0; i < packets.size(); ++i)
        frames.emplace(static_cast<uint16_t>(i), packets[i]);
    return frames;
}

TEST(VideoStreamDef, ReadsSizeFlagsAndCodec) {
    // id 7, 30 frames, 320 x 240, deblocking 1 (off) and smoothing, VP6.
    const std::vector<uint8_t> body = {7, 0, 30, 0, 0x40, 0x01, 0xF0, 0x00, 0x03, 4};
    auto def = VideoStreamDef::parse(body);
    ASSERT_TRUE(def);
    EXPECT_EQ(def->id, 7);
    EXPECT_EQ(def->frameCount, 30);
    EXPECT_EQ(def->width, 320);
    EXPECT_EQ(def->height, 240);
    EXPECT_EQ(def->deblocking, 1);
    EXPECT_TRUE(def->smoothing);
    EXPECT_EQ(def->codec, 4);
    EXPECT_FALSE(VideoStreamDef::parse(std::span(body).first(9)));
}

TEST(VideoKeyFrames, HeaderBitsOfEachCodec) {
    struct Case {
        uint8_t codec;
        std::vector<uint8_t> packet;
        bool key;
    };
    const Case cases[] = {
        {4, {0x64, 0x30, 0x01, 0x47}, true},  // VP6: first bit 0
        {4, {0xE4, 0x30}, false},             // VP6: first bit 1
        {5, {0, 0, 9, 0x64, 0x30}, true},     // VP6 with alpha: after the 24-bit offset
        {5, {0x80, 0, 9, 0xE4, 0x30}, false}, // the offset's bits do not count
        {4, {}, false},
        {5, {0, 0, 9}, false},
        {2, {0, 0, 0x84}, false},             // cut short before the picture type
        {3, {0x10, 0x10, 0x10, 0x10}, false}, // blocks promised, none there
        {9, {0, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isKeyFrame(c.codec, c.packet), c.key) << int(c.codec) << " " << c.packet.size();
}

TEST(VideoKeyFrames, EncodedStreamsMarkTheirKeyFrames) {
    for (auto codec : {VideoCodecUnderTest::SorensonH263, VideoCodecUnderTest::ScreenVideo,
                       VideoCodecUnderTest::ScreenVideo2}) {
        // Screen video sends only the blocks that changed: a still picture
        // makes empty inter frames between the key frames.
        const bool screen = codec != VideoCodecUnderTest::SorensonH263;
        auto colors = screen ? std::vector<Rgba>(kColors.size(), kColors[0]) : kColors;
        auto packets = testing::encodeSolidFrames(codec, colors, 64, 48, 4);
        if (packets.empty())
            continue; // the library has no encoder for this codec
        ASSERT_EQ(packets.size(), kColors.size());
        const uint8_t number = codec == VideoCodecUnderTest::ScreenVideo2 ? 6 : screen ? 3 : 2;
        for (size_t i = 0; i < packets.size(); ++i)
            EXPECT_EQ(isKeyFrame(number, packets[i]), i % 4 == 0)
                << "codec " << int(number) << " frame " << i;
    }
}

TEST(VideoPlayback, ShowsEachFrameAndSeeksFromTheNearestKeyFrame) {
    auto packets = testing::encodeSolidFrames(VideoCodecUnderTest::SorensonH263, kColors, 64, 48, 4);
    if (packets.empty())
        GTEST_SKIP() << "no H.263 encoder";
    auto frames = framesOf(packets);
    VideoStreamDef def{1, uint16_t(packets.size()), 64, 48, 0, false, 2};
    VideoPlayback playback(def);
    for (size_t i = 0; i < kColors.size(); ++i) {
        const VideoImage* image = playback.show(int(i), frames);
        ASSERT_TRUE(image) << i;
        EXPECT_EQ(image->width, 64);
        EXPECT_EQ(image->height, 48);
        EXPECT_TRUE(near(centre(*image), kColors[i])) << "frame " << i;
    }
    EXPECT_EQ(playback.decodedCount(), kColors.size()); // played in order: one decode a frame

    struct Step {
        int ask;
        int shown;
        uint64_t decodes; // packets decoded for this step
    };
    const Step steps[] = {
        {7, 7, 0},  // the frame already shown
        {1, 1, 2},  // back: from key frame 0
        {6, 6, 3},  // forward past key frame 4: from there, not on from 1
        {7, 7, 1},  // the next frame: one decode
        {5, 5, 2},  // back inside one group: from its key frame 4
        {99, 7, 2}, // past the end: the last frame there is, on from 5
        {0, 0, 1},
    };
    for (const Step& s : steps) {
        uint64_t before = playback.decodedCount();
        const VideoImage* image = playback.show(s.ask, frames);
        ASSERT_TRUE(image);
        EXPECT_EQ(playback.shownFrame(), s.shown) << "asked " << s.ask;
        EXPECT_EQ(playback.decodedCount() - before, s.decodes) << "asked " << s.ask;
        EXPECT_TRUE(near(centre(*image), kColors[size_t(s.shown)])) << "asked " << s.ask;
    }
}

TEST(VideoPlayback, FramesNotYetArrivedAndBrokenPacketsShowWhatThereIs) {
    auto packets = testing::encodeSolidFrames(VideoCodecUnderTest::SorensonH263, kColors, 64, 48, 8);
    if (packets.empty())
        GTEST_SKIP() << "no H.263 encoder";
    VideoStreamDef def{1, 8, 64, 48, 0, false, 2};
    VideoPlayback playback(def);
    VideoPlayback::Frames frames;
    EXPECT_EQ(playback.show(0, frames), nullptr);
    frames.emplace(0, packets[0]);
    const VideoImage* first = playback.show(3, frames); // only frame 0 is there
    ASSERT_TRUE(first);
    EXPECT_TRUE(near(centre(*first), kColors[0]));
    const std::vector<uint8_t> garbage(40, 0xA5);
    frames.emplace(1, garbage);
    const VideoImage* after = playback.show(1, frames);
    ASSERT_TRUE(after); // the last good picture stays
    EXPECT_TRUE(near(centre(*after), kColors[0]));

    VideoStreamDef unknown{1, 1, 64, 48, 0, false, 12};
    VideoPlayback none(unknown);
    EXPECT_EQ(none.show(0, frames), nullptr);
}

TEST(VideoPlayback, ScreenVideoDecodesToItsColours) {
    auto packets = testing::encodeSolidFrames(VideoCodecUnderTest::ScreenVideo, kColors, 64, 48, 3);
    if (packets.empty())
        GTEST_SKIP() << "no screen video encoder";
    auto frames = framesOf(packets);
    VideoPlayback playback({1, 8, 64, 48, 0, false, 3});
    for (int i : {0, 1, 2, 5, 3, 7}) {
        const VideoImage* image = playback.show(i, frames);
        ASSERT_TRUE(image);
        EXPECT_TRUE(near(centre(*image), kColors[size_t(i)], 0)) << "frame " << i; // lossless
    }
}

TEST(VideoPlayback, SecondScreenVideoSeeksFromItsKeyFrames) {
    // A still picture: the inter frames between key frames 0 and 4 carry no blocks.
    const std::vector<Rgba> still(8, kColors[2]);
    auto packets = testing::encodeSolidFrames(VideoCodecUnderTest::ScreenVideo2, still, 64, 48, 4);
    if (packets.empty())
        GTEST_SKIP() << "no second screen video encoder";
    auto frames = framesOf(packets);
    VideoPlayback playback({1, 8, 64, 48, 0, false, 6});
    struct Step {
        int ask;
        uint64_t decodes;
    };
    const Step steps[] = {{6, 3}, {7, 1}, {2, 3}, {5, 2}};
    for (const Step& s : steps) {
        uint64_t before = playback.decodedCount();
        const VideoImage* image = playback.show(s.ask, frames);
        ASSERT_TRUE(image) << s.ask;
        EXPECT_TRUE(near(centre(*image), kColors[2])) << s.ask;
        EXPECT_EQ(playback.decodedCount() - before, s.decodes) << "to frame " << s.ask;
    }
}

} // namespace
} // namespace swf::media
