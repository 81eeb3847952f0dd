/*
 * Opens the address dialog from the main window and checks what text it starts with and how it
 * leaves the window and the movie. Opening disables the window and pauses the movie, and the ways
 * out tested here enable the window again. Cancelling or closing resumes the movie. The Open
 * button goes by the text: the movie on show just closes the dialog, another movie file is played,
 * and a page address opens the web panel while the movie stays paused. One test serves its pages
 * from a local HTTP server and changes the global start page while it runs.
 */
#include "support/TestHttpServer.h"
#include "support/WaitFor.h"
#include "support/WindowFixture.h"

#include "app/MoviePlayer.h"
#include "app/WebView.h"
#include "portal/Portal.h"
#include "portal/PortalStartPage.h"
#include "portal/frmInternet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class InternetDialogTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        movies = makeTempFolder();
        // The two movies differ in length, 12 frames against 9, so the frame count shows which one
        // is loaded.
        movie = writeTestMovie(movies + "/m.swf", 12);
        other = writeTestMovie(movies + "/other.swf", 9);
    }

    // The click returns while the dialog is still open, so the test can go on working with it. The
    // pointer belongs to the window's portal and must not be deleted here. EXPECT is used because
    // the fatal ASSERT macros do not compile in a function that returns a value.
    frmInternet* open(frmPlayer& window) {
        window.minternet_Click();
        frmInternet* dialog = window.portal().internetDialog();
        EXPECT_NE(dialog, nullptr);
        if (dialog)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return dialog;
    }

    // Static, so that the lambdas in the table of exits can call it without a capture. A missing
    // button ends this function but not the calling test.
    static void click(frmInternet& dialog, const char* button) {
        auto* b = dialog.findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QString movies, movie, other;
};

TEST_F(InternetDialogTest, OpeningPausesTheMovieDisablesTheWindowAndTakesTheBoxTextOnce) {
    auto window = start();
    ASSERT_TRUE(window);
    window->openMovieFile(movie);
    // Opening the movie has put its path in the address box. The box is emptied so that the dialog
    // falls back to the bare scheme checked below.
    window->VisitList()->setEditText(QString());
    frmInternet* dialog = open(*window);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(window->Player()->Playing());
    EXPECT_EQ(dialog->URLTXT()->text(), QStringLiteral("http://"));
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);

    dialog->URLTXT()->setText(QStringLiteral("typed last"));
    click(*dialog, "CancelBTN");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->Player()->Playing());

    // A later opening keeps what was typed; the box is not read again.
    window->VisitList()->setEditText(movie);
    EXPECT_EQ(open(*window)->URLTXT()->text(), QStringLiteral("typed last"));
}

TEST_F(InternetDialogTest, TheFirstOpeningTakesTheAddressBoxText) {
    auto window = start();
    ASSERT_TRUE(window);
    window->openMovieFile(movie);
    EXPECT_EQ(open(*window)->URLTXT()->text(), movie);
}

TEST_F(InternetDialogTest, OpenWithTheMovieOnShowOnlyCloses) {
    auto window = start();
    ASSERT_TRUE(window);
    window->openMovieFile(movie);
    const int listed = window->VisitList()->count();
    frmInternet* dialog = open(*window);
    dialog->URLTXT()->setText(movie);
    click(*dialog, "OpenBTN");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(window->isEnabled());
    // Unlike cancelling, Open leaves the movie paused here, even though it is the one already on
    // show.
    EXPECT_FALSE(window->Player()->Playing());
    EXPECT_EQ(window->VisitList()->count(), listed);
}

TEST_F(InternetDialogTest, OpenWithAMovieAddressPlaysItAndListsIt) {
    auto window = start();
    ASSERT_TRUE(window);
    window->openMovieFile(other);
    // After both openings the list holds two entries and the other movie is not the current one,
    // so the dialog has a real change to make. The new entry then becomes the third, at index 2.
    window->openMovieFile(movie);
    frmInternet* dialog = open(*window);
    dialog->URLTXT()->setText(other);
    click(*dialog, "OpenBTN");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->Player()->Movie(), other);
    EXPECT_TRUE(window->Player()->Playing());
    // A missing frame count becomes 0 and fails the comparison.
    EXPECT_EQ(window->Player()->TotalFrames().value_or(0), 9);
    EXPECT_EQ(window->VisitList()->currentText(), other);
    // Listed again even though it is there already.
    EXPECT_EQ(window->VisitList()->count(), 3);
    EXPECT_EQ(window->VisitList()->itemText(2), other);
}

TEST_F(InternetDialogTest, OpenWithAPageOpensThePanelThereAndLeavesTheMoviePaused) {
    TestHttpServer server;
    server.page("/reeldeck/portal.htm", "<html><head><title>Portal</title></head></html>");
    server.page("/page.htm", "<html><head><title>Page</title></head></html>");
    // The start page is a global setting. It is pointed at the local server before the window is
    // created, and the old value is put back at the end for later tests.
    const QString before = PortalStartPage();
    setPortalStartPage(server.url("/reeldeck/portal.htm"));
    auto window = start();
    ASSERT_TRUE(window);
    window->openMovieFile(movie);
    window->PortalElement()->setOffline(false);
    frmInternet* dialog = open(*window);
    dialog->URLTXT()->setText(server.url("/page.htm"));
    click(*dialog, "OpenBTN");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->state().onWeb());
    EXPECT_FALSE(window->Player()->Playing());
    EXPECT_EQ(window->Player()->Movie(), movie);
    EXPECT_FALSE(window->PortalElement()->Offline());
    // The page loads asynchronously, so its title has to be waited for. The two served pages have
    // different titles, and "Page" proves that the typed address was loaded and not the start
    // page.
    ASSERT_TRUE(waitFor([&] { return window->PortalElement()->LocationName() == QStringLiteral("Page"); }));
    setPortalStartPage(before);
}

TEST_F(InternetDialogTest, OpenWithTheUnchangedSchemeAsksThePanelForIt) {
    auto window = start();
    ASSERT_TRUE(window);
    // No movie was opened, so the dialog starts with the bare scheme. Open does not treat that
    // text as empty input: it still switches to the web panel.
    frmInternet* dialog = open(*window);
    ASSERT_EQ(dialog->URLTXT()->text(), QStringLiteral("http://"));
    click(*dialog, "OpenBTN");
    EXPECT_TRUE(window->state().onWeb());
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(InternetDialogTest, EveryWayOutEnablesTheWindow) {
    struct Case {
        const char* name;
        std::function<void(frmInternet&)> leave;
        bool plays;
    };
    const Case cases[] = {
        {"cancel", [](frmInternet& d) { click(d, "CancelBTN"); }, true},
        {"close button",
         [](frmInternet& d) { QTest::mouseClick(d.findChild<QWidget*>("symQuit"), Qt::LeftButton); }, true},
        {"closed by the system", [](frmInternet& d) { d.close(); }, true},
    };
    auto window = start();
    ASSERT_TRUE(window);
    window->openMovieFile(movie);
    // The rounds share one window, so each exit must leave it in a state from which the dialog can
    // be opened again.
    for (const Case& c : cases) {
        // The exit before has set the movie playing. Stopping it makes sure that the check at the
        // end of the round sees this exit start it.
        window->Player()->Stop(); // paused before: leaving plays all the same
        frmInternet* dialog = open(*window);
        EXPECT_FALSE(window->isEnabled()) << c.name;
        c.leave(*dialog);
        EXPECT_FALSE(dialog->isVisible()) << c.name;
        EXPECT_TRUE(window->isEnabled()) << c.name;
        EXPECT_EQ(window->Player()->Playing(), c.plays) << c.name;
    }
}

TEST_F(InternetDialogTest, TheCloseButtonLightsOverItsPictureAndGoesOutOverTheTitle) {
    auto window = start();
    ASSERT_TRUE(window);
    frmInternet* dialog = open(*window);
    auto* image3 = dialog->findChild<QWidget*>("Image3");
    auto* symQuit = dialog->findChild<QWidget*>("symQuit");
    auto* title = dialog->findChild<QWidget*>("Label7");
    ASSERT_TRUE(image3 && symQuit && title);
    // Clear of the main window: a pointer over both windows reaches the first
    // one the offscreen platform finds, which may be the main window.
    dialog->move(window->frameGeometry().right() + 40, window->y());
    EXPECT_FALSE(symQuit->isVisible());
    hover(image3);
    EXPECT_TRUE(symQuit->isVisible());
    hover(title);
    EXPECT_FALSE(symQuit->isVisible());
    // Closing the dialog enables the main window again before the test ends.
    click(*dialog, "CancelBTN");
}

} // namespace
