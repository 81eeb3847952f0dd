/*
 * Walks the old-player reminder through a whole main window. A player version is reported, the
 * window is started, and its timer comes up either armed or idle; one tick then shows the reminder
 * and disables the window behind it. The version must be reported before start(), because the
 * timer's state is settled by the time start() returns. From there the reminder can end by OK, by
 * the download picture, by a plain close or by quitting the main window, and the tests check what
 * each way leaves behind in the registry, the window and the process-end count.
 */
#include "playback/VersionReminder.h"
#include "app/MoviePlayer.h"
#include "app/widgets/PictureBox.h"
#include "app/widgets/ShapeRect.h"
#include "chrome/OutsidePages.h"
#include "playback/frmGetPlayer.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

const QString kRemindVersion = QStringLiteral("HKCU\\Software\\Reel Deck\\RemindVersion");

class VersionReminderTest : public WindowFixture {
  protected:
    // The reported version is set through a static call and outlives the window, so it is cleared
    // here; otherwise the test that relies on the engine's own version would depend on the order
    // of the tests.
    void TearDown() override {
        VersionReminder::setReportedVersion(std::nullopt);
        WindowFixture::TearDown();
    }

    // A started window whose player reports `version`, with the reminder shown.
    std::unique_ptr<frmPlayer> startReminded(int version = 0x60000) {
        VersionReminder::setReportedVersion(version);
        auto window = start();
        // EXPECT, because an ASSERT cannot stand in a function that returns a value. The tick is
        // then called by hand, which saves waiting out the interval.
        EXPECT_TRUE(window->PlayerTimer().isActive());
        window->PlayerTimer_Timer();
        return window;
    }
};

TEST_F(VersionReminderTest, OnlyAnOlderPlayerWithTheReminderOnArmsTheTimer) {
    struct Case {
        int version;
        const char* stored; // nullptr: no value
        bool reminded;
    };
    // The limit lies between 0x6ffff (high word 6) and 0x70000 (high word 7), and 0x0a0000 shows
    // that ten counts as more than seven. Among the stored texts just "0" silences the reminder:
    // an empty value and "0 " with a trailing blank still remind.
    const Case cases[] = {
        {0x60000, nullptr, true}, {0x6ffff, "", true},        {0x50000, "1", true},
        {0x60000, "0 ", true},    {0x60000, "0", false},      {0x70000, nullptr, false},
        {0x70001, "1", false},    {0x0a0000, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version << " " << (c.stored ? c.stored : "(none)"));
        // A value from the round before would survive into this one: the 0x70000 round, meant to
        // have none, follows one that stored "0".
        Registry::RegistryDelete(kRemindVersion);
        if (c.stored)
            Registry::RegistryWrite(kRemindVersion, QString::fromLatin1(c.stored), QStringLiteral("REG_SZ"));
        VersionReminder::setReportedVersion(c.version);
        auto window = start();
        EXPECT_EQ(window->PlayerTimer().isActive(), c.reminded);
        EXPECT_EQ(window->PlayerTimer().interval(), 1000);
    }
}

TEST_F(VersionReminderTest, OurOwnEngineNeedsNoReminder) {
    auto window = start();
    EXPECT_GE(window->Player()->PlayerVersion(), VersionReminder::kWantedVersion);
    EXPECT_FALSE(window->PlayerTimer().isActive());
}

TEST_F(VersionReminderTest, TheTickShowsTheReminderOnceOverADisabledWindow) {
    auto window = startReminded();
    frmGetPlayer* reminder = window->versionReminder().window();
    ASSERT_NE(reminder, nullptr);
    EXPECT_TRUE(reminder->isVisible());
    EXPECT_FALSE(window->isEnabled());
    // The tick switches its own timer off, so it cannot put up a second reminder a second later.
    EXPECT_FALSE(window->PlayerTimer().isActive());
    EXPECT_EQ(reminder->windowTitle(), QStringLiteral("Reel Deck"));
    EXPECT_EQ(child<QLabel>(*reminder, "Label7")->text(), QStringLiteral("No movie player 7 or higher!"));
    EXPECT_FALSE(reminder->Check1()->isChecked());
    EXPECT_EQ(reminder->Check1()->text(), QStringLiteral("Don't display this message again"));
    EXPECT_FALSE(reminder->Shape1()->isVisible());
}

TEST_F(VersionReminderTest, OkWritesTheSettingOnlyWhenTicked) {
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        Registry::RegistryDelete(kRemindVersion);
        auto window = startReminded();
        frmGetPlayer* reminder = window->versionReminder().window();
        // Ticking alone changes nothing.
        reminder->Check1()->setChecked(ticked);
        // A missing value reads as an empty text, and comparing QStrings makes no difference
        // between null and empty.
        EXPECT_EQ(Registry::RegistryRead(kRemindVersion), QString());
        QTest::mouseClick(reminder->Command1(), Qt::LeftButton);
        // Unticked, the value stays missing; no "1" is written in its place.
        EXPECT_EQ(Registry::RegistryRead(kRemindVersion), ticked ? QStringLiteral("0") : QString());
        EXPECT_FALSE(reminder->isVisible());
        EXPECT_TRUE(window->isEnabled());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(processEnds, 0);
        // The next start asks again only when it was not switched off.
        auto next = start();
        EXPECT_EQ(next->PlayerTimer().isActive(), !ticked);
    }
}

TEST_F(VersionReminderTest, DownloadOpensThePageAndEndsTheProgram) {
    auto window = startReminded();
    frmGetPlayer* reminder = window->versionReminder().window();
    QTest::mouseClick(reminder->Image2(), Qt::LeftButton);
    ASSERT_EQ(urls->opened.size(), 1u);
    EXPECT_EQ(urls->opened[0].toString(), OutsidePages::PlayerDownloadAddress());
    EXPECT_EQ(urls->opened[0].path(), QStringLiteral("/player/download/download.cgi"));
    // QUrl::path() leaves out the query mark, so the trailing "?" has to be checked on the address
    // text.
    EXPECT_TRUE(
        OutsidePages::PlayerDownloadAddress().endsWith(QStringLiteral("/player/download/download.cgi?")));
    EXPECT_EQ(processEnds, 1);
    EXPECT_FALSE(window->unloading()) << "the quit sequence does not run";
    EXPECT_FALSE(reminder->isVisible());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(VersionReminderTest, TheDownloadButtonIsFramedWhileThePointerIsOnIt) {
    auto window = startReminded();
    frmGetPlayer* reminder = window->versionReminder().window();
    // Sent straight to the widgets: the offscreen platform hands pointer
    // moves to whichever window it finds first at that place.
    auto moveOver = [](QWidget* widget, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    };
    moveOver(reminder->Image2(), reminder->Image2()->rect().center());
    EXPECT_TRUE(reminder->Shape1()->isVisible());
    // Five pixels in from the lower left corner is the form itself. No leave event is sent to the
    // picture, so the move over the form has to take the frame away.
    moveOver(reminder, QPoint(5, reminder->height() - 5));
    EXPECT_FALSE(reminder->Shape1()->isVisible());
}

TEST_F(VersionReminderTest, ClosingTheReminderOtherwiseGivesTheWindowBack) {
    auto window = startReminded();
    frmGetPlayer* reminder = window->versionReminder().window();
    reminder->close();
    EXPECT_FALSE(reminder->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Registry::RegistryRead(kRemindVersion), QString());

    // Quitting while the reminder is up does not bring the main window back.
    window->PlayerTimer_Timer();
    // The tick above put up a second reminder. Unloading has to drop it without the step that a
    // plain close takes, which hands the window back.
    window->UnloadReelDeck();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->versionReminder().window(), nullptr);
}

} // namespace
