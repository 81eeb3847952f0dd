/*
 * Tests the player view and the playback behind it: loading, transport commands, timing, pointer
 * and key input, and files that fail to load. A view can make its own playback or share one with
 * another view, in which case both show one engine's state. Queries answer at once after a
 * command, while pointer input waits until the playback advances. Tests that measure time
 * therefore pass in a stepped clock and advance the playback themselves.
 */
#include "app/MoviePlayer.h"
#include "playback/Playback.h"
#include "support/TestApp.h"
#include "support/TestMovies.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <swf/Clock.h>
#include <swf/render/Renderer.h>
#include <swf/testing/SwfWriter.h>

#include <string>
#include <vector>

namespace {

// Moves the test's clock on and lets the playback catch up, as its timer would.
void step(Playback& playback, swf::SteppedClock& clock, double ms) {
    // The clock moves first because advance() works from the time it then shows. A step of 0 ms
    // still applies waiting commands and input, without moving the movie on.
    clock.step(ms);
    playback.advance();
}

// A mouse event as the window system hands it to the view.
void sendMouse(QWidget& view, QEvent::Type type, QPoint at) {
    // Qt names the button that changed, and a move changes none. The held buttons describe the
    // state after the event, so a release no longer lists the left button.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    // sendEvent delivers before it returns and does not take ownership, so an event on the stack
    // is fine here; postEvent would need one from the heap.
    QApplication::sendEvent(&view, &event);
}

class MoviePlayerTest : public ::testing::Test {
  protected:
    // Tests create their views in the test body, after this has run, because a QWidget needs an
    // application object to exist first.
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
    // The version sits in the upper 16 bits and the lower 16 are zero; a highest version of 10,
    // for example, would read as 0xA0000. It is available without a movie.
    EXPECT_EQ(player.PlayerVersion() >> 16, swf::Player::kHighestSwfVersion);
    EXPECT_EQ(player.PlayerVersion() & 0xffff, 0);
}

TEST_F(MoviePlayerTest, LoadingReportsReadyThenCompleteAndPlays) {
    MoviePlayer player;
    // The spy is attached before setMovie because both state changes have been signalled by the
    // time that call returns.
    QSignalSpy spy(&player, &MoviePlayer::OnReadyStateChange);
    const QString movie = writeTestMovie(folder + "/m.swf", 12);
    player.setMovie(movie);
    EXPECT_EQ(player.Movie(), movie);
    // An assertion rather than an expectation, since the next lines index both entries.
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
    // Frames count from 1 and targets out of range are clamped, not refused. No clock step lies
    // between a command and its query, so the query has to reflect the command already.
    player.GotoFrame(25);
    EXPECT_EQ(player.CurrentFrame().value_or(0), 25);
    EXPECT_FALSE(player.Playing());
    player.GotoFrame(1000); // beyond the end: the last frame
    EXPECT_EQ(player.CurrentFrame().value_or(0), 40);
    player.GotoFrame(0); // before the start: the first frame
    EXPECT_EQ(player.CurrentFrame().value_or(0), 1);
    // The clamped jump left the movie on frame 1, so it is moved away first; otherwise Rewind
    // could do nothing and still pass.
    player.GotoFrame(10);
    player.Rewind();
    EXPECT_EQ(player.CurrentFrame().value_or(0), 1);
    player.Play();
    EXPECT_TRUE(player.Playing());
}

TEST_F(MoviePlayerTest, TheFrameClockAdvancesAtTheMovieRate) {
    swf::SteppedClock clock;
    auto playback = std::make_shared<Playback>(clock);
    MoviePlayer player(playback);
    player.setMovie(writeTestMovie(folder + "/m.swf", 1000, 50.0));
    // At 50 frames a second a frame lasts 20 ms, so 20 steps carry the movie from frame 1 to 21.
    // Its 1000 frames keep it far from looping.
    for (int i = 0; i < 20; ++i)
        step(*playback, clock, 20); // 50 frames a second for 0.4 s
    EXPECT_EQ(player.CurrentFrame().value_or(0), 21);
    player.Stop();
    EXPECT_FALSE(player.Playing());
    // Long enough for five frames, had Stop not taken hold.
    step(*playback, clock, 100);
    EXPECT_EQ(player.CurrentFrame().value_or(0), 21);
    // The program's own timer applies a command without a test's help.
    player.Play();
    // The view's Playing() can answer before a command is applied, as it did after Stop above, so
    // this asks the engine's player. QTRY_VERIFY runs the event loop while it waits, which lets
    // the playback's timer fire.
    QTRY_VERIFY(playback->session().player().playing());
}

TEST_F(MoviePlayerTest, LoopOffStopsAtTheLastFrame) {
    swf::SteppedClock clock;
    auto playback = std::make_shared<Playback>(clock);
    MoviePlayer player(playback);
    // Set before loading, so the setting also has to survive setMovie.
    player.setLoop(false);
    player.setMovie(writeTestMovie(folder + "/m.swf", 5, 100.0));
    EXPECT_FALSE(player.Loop());
    // Four steps of 10 ms reach frame 5 and six more follow. With looping on, ten steps would end
    // on frame 1 again.
    for (int i = 0; i < 10; ++i)
        step(*playback, clock, 10);
    EXPECT_FALSE(player.Playing());
    EXPECT_EQ(player.CurrentFrame().value_or(0), 5);
}

TEST_F(MoviePlayerTest, TwoViewsOfOnePlaybackShowTheSameFrame) {
    swf::SteppedClock clock;
    auto playback = std::make_shared<Playback>(clock);
    MoviePlayer window(playback);
    // Both views now hold the same playback, so loading or commanding through one changes what the
    // other reports.
    MoviePlayer fullScreen(window.sharedPlayback());
    window.resize(200, 150);
    fullScreen.resize(800, 450);
    fullScreen.setScaleMode(3);
    QSignalSpy readyInOther(&fullScreen, &MoviePlayer::OnReadyStateChange);
    window.setMovie(writeTestMovie(folder + "/m.swf", 40, 10.0));
    EXPECT_EQ(readyInOther.count(), 2);
    EXPECT_EQ(fullScreen.Movie(), window.Movie());
    // Three frames at 10 a second: 1 + 3 = 4.
    step(*playback, clock, 300);
    EXPECT_EQ(window.CurrentFrame().value_or(0), 4);
    EXPECT_EQ(fullScreen.CurrentFrame().value_or(0), 4);
    fullScreen.Stop();
    fullScreen.GotoFrame(30);
    EXPECT_EQ(window.CurrentFrame().value_or(0), 30);
    EXPECT_FALSE(window.Playing());
    // Applies the stop and the jump without letting time pass.
    step(*playback, clock, 0);
    window.GotoFrame(12);
    // Time for five frames, yet the frame must stay at 12 because the stop given through the other
    // view still holds.
    step(*playback, clock, 500);
    EXPECT_EQ(fullScreen.CurrentFrame().value_or(0), 12);
    EXPECT_EQ(&window.engine(), &fullScreen.engine());
    // Each view keeps its own scale mode, and draws the same frame.
    EXPECT_EQ(window.ScaleMode(), 0);
    EXPECT_EQ(fullScreen.ScaleMode(), 3);
    const QImage small = window.grab().toImage();
    const QImage large = fullScreen.grab().toImage();
    // The square sits at x = 100 + 11 * 20 twips on frame 12; both views find it there.
    auto orangeAt = [](const QImage& image, QPointF p) {
        // Ranges instead of an exact colour leave room for small differences in drawing.
        const QColor c = image.pixelColor(p.toPoint());
        return c.red() > 200 && c.green() > 100 && c.green() < 160 && c.blue() < 60;
    };
    auto viewPoint = [](const MoviePlayer& view, QPointF twips) {
        // Uses the renderer's own transform, so the sampled pixel follows the drawing whatever the
        // view's size. Mode 3 maps to NoScale and any other value to ShowAll, which covers the two
        // modes used here.
        return swf::render::stageTransform(view.engine().stageRect(), QSizeF(view.size()),
                                           view.ScaleMode() == 3 ? swf::render::ScaleMode::NoScale
                                                                 : swf::render::ScaleMode::ShowAll)
            .map(twips);
    };
    // The extra 200 twips move the point inside the square. (520, 1200) twips is stage pixel (26,
    // 60): the same pixel in the 200 x 150 view, but (326, 210) in the 800 x 450 one, where the
    // unscaled stage is centred with margins of 300 and 150.
    const QPointF square(100 + 11 * 20 + 200, 1200);
    EXPECT_TRUE(orangeAt(small, viewPoint(window, square)));
    EXPECT_TRUE(orangeAt(large, viewPoint(fullScreen, square)));
    // A point on the stage but off the square, which shows that the colour test can fail.
    EXPECT_FALSE(orangeAt(large, viewPoint(fullScreen, QPointF(2000, 2500))));
}

TEST_F(MoviePlayerTest, ThePointerReachesTheMovieInStageCoordinates) {
    swf::SteppedClock clock;
    auto playback = std::make_shared<Playback>(clock);
    MoviePlayer view(playback);
    view.setMovie(writeTestMovie(folder + "/m.swf", 10)); // a 200 x 150 pixel stage
    // One view pixel and the stage position it should map to, at 20 twips to an unscaled pixel.
    struct Case {
        QSize viewSize;
        int scaleMode;
        QPoint at;
        QPoint twips;
    };
    // For the wide view in mode 0 the scale is the smaller of 400/200 and 150/150, so 1, with 100
    // pixels spare on either side; x = 300 is then stage pixel 200, or 4000 twips. In the 100 x
    // 100 view the unscaled stage begins at (-50, -25), so the corner shows stage pixel (50, 25).
    // The last case has to stay last: a later check relies on the pointer it leaves.
    const Case cases[] = {
        {{200, 150}, 0, {0, 0}, {0, 0}},
        {{200, 150}, 0, {100, 75}, {2000, 1500}},
        {{400, 300}, 0, {100, 75}, {1000, 750}}, // twice the size: half the twips per pixel
        {{400, 150}, 0, {100, 0}, {0, 0}},       // wide view: the stage is centred, bars at the sides
        {{400, 150}, 0, {300, 150}, {4000, 3000}},
        {{200, 300}, 0, {0, 75}, {0, 0}}, // tall view: bars above and below
        {{200, 150}, 3, {100, 75}, {2000, 1500}},
        {{400, 300}, 3, {100, 75}, {0, 0}}, // no scaling: the stage's own size, centred
        {{400, 300}, 3, {150, 100}, {1000, 500}},
        {{100, 100}, 3, {0, 0}, {1000, 500}},    // smaller than the stage: only its middle shows
        {{400, 300}, 3, {0, 0}, {-2000, -1500}}, // outside the stage still maps
    };
    for (const Case& c : cases) {
        view.resize(c.viewSize);
        view.setScaleMode(c.scaleMode);
        const QPointF mapped = view.stagePoint(c.at);
        EXPECT_NEAR(mapped.x(), c.twips.x(), 0.5) << c.viewSize.width() << " " << c.scaleMode;
        EXPECT_NEAR(mapped.y(), c.twips.y(), 0.5) << c.viewSize.width() << " " << c.scaleMode;
        sendMouse(view, QEvent::MouseMove, c.at);
        // The move is only queued until the playback advances; 0 ms applies it without changing
        // the frame.
        step(*playback, clock, 0);
        EXPECT_EQ(view.engine().pointerX(), c.twips.x()) << c.viewSize.width() << " " << c.scaleMode;
        EXPECT_EQ(view.engine().pointerY(), c.twips.y()) << c.viewSize.width() << " " << c.scaleMode;
    }
    // Presses and releases carry their position too.
    view.resize(400, 300);
    view.setScaleMode(0);
    // No move is sent before the press, so the new position can only come from the press itself.
    // The view is twice the stage's size, which makes 10 twips a pixel: (40, 60) becomes (400,
    // 600).
    sendMouse(view, QEvent::MouseButtonPress, QPoint(40, 60));
    // Still the x left by the last case in the table.
    EXPECT_EQ(view.engine().pointerX(), -2000); // not before the next advance
    step(*playback, clock, 0);
    EXPECT_EQ(view.engine().pointerX(), 400);
    EXPECT_EQ(view.engine().pointerY(), 600);
    sendMouse(view, QEvent::MouseButtonRelease, QPoint(60, 80));
    step(*playback, clock, 0);
    EXPECT_EQ(view.engine().pointerX(), 600);
    EXPECT_EQ(view.engine().pointerY(), 800);
}

TEST_F(MoviePlayerTest, KeysTheMovieDoesNotUseGoOnToTheWindow) {
    // The window's own keys (Space, Left, Right) reach it through the view
    // while the movie has no use for keys.
    struct Window : QWidget {
        QList<int> keys;
        // Records the key and does not call the base class. Qt passes a key event on to the parent
        // widget when the child ignores it, which is how it gets here.
        void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
    } window;
    // The window is the parent and deletes the view, so the test does not.
    MoviePlayer* view = new MoviePlayer(&window);
    view->setMovie(writeTestMovie(folder + "/m.swf", 10));
    // The test means something only while the movie has no use for keys, so it ends here if that
    // is not so.
    ASSERT_FALSE(view->engine().wantsKeyboard());
    // keyClick sends a press and a release; the window records presses alone, hence one entry per
    // key.
    for (int key : {Qt::Key_Space, Qt::Key_Left, Qt::Key_Right})
        QTest::keyClick(view, static_cast<Qt::Key>(key));
    EXPECT_EQ(window.keys, (QList<int>{Qt::Key_Space, Qt::Key_Left, Qt::Key_Right}));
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
    // The size of 8 is given explicitly because the last header contains zero bytes, at which a
    // QByteArray made from a plain C string would end.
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
        // Closing flushes the bytes to disk before the player opens the file.
        file.close();
        // A fresh player for each case, so that neither an error nor a signal from the case before
        // can satisfy these checks.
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

// A movie that asks for the variables in `file` on its first frame and
// traces `nested` on its second.
std::vector<uint8_t> variablesMovie(const std::string& file) {
    // Appends a push action for one string: the code 0x96, a two-byte length with the low byte
    // first, type 0 for a string, the text and its ending zero. The length counts the type and the
    // zero, so "nested" gives 6 + 2 = 8. The high length byte is fixed at 0, which limits the text
    // to 253 characters.
    auto push = [](std::vector<uint8_t>& code, const std::string& text) {
        code.insert(code.end(), {0x96, static_cast<uint8_t>(text.size() + 2), 0, 0});
        code.insert(code.end(), text.begin(), text.end());
        code.push_back(0);
    };
    std::vector<uint8_t> ask;
    // The address goes on the stack before the target, because GetURL2 takes the target off first.
    // Loading into _level0 puts the variable on the main timeline, where the second frame reads
    // it.
    push(ask, file);
    push(ask, "_level0");
    ask.insert(ask.end(), {0x9a, 1, 0, 0x80, 0}); // GetURL2 loading variables, then the end
    std::vector<uint8_t> tell;
    push(tell, "nested");
    // The stop keeps the movie from looping back and tracing a second time; the test expects
    // exactly one line.
    tell.insert(tell.end(), {0x1c, 0x26, 0x07, 0}); // get, trace, stop, end
    swf::testing::SwfWriter w(10);
    w.doAction(ask);
    w.showFrame();
    w.doAction(tell);
    w.showFrame();
    return w.build();
}

// The program reads the movie's bytes itself, so it must still tell the engine
// where they came from: a movie's loads are read from its own folder.
TEST_F(MoviePlayerTest, AMovieOpenedFromAFileLoadsTheFilesBesideIt) {
    {
        // The scope closes the data file, so its content is on disk before the movie asks for it.
        QFile data(folder + "/vars.txt");
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.write("nested=beside");
    }
    const auto bytes = variablesMovie("vars.txt");
    QFile file(folder + "/loads.swf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file.close();

    swf::SteppedClock clock;
    auto playback = std::make_shared<Playback>(clock);
    std::vector<std::string> lines;
    // Set before the movie is loaded, so no traced line is missed; the handler has to stay in
    // place across setMovie.
    playback->session().player().setTraceHandler([&](const std::string& line) { lines.push_back(line); });
    playback->setMovie(file.fileName());
    ASSERT_EQ(playback->lastError(), QString());
    // Time for the first frame to ask for the variables and for the second to trace the value that
    // arrived.
    for (int i = 0; i < 3; ++i) {
        clock.step(100);
        playback->advance();
    }
    EXPECT_EQ(lines, std::vector<std::string>{"beside"});
}

} // namespace
