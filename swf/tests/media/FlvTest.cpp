/*
 * Builds small FLV files in memory and checks them at three levels: splitting a file into timed
 * tags, splitting a video tag's body into its parts, and playing a file against a clock the test
 * moves by hand. In the playback tests, advance delivers the tags that have come due: pictures go
 * to a shared feed, sound to a mixer stream and status to an event queue that takeEvents empties.
 * Event checks therefore depend on the queue having been drained before them. The last test reads
 * real files and is skipped when they are absent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <swf/media/FlvFile.h>
#include <swf/media/FlvPlayback.h>
#include <swf/media/Mixer.h>

#include "FlvWriter.h"
#include "VideoEncoder.h"

namespace swf::media {
namespace {

using testing::amfNumber;
using testing::amfNumberArray;
using testing::amfString;
using testing::FlvWriter;
using testing::joined;

// A script tag's body is the handler's name followed by an array of named values.
std::vector<uint8_t> metadataTag(double duration) {
    return joined({amfString("onMetaData"), amfNumberArray({{"duration", duration}, {"width", 64}})});
}

// ---- the file ----

TEST(FlvFile, ReadsTagsTheirTimesAndTheHeaderFlags) {
    // The two flags announce audio and video in the file header. They are independent of the tags
    // written afterwards.
    FlvWriter w(true, true);
    w.tag(18, 0, metadataTag(1));
    w.tag(8, 0, {0x2F, 1, 2});
    w.video(40, true, 2, {9, 9});
    // A reader that ignored the extra time byte would see 5 ms here, behind the 40 ms of the tag
    // before it.
    w.tag(8, 0x01000005, {0x2F, 3}); // the fourth time byte is the highest
    auto file = FlvFile::parse(w.bytes());
    ASSERT_TRUE(file.ok()) << file.error().message;
    EXPECT_TRUE(file->hasAudio);
    EXPECT_TRUE(file->hasVideo);
    EXPECT_FALSE(file->truncated);
    ASSERT_EQ(file->tags.size(), 4u);
    EXPECT_EQ(file->tags[0].type, FlvFile::TagType::Script);
    EXPECT_EQ(file->tags[1].type, FlvFile::TagType::Audio);
    EXPECT_EQ(file->tags[1].body.size(), 3u);
    EXPECT_EQ(file->tags[2].timeMs, 40u);
    EXPECT_EQ(file->tags[3].timeMs, 0x01000005u);
}

TEST(FlvFile, DamagedFilesKeepWhatIsWhole) {
    FlvWriter w(false, true);
    w.video(0, true, 2, {1, 2, 3});
    w.video(100, false, 2, {4});
    w.video(50, false, 2, {5}); // a time going back
    w.tag(0x29, 120, {1});      // an encrypted video tag
    w.tag(12, 130, {1});        // a type nobody knows
    const std::vector<uint8_t>& whole = w.bytes();
    auto file = FlvFile::parse(whole);
    ASSERT_TRUE(file.ok());
    // Five tags go in and three come out: the encrypted one and the one of unknown type are
    // skipped without failing the whole file.
    ASSERT_EQ(file->tags.size(), 3u);
    // The third tag says 50 ms but follows one at 100, so it is raised to 100. Playback can then
    // rely on times that never decrease.
    EXPECT_EQ(file->tags[2].timeMs, 100u) << "a time never goes back";

    // Cut inside the second tag's body: the first one stays.
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + 13 + 15 + 11 + 1);
    // Damage after the first whole tag sets the truncated flag instead of failing the parse, so
    // what was read remains usable.
    auto partial = FlvFile::parse(cut);
    ASSERT_TRUE(partial.ok());
    EXPECT_TRUE(partial->truncated);
    EXPECT_EQ(partial->tags.size(), 1u);

    struct Bad {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The last four header bytes are its size, high byte first: 3 is less than the nine bytes a
    // header takes, and 0, 0, 1, 0 means 256, far past the end of the data.
    const Bad bad[] = {
        {"empty", {}},
        {"not FLV", {'F', 'W', 'S', 1, 5, 0, 0, 0, 9}},
        {"header size too small", {'F', 'L', 'V', 1, 5, 0, 0, 0, 3}},
        {"header size past the end", {'F', 'L', 'V', 1, 5, 0, 0, 1, 0}},
    };
    for (const Bad& b : bad)
        EXPECT_FALSE(FlvFile::parse(b.bytes).ok()) << b.what;
    // A header and nothing else is an empty file, not an error.
    auto empty = FlvFile::parse(std::vector<uint8_t>{'F', 'L', 'V', 1, 5, 0, 0, 0, 9});
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->tags.empty());
}

TEST(FlvVideoPacket, SplitsFrameTypeCodecAndTheVp6Adjustment) {
    struct Case {
        std::vector<uint8_t> body;
        uint8_t codec;
        bool key;
        bool picture;
        size_t dataSize;
        uint8_t cropRight, cropBottom;
    };
    // The first byte holds the frame type in its high half and the codec in its low half: 0x12 is
    // a key frame (1) of codec 2. For VP6 the next byte splits the same way, so 0x48 crops 4 from
    // the right and 8 from the bottom, leaving two data bytes. A body with no data after these
    // bytes has no picture, even when marked as key.
    const Case cases[] = {
        {{0x12, 1, 2, 3}, 2, true, true, 3, 0, 0},
        {{0x22, 1}, 2, false, true, 1, 0, 0},
        {{0x32, 1}, 2, false, true, 1, 0, 0},  // disposable inter frame
        {{0x52, 1}, 2, false, false, 1, 0, 0}, // a command frame carries no picture
        {{0x14, 0x48, 7, 7}, 4, true, true, 2, 4, 8},
        {{0x14}, 4, true, false, 0, 0, 0}, // VP6 without its adjustment byte
        {{0x26}, 6, false, false, 0, 0, 0},
        {{}, 0, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto p = FlvVideoPacket::parse(c.body);
        EXPECT_EQ(p.codec, c.codec);
        EXPECT_EQ(p.key, c.key);
        EXPECT_EQ(p.picture, c.picture);
        EXPECT_EQ(p.data.size(), c.dataSize);
        EXPECT_EQ(p.cropRight, c.cropRight);
        EXPECT_EQ(p.cropBottom, c.cropBottom);
    }
}

// ---- playing ----

std::vector<std::string> codes(std::vector<FlvPlayback::Event> events) {
    std::vector<std::string> out;
    // Events without a status code become "data", so the lists compared also show where they fall
    // among the status events.
    for (auto& e : events)
        out.push_back(e.code.empty() ? "data" : e.code);
    return out;
}

// One second of file: metadata, then a tag every 100 ms (a picture-less
// video tag every fourth, so seeking has key frames at 0, 400 and 800 ms).
std::vector<uint8_t> secondLongFile() {
    FlvWriter w(true, true);
    w.tag(18, 0, metadataTag(1));
    // The end is included, so there are eleven video tags and the last, at 1000 ms, agrees with
    // the duration in the metadata.
    for (uint32_t t = 0; t <= 1000; t += 100)
        w.video(t, t % 400 == 0, 2, {0});
    return w.bytes();
}

TEST(FlvPlayback, ReportsStartBufferDataAndStopAsTheClockMoves) {
    FlvPlayback p(secondLongFile(), nullptr);
    ASSERT_TRUE(p.playable());
    EXPECT_EQ(codes(p.takeEvents()), (std::vector<std::string>{"NetStream.Play.Start"}));
    // Advancing by zero still handles the tags due at time 0, which is how the metadata arrives
    // before the clock has moved.
    p.advance(0);
    EXPECT_EQ(codes(p.takeEvents()), (std::vector<std::string>{"NetStream.Buffer.Full", "data"}));
    p.advance(850);
    EXPECT_DOUBLE_EQ(p.time(), 0.85);
    EXPECT_TRUE(p.takeEvents().empty()) << "the reading has not reached the end yet";
    p.advance(60); // 910 ms: within a buffer time (100 ms) of the end
    EXPECT_EQ(codes(p.takeEvents()), (std::vector<std::string>{"NetStream.Buffer.Flush"}));
    // advance counts in milliseconds, but time and buffer length are in seconds: 1.0 - 0.91 leaves
    // 0.09.
    EXPECT_NEAR(p.bufferLength(), 0.09, 1e-9);
    // This would reach 1110 ms, past the end, so the time is held at 1.0 and the two closing
    // events come out, once only.
    p.advance(200);
    EXPECT_EQ(codes(p.takeEvents()),
              (std::vector<std::string>{"NetStream.Play.Stop", "NetStream.Buffer.Empty"}));
    EXPECT_DOUBLE_EQ(p.time(), 1.0) << "time stays at the end";
    p.advance(1000);
    EXPECT_TRUE(p.takeEvents().empty());
    EXPECT_EQ(p.bufferLength(), 0);
}

TEST(FlvPlayback, SeeksToKeyFramesAndPausesTheClock) {
    FlvPlayback p(secondLongFile(), nullptr);
    p.advance(0);
    p.takeEvents();
    struct Step {
        double seek;
        double time;
    };
    // A seek lands on the last key frame at or before the wanted time: 0.5 goes back to 0.4, and
    // 0.39 to 0 because 0.4 is still ahead. Times past the end give the last key frame, 0.8, and
    // negative ones give 0.
    const Step steps[] = {{0.5, 0.4}, {0.39, 0}, {0.8, 0.8}, {99, 0.8}, {-3, 0}};
    for (const Step& s : steps) {
        p.seek(s.seek);
        EXPECT_DOUBLE_EQ(p.time(), s.time) << s.seek;
        EXPECT_EQ(codes(p.takeEvents()), (std::vector<std::string>{"NetStream.Seek.Notify"}));
    }
    p.advance(0);
    EXPECT_EQ(codes(p.takeEvents()), std::vector<std::string>{})
        << "a seek to the start sends no metadata again";
    p.setPaused(true);
    // Time passed while paused is dropped, not saved up: after resuming, 500 ms more gives 0.5,
    // not 1.0.
    p.advance(500);
    EXPECT_EQ(p.time(), 0);
    EXPECT_EQ(p.currentFps(), 0);
    p.setPaused(false);
    p.advance(500);
    EXPECT_DOUBLE_EQ(p.time(), 0.5);

    // Playing to the end and seeking back plays again.
    p.advance(600);
    EXPECT_EQ(codes(p.takeEvents()).back(), "NetStream.Buffer.Empty");
    p.seek(0);
    p.takeEvents();
    p.advance(300);
    EXPECT_DOUBLE_EQ(p.time(), 0.3);
}

TEST(FlvPlayback, FilesThatAreNotFlvFailToPlay) {
    // Ten bytes would be enough for a header, so it is the signature that fails here, not the
    // length.
    FlvPlayback p({'<', 'h', 't', 'm', 'l', '>', 0, 0, 0, 0}, nullptr);
    EXPECT_FALSE(p.playable());
    auto events = p.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, "NetStream.Play.FileStructureInvalid");
    EXPECT_TRUE(events[0].error);
    // After the failure both calls do nothing, so the error remains the only event and the time
    // stays 0.
    p.advance(100);
    p.seek(1);
    EXPECT_TRUE(p.takeEvents().empty());
    EXPECT_EQ(p.time(), 0);
}

// Pixels are packed with alpha in the top byte, then red, green and blue, in rows without padding.
// For 64 by 48 the index is 24 * 64 + 32 = 1568. The image must not be empty, which is why the
// caller asserts hasImage first.
Rgba centre(const VideoImage& image) {
    uint32_t p = image.pixels[size_t(image.height / 2) * size_t(image.width) + size_t(image.width / 2)];
    return Rgba{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
}

// Lossy coding shifts colours slightly, so each channel may differ by up to 10, far less than the
// test colours differ from one another. Alpha is not compared.
bool near(Rgba a, Rgba b) {
    return std::abs(a.r - b.r) <= 10 && std::abs(a.g - b.g) <= 10 && std::abs(a.b - b.b) <= 10;
}

TEST(FlvPlayback, DecodesPicturesIntoTheFeedFromTheNearestKeyFrame) {
    const std::vector<Rgba> colors = {{200, 30, 30, 255},  {30, 200, 30, 255},  {30, 30, 200, 255},
                                      {220, 220, 40, 255}, {40, 200, 200, 255}, {128, 128, 128, 255}};
    auto packets = testing::encodeSolidFrames(testing::VideoCodecUnderTest::SorensonH263, colors, 64, 48, 3);
    if (packets.empty())
        GTEST_SKIP() << "no H.263 encoder";
    FlvWriter w(false, true);
    // Pictures 0 and 3 are flagged as key frames, at 0 and 300 ms; the seeks further down rely on
    // these two places.
    for (size_t i = 0; i < packets.size(); ++i)
        w.video(uint32_t(i * 100), i % 3 == 0, 2, packets[i]);
    auto feed = std::make_shared<VideoFeed>();
    FlvPlayback p(w.bytes(), feed);
    p.advance(0);
    ASSERT_TRUE(feed->hasImage);
    EXPECT_EQ(feed->image.width, 64);
    EXPECT_EQ(feed->image.height, 48);
    EXPECT_TRUE(near(centre(feed->image), colors[0]));
    for (size_t i = 1; i < colors.size(); ++i) {
        uint64_t before = feed->version;
        p.advance(100);
        // Each 100 ms step makes exactly one picture due, so the feed's version must rise by one,
        // neither skipping a picture nor publishing one twice.
        EXPECT_EQ(feed->version, before + 1) << i;
        EXPECT_TRUE(near(centre(feed->image), colors[i])) << "picture " << i;
    }
    p.seek(0.45); // key frame 3 at 300 ms
    p.advance(0);
    EXPECT_TRUE(near(centre(feed->image), colors[3]));
    // 250 ms makes the pictures at 0, 100 and 200 ms due. Picture 2 builds on those before it, so
    // picture 1 has to be decoded even though it is never looked at.
    p.seek(0);
    p.advance(250); // a jump over two pictures decodes them on the way
    EXPECT_TRUE(near(centre(feed->image), colors[2]));
}

TEST(FlvPlayback, SoundGoesToTheMixerStreamAndStopsWithPauseAndSeek) {
    // Uncompressed 16-bit stereo at 44.1 kHz: 4410 frames (100 ms) a tag.
    FlvWriter w(true, false);
    // One format byte, then 4410 frames of two channels with two bytes each: 17641 bytes.
    std::vector<uint8_t> block(1 + 4410 * 4, 0x10);
    // From the top bits down: format 3 (little-endian PCM), rate 3 (44.1 kHz), then one bit for
    // 16-bit samples and one for stereo.
    block[0] = 0x3F;
    for (uint32_t t = 0; t < 1000; t += 100)
        w.tag(8, t, block);
    Mixer mixer(44100);
    FlvPlayback p(w.bytes(), nullptr);
    // The mixer must be attached before the first advance, or the tag at 0 ms would have nowhere
    // to go. The queue checks below look the stream up by the same id.
    p.setAudio(&mixer, 77);
    p.advance(0);
    // The resampler may hold a few frames back.
    EXPECT_NEAR(double(mixer.streamQueuedFrames(77)), 4410, 64);
    // The tag at 100 ms joins the one at 0. Nothing draws from the mixer in this test, so the
    // queue holds both.
    p.advance(150);
    EXPECT_NEAR(double(mixer.streamQueuedFrames(77)), 2 * 4410, 64);
    p.setPaused(true);
    // Silence may mean that the stream is gone or that its queue is empty; either passes.
    EXPECT_FALSE(mixer.hasStream(77) && mixer.streamQueuedFrames(77) > 0);
    p.setPaused(false);
    // The clock goes from 150 to 250 ms, so only the tag at 200 is new. A count of one tag shows
    // that the sound dropped by the pause is not queued again.
    p.advance(100);
    EXPECT_NEAR(double(mixer.streamQueuedFrames(77)), 4410, 64);
    p.seek(0);
    EXPECT_FALSE(mixer.hasStream(77) && mixer.streamQueuedFrames(77) > 0);
}

// ---- the corpus's files ----

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes unchanged. A file that can't be opened yields an empty vector,
    // which the parser refuses, so the test fails at its ok() check.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FlvFile, TheCorpusFilesReadWhole) {
    const char* root = std::getenv("REELDECK_CORPUS");
    if (!root || !std::filesystem::exists(std::filesystem::path(root) / "avm1/netstream_seek_flv"))
        GTEST_SKIP() << "corpus not found (REELDECK_CORPUS)";
    struct Case {
        const char* path;
        size_t tags;
        double duration;
    };
    const Case cases[] = {{"avm1/netstream_play_flv/test_video.flv", 43, 1.07},
                          {"avm1/netstream_seek_flv/test_video.flv", 100, 6.6}};
    for (const Case& c : cases) {
        auto bytes = readFile(std::filesystem::path(root) / c.path);
        auto file = FlvFile::parse(bytes);
        ASSERT_TRUE(file.ok()) << c.path;
        EXPECT_FALSE(file->truncated);
        EXPECT_EQ(file->tags.size(), c.tags);
        EXPECT_EQ(file->tags.at(0).type, FlvFile::TagType::Script);
        // The last tag's time, turned into seconds, must come within 0.1 of the listed duration,
        // which shows that reading got to the end of the clip.
        EXPECT_NEAR(file->tags.back().timeMs / 1000.0, c.duration, 0.1) << c.path;
    }
}

} // namespace
} // namespace swf::media
