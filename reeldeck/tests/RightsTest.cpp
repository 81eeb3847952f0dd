#include "tools/Rights.h"
#include "app/MoviePlayer.h"
#include "app/WebView.h"
#include "app/widgets/ClickLabel.h"
#include "chrome/OutsidePages.h"
#include "support/WindowFixture.h"
#include "tools/ToolWindows.h"

#include <QPushButton>

namespace {

class RightsTest : public WindowFixture {
  protected:
    // A started window playing a movie of 40 frames.
    std::unique_ptr<frmPlayer> startPlaying() {
        const QString movie = writeTestMovie(makeTempFolder() + "/movie.swf", 40);
        auto window = start(movie);
        // An EXPECT, because gtest's ASSERT macros return without a value and so cannot stand in a
        // function that returns the window.
        EXPECT_TRUE(window->Player()->Playing());
        return window;
    }
};

TEST_F(RightsTest, OpeningPausesTheMovieAndOkResumesIt) {
    auto window = startPlaying();
    // Both rounds use one window. The first ends with the movie playing, so the second has to stop
    // it by hand to open the dialog over a paused movie.
    for (const bool pausedBefore : {false, true}) {
        SCOPED_TRACE(pausedBefore);
        if (pausedBefore)
            window->Player()->Stop();
        window->mcopyrights_Click();
        Rights* rights = window->tools().rights();
        ASSERT_NE(rights, nullptr);
        EXPECT_TRUE(rights->isVisible());
        EXPECT_FALSE(window->isEnabled());
        EXPECT_FALSE(window->Player()->Playing());
        EXPECT_EQ(rights->windowTitle(), QStringLiteral("Reel Deck Copyright"));
        EXPECT_EQ(child<QLabel>(*rights, "Label1")->text(), QStringLiteral("Reel Deck 3.2"));
        EXPECT_EQ(child<QLabel>(*rights, "Label7")->text(), QStringLiteral("Reel Deck copyright"));

        QTest::mouseClick(rights->Command1(), Qt::LeftButton);
        EXPECT_FALSE(rights->isVisible());
        EXPECT_TRUE(window->isEnabled());
        EXPECT_TRUE(window->Player()->Playing()) << "the movie plays after the dialog either way";
    }
}

TEST_F(RightsTest, ThePageIsTheShippedOneLoadedOnce) {
    auto window = startPlaying();
    window->mcopyrights_Click();
    Rights* rights = window->tools().rights();
    EXPECT_TRUE(rights->WebBrowser()->Offline());
    EXPECT_EQ(rights->WebBrowser()->requestedAddress(), folder + QStringLiteral("/copyright.htm"));
    QTest::mouseClick(rights->Command1(), Qt::LeftButton);

    // The second opening shows the same dialog without asking for the page again.
    rights->WebBrowser()->Navigate2(QStringLiteral("about:blank"));
    window->mcopyrights_Click();
    EXPECT_EQ(window->tools().rights(), rights);
    EXPECT_EQ(rights->WebBrowser()->requestedAddress(), QStringLiteral("about:blank"));
}

// The opened addresses are recorded in a list, so the test can see that one click opens exactly
// one. The dialog stays up, and so the window must stay disabled and the movie paused.
TEST_F(RightsTest, TheLinkOpensTheMakersSiteAndLeavesTheDialogOpen) {
    auto window = startPlaying();
    window->mcopyrights_Click();
    Rights* rights = window->tools().rights();
    EXPECT_EQ(rights->Label4()->text(), OutsidePages::AboutLinkAddress());
    QTest::mouseClick(rights->Label4(), Qt::LeftButton);
    ASSERT_EQ(urls->opened.size(), 1u);
    EXPECT_EQ(urls->opened[0].toString(), OutsidePages::AboutLinkAddress());
    EXPECT_TRUE(rights->isVisible());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(window->Player()->Playing());
}

TEST_F(RightsTest, ClosingByTheSystemResumesToo) {
    auto window = startPlaying();
    window->mcopyrights_Click();
    Rights* rights = window->tools().rights();
    // Closes the dialog without its button, so resuming must hang on the closing itself and not on
    // the button's click.
    rights->close();
    EXPECT_FALSE(rights->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->Player()->Playing());
}

} // namespace
