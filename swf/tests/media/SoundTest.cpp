// Sound as the mixer plays it: movies written here carry a tone in each codec
// and the recording of a headless run is measured.
#include <gtest/gtest.h>

#include <swf/Player.h>
#include <swf/Tag.h>
#include <swf/media/Recording.h>
#include <swf/testing/Sounds.h>
#include <swf/testing/SwfWriter.h>

#include "ToneEncoder.h"

namespace swf::testing {
namespace {

constexpr int kRate = media::kRecordingRate;
constexpr double kFps = 24;
constexpr double kFrame = kRate / kFps; // stereo frames of the mix per movie frame

Mix record(const std::vector<uint8_t>& movie, long frames) {
    Player player;
    player.setAudioRate(kRate);
    EXPECT_TRUE(player.load(movie).ok());
    return Mix{media::recordAudio(player, frames).samples};
}

// A movie whose frame startFrame starts sound 1 (defined in frame 1), then
// runs empty frames to frames in all.
std::vector<uint8_t> eventMovie(const std::vector<uint8_t>& defineBody, int startFrame, int frames,
                                const SoundInfoSpec& info = {}) {
    SwfWriter w(10, {0, 2000, 0, 2000}, kFps);
    w.tag(TagCode::DefineSound, defineBody);
    for (int f = 1; f <= frames; ++f) {
        if (f == startFrame)
            w.tag(TagCode::StartSound, startSoundBody(1, info));
        w.showFrame();
    }
    return w.build();
}

// One second of 440 Hz at 22.05 kHz in each codec, as DefineSound body.
struct CodecCase {
    const char* name;
    std::vector<uint8_t> (*body)(const std::vector<int16_t>& tone);
};

std::vector<uint8_t> pcm16Body(const std::vector<int16_t>& tone) {
    return defineSoundBody(1, {3, 2, true, false}, static_cast<uint32_t>(tone.size()), pcm16Bytes(tone));
}
std::vector<uint8_t> pcm8Body(const std::vector<int16_t>& tone) {
    std::vector<uint8_t> bytes;
    for (int16_t s : tone)
        bytes.push_back(static_cast<uint8_t>((s >> 8) + 128));
    return defineSoundBody(1, {0, 2, false, false}, static_cast<uint32_t>(tone.size()), bytes);
}
std::vector<uint8_t> adpcmBody(const std::vector<int16_t>& tone) {
    auto encoded = encodeTone(ToneCodec::Adpcm, tone, 22050);
    if (!encoded.available)
        return {};
    return defineSoundBody(1, {1, 2, true, false}, static_cast<uint32_t>(tone.size()), joinAdpcm(encoded));
}
std::vector<uint8_t> mp3Body(const std::vector<int16_t>& tone) {
    auto encoded = encodeTone(ToneCodec::Mp3, tone, 22050);
    if (!encoded.available)
        return {};
    return defineSoundBody(1, {2, 2, true, false}, static_cast<uint32_t>(tone.size()), joinPackets(encoded),
                           static_cast<int16_t>(encoded.delay));
}
std::vector<uint8_t> nellymoserBody(const std::vector<int16_t>& tone) {
    auto encoded = encodeTone(ToneCodec::Nellymoser, tone, 22050);
    if (!encoded.available)
        return {};
    return defineSoundBody(1, {6, 2, true, false}, static_cast<uint32_t>(tone.size()), joinPackets(encoded));
}

TEST(Sound, EachCodecPlaysTheToneFromItsStartFrame) {
    // 4096 * 5 samples: whole ADPCM blocks, a little under a second.
    auto tone = sineTone(440, 22050, 4096 * 5, 0.5);
    const CodecCase cases[] = {{"pcm16", pcm16Body},
                               {"pcm8", pcm8Body},
                               {"adpcm", adpcmBody},
                               {"mp3", mp3Body},
                               {"nellymoser", nellymoserBody}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto body = c.body(tone);
        if (body.empty()) {
            ADD_FAILURE() << "no encoder for " << c.name;
            continue;
        }
        Mix mix = record(eventMovie(body, 5, 40), 40);
        size_t startFrame = static_cast<size_t>(4 * kFrame);
        EXPECT_LT(mix.peak(0, startFrame), 400) << "silent before frame 5";
        size_t onset = mix.onset(0, 2000);
        EXPECT_NEAR(double(onset), double(startFrame), kFrame) << "starts with frame 5";
        double seconds = tone.size() / 22050.0;
        size_t middle = startFrame + static_cast<size_t>(0.2 * kRate);
        size_t end = startFrame + static_cast<size_t>((seconds - 0.1) * kRate);
        EXPECT_NEAR(mix.frequency(middle, end, kRate), 440, 5);
        EXPECT_NEAR(mix.peak(middle, end), 16384, 3000) << "at the tone's own level";
        EXPECT_NEAR(mix.peak(middle, end, 1), mix.peak(middle, end, 0), 600)
            << "mono sounds play on both sides";
        size_t after = startFrame + static_cast<size_t>((seconds + 0.1) * kRate);
        EXPECT_LT(mix.peak(after, mix.frames()), 400) << "silent once the sound ends";
    }
}

TEST(Sound, LongMp3SoundPlaysWholeToItsEnd) {
    // Over 64 KB of MP3: the data is decoded in pieces that cut frames apart.
    auto tone = sineTone(440, 22050, 22050 * 10, 0.5);
    auto body = mp3Body(tone);
    ASSERT_GT(body.size(), 70000u);
    Mix mix = record(eventMovie(body, 1, 24 * 11), 24 * 11);
    for (double second : {1.0, 4.0, 7.0, 9.5}) {
        SCOPED_TRACE(second);
        auto at = static_cast<size_t>(second * kRate);
        EXPECT_NEAR(mix.frequency(at, at + 4410, kRate), 440, 12);
        EXPECT_GT(mix.peak(at, at + 4410), 12000);
    }
}

TEST(Sound, SoundInfoShapesThePlayback) {
    // A quarter second of PCM at 44.1 kHz, so info positions map one to one.
    auto tone = sineTone(1000, 44100, 11025, 0.5);
    auto body = defineSoundBody(1, {3, 3, true, false}, 11025, pcm16Bytes(tone));
    size_t start = static_cast<size_t>(kFrame); // frame 2
    struct Case {
        const char* name;
        SoundInfoSpec info;
        size_t expectedLength; // frames of sound
    };
    const Case cases[] = {
        {"plain", {}, 11025},
        {"three loops", {.loops = 3}, 3 * 11025},
        {"out point", {.outPoint = 4410}, 4410},
        {"in and out points, two loops", {.inPoint = 2205, .outPoint = 6615, .loops = 2}, 2 * 4410},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mix mix = record(eventMovie(body, 2, 40, c.info), 40);
        size_t onset = mix.onset(0, 1000);
        EXPECT_NEAR(double(onset), double(start), 30);
        // The last loud frame marks the end.
        size_t last = 0;
        for (size_t f = 0; f < mix.frames(); ++f)
            if (std::abs(int(mix.left(f))) > 1000)
                last = f;
        EXPECT_NEAR(double(last - start), double(c.expectedLength), 60);
    }
}

TEST(Sound, EnvelopeFadesEachSideOnItsOwn) {
    auto tone = sineTone(1000, 44100, 44100, 0.5);
    auto body = defineSoundBody(1, {3, 3, true, false}, 44100, pcm16Bytes(tone));
    // Left rises from silence to full over the second; right falls.
    SoundInfoSpec info{.envelope = {{0, 0, 32768}, {44100, 32768, 0}}};
    Mix mix = record(eventMovie(body, 1, 30, info), 30);
    size_t window = 2205;
    EXPECT_LT(mix.peak(0, window), 2000);
    EXPECT_GT(mix.peak(0, window, 1), 14000);
    EXPECT_NEAR(mix.peak(22050, 22050 + window), 8200, 1200) << "half way";
    EXPECT_GT(mix.peak(44100 - window, 44100), 14000);
    EXPECT_LT(mix.peak(44100 - window, 44100, 1), 2000);
}

TEST(Sound, StopAndNoMultiple) {
    auto tone = sineTone(1000, 44100, 44100, 0.5);
    auto body = defineSoundBody(1, {3, 3, true, false}, 44100, pcm16Bytes(tone));
    SwfWriter w(10, {0, 2000, 0, 2000}, kFps);
    w.tag(TagCode::DefineSound, body);
    w.tag(TagCode::StartSound, startSoundBody(1));
    w.showFrame();
    w.tag(TagCode::StartSound, startSoundBody(1, {.noMultiple = true})); // ignored: it plays
    w.showFrame();
    for (int f = 3; f <= 10; ++f)
        w.showFrame();
    w.tag(TagCode::StartSound, startSoundBody(1, {.stop = true}));
    w.showFrame();
    for (int f = 12; f <= 20; ++f)
        w.showFrame();
    Mix mix = record(w.build(), 20);
    EXPECT_NEAR(mix.peak(0, size_t(10 * kFrame)), 16384, 200) << "one instance, not two summed";
    EXPECT_EQ(mix.peak(size_t(10 * kFrame) + 1, mix.frames()), 0) << "stopped on frame 11";
}

TEST(Sound, StreamStaysWithItsFramesAndResumesAtTheRightSampleAfterASeek) {
    Player player;
    player.setAudioRate(kRate);
    ASSERT_TRUE(player.load(levelStreamMovie(300)).ok());
    auto run = media::recordAudio(player, 240);
    Mix mix{run.samples};
    // Ten seconds on, each frame's share still holds that frame's block.
    for (int f : {1, 2, 100, 239, 240}) {
        size_t middle = (run.frameEnds[f - 1] + (f > 1 ? run.frameEnds[f - 2] : 0)) / 2;
        EXPECT_EQ(mix.left(middle), f * 100) << "frame " << f;
    }

    // A seek while playing: the next mix starts at the block of the frame sought.
    player.gotoFrame(150);
    std::vector<int16_t> out(200);
    player.mixAudio(out);
    EXPECT_EQ(out[0], 150 * 100);
    EXPECT_EQ(out[199], 150 * 100);

    // Stop silences; a seek while stopped plays nothing; playing again resumes
    // with the stream at the frame shown next.
    player.stop();
    player.mixAudio(out);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0);
    player.gotoFrame(40);
    player.mixAudio(out);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0);
    player.play();
    player.tick();
    player.mixAudio(out);
    EXPECT_EQ(out[0], 41 * 100);
    player.rewind();
    player.mixAudio(out);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 100) << "rewinding drops what was queued";
}

TEST(Sound, CompressedStreamStaysInSyncOverTenSeconds) {
    // Silence with a burst of tone in frames 100 and 220: the bursts must come
    // out within one frame of their frames after ten seconds of MP3 and ADPCM.
    const int frames = 240;
    const int rate = 22050;
    size_t total = static_cast<size_t>(frames * rate / kFps);
    std::vector<int16_t> pcm(total, 0);
    for (int burst : {100, 220}) {
        auto tone = sineTone(880, rate, static_cast<size_t>(rate / kFps), 0.5);
        std::copy(tone.begin(), tone.end(), pcm.begin() + static_cast<long>((burst - 1) * rate / kFps));
    }
    for (auto codec : {ToneCodec::Mp3, ToneCodec::Adpcm}) {
        SCOPED_TRACE(codec == ToneCodec::Mp3 ? "mp3" : "adpcm");
        bool mp3 = codec == ToneCodec::Mp3;
        Encoded encoded;
        if (mp3) {
            encoded = encodeTone(codec, pcm, rate);
        } else {
            // ADPCM streams carry one packet per block: each frame's samples alone.
            encoded.available = true;
            for (int f = 1; f <= frames; ++f) {
                size_t begin = static_cast<size_t>((f - 1) * rate / kFps),
                       end = static_cast<size_t>(f * rate / kFps);
                std::vector<int16_t> part(pcm.begin() + long(begin), pcm.begin() + long(end));
                auto one = encodeTone(codec, part, rate);
                encoded.available = encoded.available && one.available && one.packets.size() == 1;
                if (one.packets.empty())
                    continue;
                // The encoder pads to its 4096-sample block; a block of n samples
                // is its code size, a 22-bit header and n - 1 codes.
                auto cut = one.packets[0];
                cut.resize(std::min(cut.size(), (2 + 22 + (part.size() - 1) * 4 + 7) / 8));
                encoded.packets.push_back(cut);
            }
        }
        ASSERT_TRUE(encoded.available);
        std::vector<uint8_t> movie;
        if (mp3) {
            movie = mp3StreamMovie(encoded, rate, frames, kFps);
        } else {
            SwfWriter w(10, {0, 2000, 0, 2000}, kFps);
            w.tag(TagCode::SoundStreamHead2,
                  streamHeadBody({1, 2, true, false}, static_cast<uint16_t>(rate / kFps)));
            for (int f = 1; f <= frames; ++f) {
                w.tag(TagCode::SoundStreamBlock, streamBlockBody(encoded.packets[size_t(f - 1)]));
                w.showFrame();
            }
            movie = w.build();
        }
        Mix mix = record(movie, frames);
        for (int burst : {100, 220}) {
            size_t expected = static_cast<size_t>((burst - 1) * kFrame);
            size_t onset = mix.onset(expected - size_t(3 * kFrame), 3000);
            EXPECT_NEAR(double(onset), double(expected), kFrame) << "burst of frame " << burst;
        }
    }
}

TEST(Sound, SoundIsOffUntilAHostAsks) {
    auto tone = sineTone(1000, 44100, 4410, 0.5);
    Player player;
    ASSERT_TRUE(
        player.load(eventMovie(defineSoundBody(1, {3, 3, true, false}, 4410, pcm16Bytes(tone)), 1, 3)).ok());
    std::vector<int16_t> out(400, 7);
    player.mixAudio(out);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0);
    EXPECT_FALSE(player.audible());
}

TEST(Sound, DamagedSoundDataPlaysNothingAndNothingBreaks) {
    std::vector<uint8_t> junk(5000);
    for (size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<uint8_t>(i * 7919 % 251);
    for (uint8_t codec : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15}) {
        SCOPED_TRACE(int(codec));
        Mix mix = record(eventMovie(defineSoundBody(1, {codec, 2, true, true}, 100000, junk), 1, 5), 5);
        EXPECT_EQ(mix.frames(), size_t(5 * kFrame + 0.5));
    }
    // Cut-short tags: a DefineSound with no format, a StartSound without its info.
    SwfWriter w(10, {0, 2000, 0, 2000}, kFps);
    w.tag(TagCode::DefineSound, std::vector<uint8_t>{1, 0});
    w.tag(TagCode::StartSound, std::vector<uint8_t>{1, 0});
    w.tag(TagCode::SoundStreamHead, std::vector<uint8_t>{0x0f});
    w.tag(TagCode::SoundStreamBlock, std::vector<uint8_t>{1, 2, 3});
    w.showFrame();
    Mix mix = record(w.build(), 3);
    EXPECT_EQ(mix.peak(0, mix.frames()), 0);
}

} // namespace
} // namespace swf::testing
