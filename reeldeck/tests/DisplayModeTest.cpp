/*
 * Checks which screen modes the player window sets and puts back, using a fake that records
 * requests instead of touching a display. startOn() installs the fake before the window is made,
 * because the window notes the desktop size as it starts. Tests then switch to 640 x 480, leave by
 * one of several ways, and compare mode() with the desktop they began on. The length of
 * modes->changes shows whether a request was made needlessly.
 */
#include "app/TerminationSignal.h"
#include "playback/ChangeRes.h"
#include "support/FakeDisplayModes.h"
#include "support/WindowFixture.h"

#include <csignal>

namespace {

using Change = DisplayModes::Change;

class DisplayModeTest : public WindowFixture {
  protected:
    // The windows are locals of the test bodies and are gone by now, so none outlives the display
    // modes it was using.
    void TearDown() override {
        DisplayModes::setInstance(nullptr);
        WindowFixture::TearDown();
    }

    std::unique_ptr<frmPlayer> startOn(QSize desktop) {
        modes = &FakeDisplayModes::install(desktop);
        return start();
    }

    // Reads the output the window is on at the time of the call; at() throws if the fake has no
    // such output.
    QSize mode() const { return modes->outputs.at(modes->windowOutput); }

    FakeDisplayModes* modes = nullptr;
};

// A new fake is installed for each desktop, so the count of two covers one round only: the switch
// to 640 x 480 and the way back. The two later exits add nothing.
TEST_F(DisplayModeTest, EveryDesktopGetsItsOwnModeBack) {
    for (const QSize desktop : {QSize(1024, 768), QSize(1280, 1024), QSize(1600, 1200), QSize(848, 480)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(desktop.width()).arg(desktop.height()).toStdString());
        auto window = startOn(desktop);
        EXPECT_EQ(window->changeRes().DesktopWidth(), desktop.width());
        EXPECT_EQ(window->changeRes().DesktopHeight(), desktop.height());
        EXPECT_TRUE(window->changeRes().SetFullScreenResolution());
        EXPECT_EQ(mode(), QSize(640, 480));
        window->RestoreResolution();
        EXPECT_EQ(mode(), desktop);
        EXPECT_FALSE(window->changeRes().changedMode());
        // Nothing more is set on later ways out.
        window->RestoreResolution();
        window->UnloadReelDeck();
        EXPECT_EQ(modes->changes.size(), 2u);
    }
}

TEST_F(DisplayModeTest, QuittingWithoutAChangeSetsNoMode) {
    auto window = startOn(QSize(1280, 1024));
    window->UnloadReelDeck();
    EXPECT_TRUE(modes->changes.empty());
    // The end of the process is counted rather than carried out, which lets the test go on and
    // look at the result.
    EXPECT_EQ(processEnds, 1);
}

TEST_F(DisplayModeTest, QuittingPutsTheDesktopBack) {
    auto window = startOn(QSize(1600, 1200));
    window->changeRes().SetFullScreenResolution();
    window->UnloadReelDeck();
    EXPECT_EQ(mode(), QSize(1600, 1200));
    EXPECT_EQ(processEnds, 1);
}

TEST_F(DisplayModeTest, TerminationPutsTheDesktopBack) {
    auto window = startOn(QSize(1280, 1024));
    // Has to exist before the signal is raised, since the default action of SIGTERM would end the
    // test program.
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::terminationRequested, window.get(),
                     &frmPlayer::UnloadReelDeck);
    window->changeRes().SetFullScreenResolution();
    ASSERT_EQ(mode(), QSize(640, 480));
    ::raise(SIGTERM);
    // The request is handled through the event loop, so the loop is given up to 100 turns and
    // stops at the first recorded end.
    for (int i = 0; i < 100 && processEnds == 0; ++i)
        settle();
    EXPECT_EQ(processEnds, 1);
    EXPECT_EQ(mode(), QSize(1280, 1024));
}

// The single recorded change is the refused request itself. As the mode never changed, quitting
// must not add a second one.
TEST_F(DisplayModeTest, ARestartAnswerIsToldAndChangesNothing) {
    auto window = startOn(QSize(1024, 768));
    modes->answer = Change::RestartNeeded;
    EXPECT_FALSE(window->changeRes().SetFullScreenResolution());
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(
        dialogs->messages[0].text,
        QStringLiteral("Please set at Screen options, that no restart is required, to change resolution."));
    EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Reel Deck"));
    EXPECT_EQ(dialogs->messages[0].icon, Dialogs::Icon::Exclamation);
    window->UnloadReelDeck();
    EXPECT_EQ(modes->changes.size(), 1u) << "nothing to put back";
}

TEST_F(DisplayModeTest, OtherFailuresAreSilent) {
    auto window = startOn(QSize(1024, 768));
    modes->answer = Change::Failed;
    EXPECT_FALSE(window->changeRes().SetFullScreenResolution());
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_FALSE(window->changeRes().changedMode());
}

// The failure is armed after the switch has succeeded, so it hits the first restore. changedMode()
// staying true is what makes UnloadReelDeck() try again, and that attempt brings 1280 x 1024 back.
TEST_F(DisplayModeTest, AFailedRestoreIsTriedAgainAtTheNextWayOut) {
    auto window = startOn(QSize(1280, 1024));
    window->changeRes().SetFullScreenResolution();
    modes->failuresBeforeDone = 1;
    window->RestoreResolution();
    EXPECT_EQ(mode(), QSize(640, 480));
    EXPECT_TRUE(window->changeRes().changedMode());
    window->UnloadReelDeck();
    EXPECT_EQ(mode(), QSize(1280, 1024));
}

// The switch is still requested and counts as a success, but no restore follows: one change in
// all.
TEST_F(DisplayModeTest, ADesktopAlreadyAtTheFullScreenSizeIsLeftAlone) {
    auto window = startOn(QSize(640, 480));
    EXPECT_TRUE(window->changeRes().SetFullScreenResolution());
    window->RestoreResolution();
    EXPECT_EQ(modes->changes.size(), 1u);
    EXPECT_EQ(mode(), QSize(640, 480));
}

// The mode to put back has to be read from the window's current output at the moment of switching.
// The size noted at the start, 1280 x 1024, would be wrong for the second output, and the first
// must stay untouched.
TEST_F(DisplayModeTest, AnotherOutputGetsItsOwnModeBack) {
    auto window = startOn(QSize(1280, 1024));
    // The window has moved to a second output since the start.
    modes->outputs[QStringLiteral("fake-2")] = QSize(1920, 1080);
    modes->windowOutput = QStringLiteral("fake-2");
    window->changeRes().SetFullScreenResolution();
    EXPECT_EQ(modes->outputs.at(QStringLiteral("fake-2")), QSize(640, 480));
    window->RestoreResolution();
    EXPECT_EQ(modes->outputs.at(QStringLiteral("fake-2")), QSize(1920, 1080));
    EXPECT_EQ(modes->outputs.at(QStringLiteral("fake-1")), QSize(1280, 1024));
}

// Calls start() directly because startOn() would install the fake; modes stays null here, so
// mode() cannot be used.
TEST_F(DisplayModeTest, WithoutDisplayModesNothingIsSetAndNothingBreaks) {
    DisplayModes::setInstance(std::make_unique<NoDisplayModes>());
    auto window = start();
    EXPECT_FALSE(window->changeRes().SetFullScreenResolution());
    EXPECT_GT(window->changeRes().DesktopWidth(), 0) << "the screen's size is still recorded";
    window->UnloadReelDeck();
    EXPECT_TRUE(dialogs->messages.empty());
}

} // namespace
