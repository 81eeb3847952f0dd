/*
 * Runs the audio command on a movie built in memory and checks the WAV file it writes, byte by
 * byte. The movie's sound has a different constant on the left and the right, so a swapped side, a
 * late start or a wrong length shows up in single values. The second test covers the exit codes
 * for bad usage, bad input and an output path that can't be written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <swf/Tag.h>
#include <swf/testing/Sounds.h>
#include <swf/testing/SwfWriter.h>

#include "CommandTestSupport.h"
#include "Commands.h"

namespace {

using cli::tests::capture;
using cli::tests::TempFile;
using swf::testing::SwfWriter;

// 12 fps; frame 2 starts a stereo PCM sound of constant sides (left 1000, right -3000).
std::vector<uint8_t> soundMovie() {
    // At 12 frames a second one frame lasts 44100 / 12 = 3675 sample pairs. The 4410 pairs of
    // sound last a tenth of a second, so they run past the end of the frame that starts them.
    SwfWriter w(10, {0, 1200, 0, 600}, 12);
    std::vector<uint8_t> pcm;
    for (int i = 0; i < 4410; ++i)
        for (int16_t v : {int16_t(1000), int16_t(-3000)}) {
            pcm.push_back(static_cast<uint8_t>(v));
            // Samples are stored low byte first. -3000 as uint16_t is 0xF448, so 0x48 is pushed
            // and then 0xF4.
            pcm.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
        }
    w.tag(swf::TagCode::DefineSound, swf::testing::defineSoundBody(1, {3, 3, true, true}, 4410, pcm));
    w.showFrame();
    w.tag(swf::TagCode::StartSound, swf::testing::startSoundBody(1));
    w.showFrame();
    w.showFrame();
    return w.build();
}

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int16_t valueAt(const std::vector<uint8_t>& wav, size_t index) {
    // The index counts single values after the 44-byte header, not pairs: even ones are left, odd
    // ones right.
    size_t at = 44 + index * 2;
    return static_cast<int16_t>(wav[at] | wav[at + 1] << 8);
}

TEST(AudioCommand, WritesWhatTheMixerPlayedAsStereoWav) {
    TempFile movie("audio.swf", soundMovie());
    // The empty file reserves the output path, and its destructor removes what the command wrote
    // there.
    TempFile wav("audio.wav", {});
    auto r = capture([&] { return cli::audioCommand({movie.path(), "--frames", "3", "--out", wav.path()}); });
    ASSERT_EQ(r.code, cli::kExitOk) << r.err;
    auto bytes = readAll(wav.path());
    // This must stop the test on failure, because the checks below index into the bytes. The
    // expected size is 44 + 44100 = 44144.
    ASSERT_EQ(bytes.size(), 44u + 3 * 3675 * 4) << "three frames of 1/12 s, 16-bit stereo";
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(bytes[22], 2) << "stereo";
    EXPECT_EQ(bytes[24] | bytes[25] << 8 | bytes[26] << 16, 44100);
    EXPECT_EQ(bytes[34], 16) << "bits";
    EXPECT_EQ(valueAt(bytes, 0), 0) << "frame 1 is silent";
    EXPECT_EQ(valueAt(bytes, 3675 * 2), 1000) << "frame 2 starts the sound, left";
    EXPECT_EQ(valueAt(bytes, 3675 * 2 + 1), -3000) << "right";
    // The sound covers pairs 3675 to 8084 and the three frames end at pair 11024, so the last
    // value is silence.
    EXPECT_EQ(valueAt(bytes, 3 * 3675 * 2 - 1), 0) << "a tenth of a second: over before frame 3 ends";
}

TEST(AudioCommand, UsageAndRejectedFiles) {
    TempFile notMovie("audio-not.swf", {'n', 'o', 'p', 'e'});
    TempFile wav("audio-bad.wav", {});
    struct Case {
        std::vector<std::string> words;
        int code;
    };
    // The first three cases name a file that is no movie and still expect the usage code: wrong
    // options are reported ahead of a bad file.
    const Case cases[] = {
        {{notMovie.path(), "--frames", "2"}, cli::kExitUsage},
        {{notMovie.path(), "--out", wav.path()}, cli::kExitUsage},
        {{notMovie.path(), "--frames", "0", "--out", wav.path()}, cli::kExitUsage},
        {{notMovie.path(), "--frames", "2", "--out", wav.path()}, cli::kExitRejected},
        {{"/no/such/movie.swf", "--frames", "2", "--out", wav.path()}, cli::kExitRejected},
    };
    for (const auto& c : cases) {
        auto r = capture([&] { return cli::audioCommand(c.words); });
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_FALSE(r.err.empty());
    }
    TempFile movie("audio-ok.swf", soundMovie());
    auto r = capture([&] {
        return cli::audioCommand({movie.path(), "--frames", "2", "--out", "/no/such/dir/x.wav"});
    });
    EXPECT_EQ(r.code, cli::kExitRejected);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos);
}

} // namespace
