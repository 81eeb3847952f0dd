// The program's playback with an audio device: the movie's sound reaches the
// device, and while it plays the movie's time follows the device.
#include "playback/Playback.h"
#include "support/TestApp.h"

#include <QFile>

#include <gtest/gtest.h>

#include <swf/Clock.h>
#include <swf/media/AudioSink.h>
#include <swf/testing/Sounds.h>

namespace {

constexpr double kInterval = 1000.0 / 24;

// A device whose position the test moves.
class FakeDevice : public swf::media::AudioSink {
  public:
    explicit FakeDevice(int rate) : m_rate(rate) {}
    int rate() const override { return m_rate; }
    void write(std::span<const int16_t> frames) override { writtenFrames += frames.size() / 2; }
    void flush() override { played = writtenMs(); }
    double playedMs() const override { return played; }
    double queuedMs() const override { return std::max(0.0, writtenMs() - played); }
    double writtenMs() const { return m_rate > 0 ? double(writtenFrames) * 1000.0 / m_rate : 0; }

    size_t writtenFrames = 0;
    double played = 0;

  private:
    int m_rate;
};

QString writeStreamMovie(const QString& path, int frames) {
    const auto bytes = swf::testing::levelStreamMovie(frames);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

class PlaybackAudioTest : public ::testing::Test {
  protected:
    void SetUp() override { ensureTestApp(); }
    QString folder = makeTempFolder();
};

TEST_F(PlaybackAudioTest, FramesFollowTheDeviceWhileSoundPlaysAndTheClockWithoutOne) {
    struct Case {
        const char* name;
        int rate;           // 0: no device
        double deviceSpeed; // device milliseconds per clock millisecond
        int expectedFrame;  // after two seconds of the clock
    };
    // The device lags at half speed: a second of sound plays, the picture
    // stays with it (plus the lead the device keeps queued).
    const Case cases[] = {{"device at half speed", 44100, 0.5, 1 + 24 + 2}, {"no device", 0, 0, 1 + 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        swf::SteppedClock clock;
        FakeDevice device(c.rate);
        Playback playback(clock, device);
        playback.setMovie(writeStreamMovie(folder + "/stream.swf", 200));
        ASSERT_TRUE(playback.session().hasMovie());
        for (int i = 0; i < 48; ++i) {
            clock.step(kInterval);
            device.played += kInterval * c.deviceSpeed;
            playback.advance();
        }
        EXPECT_NEAR(playback.session().currentFrame(), c.expectedFrame, 1);
        if (c.rate > 0) {
            // The sound written is the sound up to the frame on show, no more.
            EXPECT_NEAR(device.writtenMs(), playback.session().movieTime(), kInterval);
            EXPECT_GT(device.writtenFrames, 0u);
        } else {
            EXPECT_EQ(device.writtenFrames, 0u);
        }
    }
}

TEST_F(PlaybackAudioTest, StopDropsWhatTheDeviceHoldsAndPlaysOnWithoutIt) {
    swf::SteppedClock clock;
    FakeDevice device(44100);
    Playback playback(clock, device);
    playback.setMovie(writeStreamMovie(folder + "/stream.swf", 200));
    for (int i = 0; i < 10; ++i) {
        clock.step(kInterval);
        device.played += kInterval;
        playback.advance();
    }
    playback.stop();
    playback.advance();
    EXPECT_DOUBLE_EQ(device.queuedMs(), 0);
    const int stoppedAt = playback.session().currentFrame();
    const size_t written = device.writtenFrames;
    // A stopped movie writes nothing; its frame stays while the clock runs on.
    for (int i = 0; i < 10; ++i) {
        clock.step(kInterval);
        playback.advance();
    }
    EXPECT_EQ(playback.session().currentFrame(), stoppedAt);
    EXPECT_EQ(device.writtenFrames, written);
}

} // namespace
