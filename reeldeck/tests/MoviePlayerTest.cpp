#include "app/MoviePlayer.h"
#include "support/TestApp.h"
#include "support/TestMovies.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MoviePlayerTest : public ::testing::Test {
protected:
    void SetUp() override { ensureTestApp(); }
    QString folder = makeTempFolder();
};

TEST_F(MoviePlayerTest, WithoutAMovieQueriesFailAndCommandsDoNothing) {
    MoviePlayer player;
    EXPECT_FALSE(player.TotalFrames().has_value());
    EXPECT_FALSE(player.CurrentFrame().has_value());
    player.Play();
    player.Stop();
    player.Rewind();
    player.GotoFrame(5);
    EXPECT_FALSE(player.Playing());
    EXPECT_EQ(player.PlayerVersion() >> 16, swf::Player::kHighestSwfVersion);
    EXPECT_EQ(player.PlayerVersion() & 0xffff, 0);
}

TEST_F(MoviePlayerTest, LoadingReportsReadyThenCompleteAndPlays) {
    MoviePlayer player;
    QSignalSpy spy(&player, &MoviePlayer::OnReadyStateChange);
    const QString movie = writeTestMovie(folder + "/m.swf", 12);
    player.setMovie(movie);
    EXPECT_EQ(player.Movie(), movie);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 4);
    EXPECT_EQ(player.ReadyState(), 4);
    EXPECT_EQ(player.TotalFrames().value_or(0), 12);
    EXPECT_EQ(player.CurrentFrame().value_or(0), 1);
    EXPECT_TRUE(player.Playing());
}

TEST_F(MoviePlayerTest, TransportFollowsTheTimeline) {
    MoviePlayer player;
    player.setMovie(writeTestMovie(folder + "/m.swf", 40));
    player.Stop();
    player.GotoFrame(25);
    EXPECT_EQ(player.CurrentFrame().value_or(0), 25);
    EXPECT_FALSE(player.Playing());
    player.GotoFrame(1000); // beyond the end: the last frame
    EXPECT_EQ(player.CurrentFrame().value_or(0), 40);
    player.GotoFrame(0); // before the start: the first frame
    EXPECT_EQ(player.CurrentFrame().value_or(0), 1);
    player.GotoFrame(10);
    player.Rewind();
    EXPECT_EQ(player.CurrentFrame().value_or(0), 1);
    player.Play();
    EXPECT_TRUE(player.Playing());
}

TEST_F(MoviePlayerTest, TheFrameClockAdvancesAtTheMovieRate) {
    MoviePlayer player;
    player.setMovie(writeTestMovie(folder + "/m.swf", 1000, 50.0));
    QTest::qWait(400);
    const int frame = player.CurrentFrame().value_or(0);
    // 50 frames a second for 0.4 s: about 20; a loaded machine may lag, never run ahead much.
    EXPECT_GT(frame, 3);
    EXPECT_LT(frame, 30);
    player.Stop();
    const int stopped = player.CurrentFrame().value_or(0);
    QTest::qWait(100);
    EXPECT_EQ(player.CurrentFrame().value_or(0), stopped);
}

TEST_F(MoviePlayerTest, LoopOffStopsAtTheLastFrame) {
    MoviePlayer player;
    player.setLoop(false);
    player.setMovie(writeTestMovie(folder + "/m.swf", 5, 100.0));
    QTRY_VERIFY_WITH_TIMEOUT(!player.Playing(), 3000);
    EXPECT_EQ(player.CurrentFrame().value_or(0), 5);
}

TEST_F(MoviePlayerTest, BadFilesLeaveNoMovieAndSayWhy) {
    const QByteArray movie = [&] {
        QFile file(writeTestMovie(folder + "/good.swf", 10));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("hello, this is no movie")},
        {"header only", movie.left(8)},
        {"compressed garbage", QByteArray("CWS\x0a\xff\xff\xff\x7f", 8) + QByteArray(64, '\x55')},
        {"lzma garbage", QByteArray("ZWS\x0d\x00\x00\x00\x10", 8) + QByteArray(64, '\x33')},
    };
    for (const Case& c : cases) {
        const QString path = folder + "/" + c.name + ".swf";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        MoviePlayer player;
        QSignalSpy failed(&player, &MoviePlayer::loadFailed);
        player.setMovie(path);
        EXPECT_FALSE(player.TotalFrames().has_value()) << c.name;
        EXPECT_EQ(failed.count(), 1) << c.name;
        EXPECT_FALSE(player.lastError().isEmpty()) << c.name;
        EXPECT_EQ(player.Movie(), path); // reading returns the text last written
    }
    MoviePlayer player;
    player.setMovie(folder + "/missing.swf");
    EXPECT_FALSE(player.TotalFrames().has_value());
}

} // namespace
