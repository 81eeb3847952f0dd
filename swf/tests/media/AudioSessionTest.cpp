// Sound through a playback session: what reaches the audio sink as the clock
// moves, transport, frames keeping pace with a stream, and the clock that
// follows the device.
#include <gtest/gtest.h>

#include <swf/Session.h>
#include <swf/media/AudioClock.h>

#include "ToneEncoder.h"

namespace swf::testing {
namespace {

constexpr double kInterval = 1000.0 / 24;
constexpr double kFrame = 44100 / 24.0;

// A device that keeps what it is given and plays only when told.
class FakeSink : public media::AudioSink {
  public:
    explicit FakeSink(int rate = 44100) : m_rate(rate) {}
    int rate() const override { return m_rate; }
    void write(std::span<const int16_t> frames) override {
        written.insert(written.end(), frames.begin(), frames.end());
    }
    void flush() override {
        ++flushes;
        played = static_cast<double>(written.size() / 2) * 1000.0 / m_rate;
    }
    double playedMs() const override { return played; }
    double queuedMs() const override {
        return std::max(0.0, static_cast<double>(written.size() / 2) * 1000.0 / m_rate - played);
    }

    std::vector<int16_t> written;
    int flushes = 0;
    double played = 0;

  private:
    int m_rate;
};

TEST(AudioSession, TheSinkGetsEachFramesSoundAsTheClockMoves) {
    SteppedClock clock;
    Session session(clock);
    FakeSink sink;
    session.setAudioSink(&sink);
    ASSERT_TRUE(session.load(levelStreamMovie(300)).ok());
    for (int i = 0; i < 239; ++i) {
        clock.step(kInterval);
        session.advance();
    }
    EXPECT_EQ(session.currentFrame(), 240);
    // Written up to the movie's time, each frame's share holding its level.
    EXPECT_NEAR(double(sink.written.size() / 2), 239 * kFrame, 1);
    for (int f : {1, 2, 120, 239}) {
        auto middle = static_cast<size_t>((f - 0.5) * kFrame);
        EXPECT_EQ(sink.written[middle * 2], f * 100) << "frame " << f;
    }
}

TEST(AudioSession, TransportDropsQueuedSoundAndSeeksWhileStoppedStaySilent) {
    SteppedClock clock;
    Session session(clock);
    FakeSink sink;
    session.setAudioSink(&sink);
    ASSERT_TRUE(session.load(levelStreamMovie(300)).ok());
    for (int i = 0; i < 10; ++i) {
        clock.step(kInterval);
        session.advance();
    }
    int flushesBefore = sink.flushes;
    session.stop();
    session.advance();
    EXPECT_EQ(sink.flushes, flushesBefore + 1);
    size_t before = sink.written.size();
    session.gotoFrame(100);
    for (int i = 0; i < 5; ++i) {
        clock.step(kInterval);
        session.advance();
    }
    EXPECT_EQ(sink.written.size(), before) << "nothing sounds while stopped, seek included";
    // A frame's sound is written as the movie's time passes through it.
    session.play();
    for (int i = 0; i < 2; ++i) {
        clock.step(kInterval);
        session.advance();
    }
    ASSERT_GT(sink.written.size(), before);
    EXPECT_EQ(sink.written[before], 101 * 100) << "the stream resumes at the frame shown next";
    EXPECT_EQ(sink.written[sink.written.size() - 10], 101 * 100);
    session.rewind();
    clock.step(kInterval);
    session.advance();
    // (The block's last sample may round away; a few before the end tell.)
    EXPECT_EQ(sink.written[sink.written.size() - 10], 1 * 100) << "rewound to frame 1's sound";
}

TEST(AudioSession, FramesKeepPaceWithAStreamButNotWithoutOne) {
    struct Case {
        const char* name;
        bool withSound;
        int expectedFrame;
    };
    const Case cases[] = {{"stream playing", true, 1 + 12},
                          {"silent", false, 1 + Session::kMaxCatchUpFrames}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SteppedClock clock;
        Session session(clock);
        FakeSink sink;
        if (c.withSound)
            session.setAudioSink(&sink);
        ASSERT_TRUE(session.load(levelStreamMovie(300)).ok());
        clock.step(12 * kInterval); // the machine stalled for half a second
        session.advance();
        EXPECT_EQ(session.currentFrame(), c.expectedFrame);
    }
}

TEST(AudioSession, NoDeviceMeansSilenceAtTheMoviesOwnRate) {
    SteppedClock clock;
    Session session(clock);
    FakeSink none(0);
    session.setAudioSink(&none);
    ASSERT_TRUE(session.load(levelStreamMovie(30)).ok());
    for (int i = 0; i < 20; ++i) {
        clock.step(kInterval);
        session.advance();
    }
    EXPECT_EQ(session.currentFrame(), 21);
    EXPECT_TRUE(none.written.empty());
    EXPECT_FALSE(session.player().audible());
}

TEST(AudioClock, FollowsTheDeviceWhileSoundPlaysAndNeverGoesBack) {
    SteppedClock fallback;
    FakeSink sink;
    media::AudioClock clock(fallback, sink, 60);
    fallback.step(1000);
    EXPECT_DOUBLE_EQ(clock.nowMs(), 1000);
    EXPECT_FALSE(clock.following());
    // Sound queued: time jumps ahead by the lead, then moves with the device.
    sink.written.assign(44100 * 2, 0); // one second
    EXPECT_DOUBLE_EQ(clock.nowMs(), 1060);
    EXPECT_TRUE(clock.following());
    fallback.step(100); // the machine's clock runs fast against the device
    sink.played = 80;
    EXPECT_DOUBLE_EQ(clock.nowMs(), 1140);
    // The device falling back in its report never moves time back.
    sink.played = 50;
    EXPECT_DOUBLE_EQ(clock.nowMs(), 1140);
    sink.played = 90;
    EXPECT_DOUBLE_EQ(clock.nowMs(), 1150);
    // Played out: the fallback clock takes over from where time stood.
    sink.played = 1000;
    double atSwitch = clock.nowMs();
    EXPECT_FALSE(clock.following());
    fallback.step(40);
    EXPECT_DOUBLE_EQ(clock.nowMs(), atSwitch + 40);
}

TEST(AudioClock, AStuckDeviceHandsBackToTheFallbackClock) {
    SteppedClock fallback;
    FakeSink sink;
    media::AudioClock clock(fallback, sink, 0);
    sink.written.assign(44100 * 2, 0);
    clock.nowMs();
    ASSERT_TRUE(clock.following());
    for (int i = 0; i < 10; ++i) {
        fallback.step(50); // the device never plays anything
        clock.nowMs();
    }
    EXPECT_FALSE(clock.following());
    double before = clock.nowMs();
    fallback.step(100);
    EXPECT_DOUBLE_EQ(clock.nowMs(), before + 100) << "the movie goes on";
}

} // namespace
} // namespace swf::testing
