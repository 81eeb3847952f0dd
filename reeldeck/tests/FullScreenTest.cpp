/*
 * Tests entering and leaving full screen: the display mode, the full-screen window, and the
 * movie's frame and play state. The screen itself is replaced by a fake that holds a mode for each
 * output and records every change, so a test can compare the mode and count the changes. The main
 * window and the full-screen window show one shared playback session, which is why the frame
 * carries over without loading the movie again. The display fake has to be installed before the
 * main window is started.
 */
#include "playback/FullScreen.h"
#include "app/MoviePlayer.h"
#include "app/TerminationSignal.h"
#include "app/widgets/PictureBox.h"
#include "chrome/Chrome.h"
#include "chrome/MenuBar.h"
#include "chrome/MenuItemView.h"
#include "chrome/MenuLabel.h"
#include "playback/Playback.h"
#include "playback/frmFullScreen.h"
#include "support/FakeDisplayModes.h"
#include "support/WindowFixture.h"

#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

#include <csignal>

namespace {

using Change = DisplayModes::Change;

class FullScreenTest : public WindowFixture {
  protected:
    // The window goes first, while the display object it was started with is still installed.
    // After setInstance(nullptr) the modes pointer must not be used any more.
    void TearDown() override {
        window.reset();
        DisplayModes::setInstance(nullptr);
        WindowFixture::TearDown();
    }

    // A started window on a desktop of the given size, playing a 40-frame movie.
    void startOn(QSize desktop) {
        // Each call installs a new fake, so the recorded changes start from zero and an answer set
        // on an earlier fake is lost.
        modes = &FakeDisplayModes::install(desktop);
        window = start();
        ASSERT_TRUE(window);
        window->openMovieFile(writeTestMovie(makeTempFolder() + "/m.swf", 40));
        settle();
    }

    // The mode of the output that holds the window, as the fake knows it; the real screen is not
    // asked.
    QSize mode() const { return modes->outputs.at(modes->windowOutput); }
    frmFullScreen* fullScreenWindow() const { return window->fullScreen().window(); }
    // Needs an existing full-screen window, so tests check shown() before they use it.
    MoviePlayer* fullScreenPlayer() const { return fullScreenWindow()->FullScreenPlayer(); }
    // The window pointer may still be null before the first entry, which counts as not shown.
    bool shown() const { return fullScreenWindow() && fullScreenWindow()->isVisible(); }
    void pressInFullScreen(Qt::Key key) { QTest::keyClick(fullScreenPlayer(), key); }

    // The command, then Escape, on a desktop of the given size.
    void enterAndLeave(QSize desktop) {
        window->mfullscreen_Click();
        EXPECT_TRUE(shown());
        EXPECT_TRUE(window->state().onFullScreen());
        // Full screen runs in 640 x 480 whatever the desktop size was, so the old size must be
        // remembered for the way back.
        EXPECT_EQ(mode(), QSize(640, 480));
        pressInFullScreen(Qt::Key_Escape);
        EXPECT_FALSE(shown());
        EXPECT_FALSE(window->state().onFullScreen());
        EXPECT_EQ(mode(), desktop);
    }

    // Not owned here; points to the fake that startOn installed last, and stays null in a test
    // that installs none.
    FakeDisplayModes* modes = nullptr;
    std::unique_ptr<frmPlayer> window;
};

TEST_F(FullScreenTest, EveryDesktopGetsItsOwnModeBackOnLeaving) {
    // With three different sizes, putting back one fixed size would fail in at least two rounds.
    for (const QSize desktop : {QSize(1024, 768), QSize(1280, 1024), QSize(1600, 1200)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(desktop.width()).arg(desktop.height()).toStdString());
        startOn(desktop);
        enterAndLeave(desktop);
        // Quitting afterwards has nothing left to put back.
        window->UnloadReelDeck();
        // One change on entering and one on leaving; quitting afterwards must not add a third.
        EXPECT_EQ(modes->changes.size(), 2u);
        EXPECT_EQ(mode(), desktop);
        // The old window has to be gone before the next round replaces the display fake.
        window.reset();
    }
}

TEST_F(FullScreenTest, TheWindowCoversItsScreenWithTheMovie) {
    startOn(QSize(1024, 768));
    window->mfullscreen_Click();
    ASSERT_TRUE(shown());
    // The window is measured against the screen Qt reports, not against the 640 x 480 of the fake.
    const QRect screen = fullScreenWindow()->screen()->geometry();
    EXPECT_EQ(fullScreenWindow()->geometry(), screen);
    EXPECT_TRUE(fullScreenWindow()->isFullScreen());
    EXPECT_EQ(fullScreenPlayer()->size(), screen.size());
    EXPECT_EQ(fullScreenWindow()->windowTitle(), QStringLiteral("Reel Deck (FullScreen)"));
    EXPECT_TRUE(fullScreenWindow()->windowFlags() & Qt::FramelessWindowHint);
    // Command1 waits out of sight.
    EXPECT_FALSE(screen.intersects(QRect(fullScreenWindow()->Command1()->mapToGlobal(QPoint(0, 0)),
                                         fullScreenWindow()->Command1()->size())));
    EXPECT_EQ(fullScreenWindow()->focusWidget(), fullScreenPlayer()) << "keys go to the movie";
}

TEST_F(FullScreenTest, FrameAndPlayStateAreKeptBothWays) {
    // One trip to full screen and back: the state before it, what the user does there, and the
    // state that has to come back.
    struct Case {
        bool playingBefore;
        int frameInFullScreen; // 0: left where it was
        bool playingInFullScreen;
    };
    // In the fourth case the movie plays from frame 7, is sent to frame 31 and stopped in full
    // screen, and must be stopped at 31 in the main window too. In the first case nothing happens,
    // so it comes back at frame 7.
    const Case cases[] = {
        {false, 0, false}, {false, 23, false}, {true, 0, true}, {true, 31, false}, {false, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.playingBefore << " " << c.frameInFullScreen << " " << c.playingInFullScreen);
        startOn(QSize(1024, 768));
        MoviePlayer* player = window->Player();
        player->Stop();
        // Stopped first, so that the movie cannot run on from the frame it is sent to.
        player->GotoFrame(7);
        if (c.playingBefore)
            player->Play();
        settle();
        // Created after the movie has been loaded, so any signal it counts is a second load.
        QSignalSpy reloads(&player->playback(), &Playback::movieChanged);
        // Read instead of assumed to be 7, because a playing movie may have moved on while the
        // events ran.
        const int frameBefore = player->CurrentFrame().value_or(0);

        window->mfullscreen_Click();
        ASSERT_TRUE(shown());
        EXPECT_EQ(&fullScreenPlayer()->engine(), &player->engine()) << "one session, two views";
        EXPECT_EQ(fullScreenPlayer()->Movie(), player->Movie());
        EXPECT_EQ(fullScreenPlayer()->CurrentFrame(), std::optional<int>(frameBefore));
        EXPECT_EQ(fullScreenPlayer()->Playing(), c.playingBefore);

        // What the user does in full screen.
        if (c.frameInFullScreen) {
            fullScreenPlayer()->Stop();
            fullScreenPlayer()->GotoFrame(c.frameInFullScreen);
        }
        if (c.playingInFullScreen)
            fullScreenPlayer()->Play();
        else
            fullScreenPlayer()->Stop();
        settle();
        const int frameReached = fullScreenPlayer()->CurrentFrame().value_or(0);
        // The frame can be foretold only for a stopped movie. For a playing one the test just
        // requires that the frame reached here is the one the main window shows after Escape.
        if (!c.playingInFullScreen) {
            EXPECT_EQ(frameReached, c.frameInFullScreen ? c.frameInFullScreen : frameBefore);
        }

        pressInFullScreen(Qt::Key_Escape);
        ASSERT_FALSE(shown());
        EXPECT_EQ(player->CurrentFrame(), std::optional<int>(frameReached));
        EXPECT_EQ(player->Playing(), c.playingInFullScreen);
        EXPECT_EQ(reloads.count(), 0) << "the movie is never loaded again";
        window.reset();
    }
}

TEST_F(FullScreenTest, EscapeEnterAndCommand1LeaveOtherKeysGoToTheMovie) {
    struct Case {
        const char* how;
        // The action gets the window as an argument because the table is built before there is a
        // full-screen window.
        std::function<void(frmFullScreen&)> act;
        bool leaves;
    };
    const Case cases[] = {
        {"Escape in the movie",
         [](frmFullScreen& w) { QTest::keyClick(w.FullScreenPlayer(), Qt::Key_Escape); }, true},
        {"Return in the movie",
         [](frmFullScreen& w) { QTest::keyClick(w.FullScreenPlayer(), Qt::Key_Return); }, true},
        {"Enter in the movie", [](frmFullScreen& w) { QTest::keyClick(w.FullScreenPlayer(), Qt::Key_Enter); },
         true},
        {"Escape on Command1", [](frmFullScreen& w) { QTest::keyClick(w.Command1(), Qt::Key_Escape); }, true},
        {"Return on Command1", [](frmFullScreen& w) { QTest::keyClick(w.Command1(), Qt::Key_Return); }, true},
        {"Command1 clicked", [](frmFullScreen& w) { w.Command1()->click(); }, true},
        {"a letter", [](frmFullScreen& w) { QTest::keyClick(w.FullScreenPlayer(), Qt::Key_A); }, false},
        {"space", [](frmFullScreen& w) { QTest::keyClick(w.FullScreenPlayer(), Qt::Key_Space); }, false},
        {"F11", [](frmFullScreen& w) { QTest::keyClick(w.FullScreenPlayer(), Qt::Key_F11); }, false},
    };
    startOn(QSize(1280, 1024));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        window->mfullscreen_Click();
        ASSERT_TRUE(shown());
        c.act(*fullScreenWindow());
        EXPECT_EQ(shown(), !c.leaves);
        EXPECT_EQ(window->state().onFullScreen(), !c.leaves);
        EXPECT_EQ(mode(), c.leaves ? QSize(1280, 1024) : QSize(640, 480));
        // Full screen must be left before the next round. Otherwise the next mfullscreen_Click
        // would not enter but merely put the display back.
        if (!c.leaves)
            pressInFullScreen(Qt::Key_Escape);
        ASSERT_FALSE(shown());
    }
}

TEST_F(FullScreenTest, TheToolbarButtonAndTheViewMenuEnter) {
    startOn(QSize(1024, 768));
    // The pointer has to be over Image9 first, since symFullscreen is one of the hover pictures
    // that the click hides again.
    hover(child(*window, "Image9"));
    QTest::mouseClick(child(*window, "symFullscreen"), Qt::LeftButton);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(window->state().onFullScreen());
    EXPECT_TRUE(child(*window, "symFullscreen")->isHidden()) << "the click resets the hover pictures";
    // Leaving first makes the menu command below a real entry and not the second command while
    // full screen is on.
    pressInFullScreen(Qt::Key_Escape);

    MenuItemView* view = window->chrome().menuBar().MenuItemView1();
    // The title opens the menu; its entry is then found by object name and clicked.
    QTest::mouseClick(view->titleLabel(), Qt::LeftButton);
    QTest::mouseClick(view->findChild<MenuLabel*>(QStringLiteral("menu1")), Qt::LeftButton);
    EXPECT_TRUE(shown());
    EXPECT_EQ(mode(), QSize(640, 480));
}

TEST_F(FullScreenTest, TheCommandAgainWhileOnPutsTheDisplayBackAndKeepsTheWindow) {
    startOn(QSize(1600, 1200));
    window->mfullscreen_Click();
    // The second command restores the mode and clears the state but leaves the window up. Escape
    // then merely hides it, so the changes stay at two.
    window->mfullscreen_Click();
    EXPECT_EQ(mode(), QSize(1600, 1200));
    EXPECT_FALSE(window->state().onFullScreen());
    EXPECT_TRUE(shown());
    pressInFullScreen(Qt::Key_Escape);
    EXPECT_FALSE(shown());
    EXPECT_EQ(modes->changes.size(), 2u) << "leaving had nothing left to put back";
}

TEST_F(FullScreenTest, EnteringAndLeavingWorksEveryTime) {
    startOn(QSize(1024, 768));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        enterAndLeave(QSize(1024, 768));
        EXPECT_TRUE(window->Player()->updatesEnabled()) << "the window's view draws again";
    }
    // Three rounds with one change in and one change out each.
    EXPECT_EQ(modes->changes.size(), 6u);
}

TEST_F(FullScreenTest, ARestartAnswerShowsTheMessageAndStillShowsTheMovie) {
    startOn(QSize(1024, 768));
    // Set after startOn, because the answer belongs to the fake installed there.
    modes->answer = Change::RestartNeeded;
    window->mfullscreen_Click();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(
        dialogs->messages[0].text,
        QStringLiteral("Please set at Screen options, that no restart is required, to change resolution."));
    EXPECT_EQ(dialogs->messages[0].icon, Dialogs::Icon::Exclamation);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(window->state().onFullScreen());
    EXPECT_EQ(fullScreenPlayer()->Movie(), window->Player()->Movie());
    // The refused change is still recorded as one request, but the mode stays at the desktop size.
    // Leaving must therefore not ask for another change.
    EXPECT_EQ(mode(), QSize(1024, 768));
    pressInFullScreen(Qt::Key_Escape);
    EXPECT_FALSE(shown());
    EXPECT_EQ(modes->changes.size(), 1u) << "nothing was changed, so nothing is put back";
    EXPECT_EQ(dialogs->messages.size(), 1u);
}

TEST_F(FullScreenTest, QuittingOrTerminationInFullScreenPutsTheDesktopBack) {
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "quit");
        // The counter lives in the fixture and both rounds run in one test, so it has to start
        // from zero each time.
        processEnds = 0;
        startOn(QSize(1280, 1024));
        // Must exist before SIGTERM is raised, since the default action of that signal would end
        // the test process.
        TerminationSignal termination;
        QObject::connect(&termination, &TerminationSignal::terminationRequested, window.get(),
                         &frmPlayer::UnloadReelDeck);
        window->mfullscreen_Click();
        ASSERT_EQ(mode(), QSize(640, 480));
        if (bySignal) {
            ::raise(SIGTERM);
            // The request reaches the window through the event loop, so events are run until the
            // end is counted, at most 100 times.
            for (int i = 0; i < 100 && processEnds == 0; ++i)
                settle();
        } else {
            window->UnloadReelDeck();
        }
        EXPECT_EQ(processEnds, 1);
        EXPECT_EQ(mode(), QSize(1280, 1024));
        EXPECT_FALSE(shown());
        window.reset();
    }
}

TEST_F(FullScreenTest, WithoutAnyDisplayModeFullScreenStillWorks) {
    // startOn would install a fake, so the window is started by hand. The modes pointer stays null
    // here, and mode() must not be called.
    DisplayModes::setInstance(std::make_unique<NoDisplayModes>());
    window = start();
    window->openMovieFile(writeTestMovie(makeTempFolder() + "/m.swf", 40));
    window->mfullscreen_Click();
    EXPECT_TRUE(shown());
    EXPECT_TRUE(window->state().onFullScreen());
    pressInFullScreen(Qt::Key_Escape);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(FullScreenTest, WithoutAMovieTheFullScreenIsEmptyAndLeavesCleanly) {
    modes = &FakeDisplayModes::install(QSize(1024, 768));
    window = start();
    window->mfullscreen_Click();
    ASSERT_TRUE(shown());
    // Without a movie there is no frame at all: the optional is empty, not zero.
    EXPECT_FALSE(fullScreenPlayer()->CurrentFrame().has_value());
    pressInFullScreen(Qt::Key_Escape);
    EXPECT_FALSE(shown());
    EXPECT_EQ(mode(), QSize(1024, 768));
}

} // namespace
