// The web panel in the main window, over the real web engine, against pages
// served by a server the test starts on 127.0.0.1.
#include "support/TestHttpServer.h"
#include "support/WaitFor.h"
#include "support/WindowFixture.h"

#include "app/MoviePlayer.h"
#include "app/WebView.h"
#include "app/widgets/ClickLabel.h"
#include "chrome/Chrome.h"
#include "chrome/MenuBar.h"
#include "chrome/MenuItemView.h"
#include "chrome/MenuLabel.h"
#include "portal/ErrorPage.h"
#include "portal/PortalStartPage.h"

#include <QComboBox>
#include <QFile>
#include <QUrl>
#include <QWebEnginePage>

namespace {

// Copies the entries in list order, so the tests can use contains(), count() and value(). An empty
// box gives an empty list, and value(0) on that is an empty string, not a crash.
QStringList items(QComboBox& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.itemText(i));
    return texts;
}

// Repeats the window's shortening rule for expected captions: text of 30 characters stays whole,
// while 31 or more becomes the first 30 plus three dots, 33 in all. Temp folder paths differ in
// length from machine to machine, so the tests pass the full text through here.
QString caption(const QString& text) {
    return text.size() > 30 ? text.left(30) + QStringLiteral("...") : text;
}

// A file that cannot be opened gives an empty array. The server would then answer 200 with no
// body, and the failure would show only in the tests that wait for the movie's 17 frames.
QByteArray movieBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives every test its own server with a fixed set of pages, and points the start page at that
// server before a window exists. Tests start their windows themselves, since some need a command
// line or must see the panel before it is switched online.
class PortalTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        server = std::make_unique<TestHttpServer>();
        server->page("/reeldeck/portal.htm",
                     "<html><head><title>Portal</title></head><body>portal</body></html>");
        server->page("/plain.htm", "<html><head><title>Plain page</title></head><body>plain</body></html>");
        server->page("/frames.htm", "<html><head><title>Frames</title></head><frameset cols='50%,50%'>"
                                    "<frame src='/left.htm'><frame src='/right.htm'></frameset></html>");
        server->page("/left.htm", "<html><body>left</body></html>");
        server->page("/right.htm", "<html><body>right</body></html>");
        server->set("/moved", {302, "text/html", "", "/plain.htm", false});
        // The cancel test needs a download that is still under way after its request has been
        // counted, so among the replies set here this one alone has the last flag on.
        server->set("/slow.swf", {200, "application/x-shockwave-flash", "", {}, true});
        // The local movie has 12 frames and the one on the server 17, so the frame count alone
        // tells which of them the player holds.
        movies = makeTempFolder();
        movie = writeTestMovie(movies + "/m.swf", 12);
        server->set("/movie.swf", {200,
                                   "application/x-shockwave-flash",
                                   movieBytes(writeTestMovie(movies + "/web.swf", 17)),
                                   {},
                                   false});
        // The start page is set through a free function, not on a window, so the setting would
        // carry over into later tests if TearDown did not put the old one back. The port belongs
        // to this test's server, which is gone by then.
        setPortalStartPage(server->url("/reeldeck/portal.htm"));
    }

    void TearDown() override {
        setPortalStartPage(defaultStartPage);
        WindowFixture::TearDown();
    }

    // A started window has its panel offline, so tests that open the panel by its menu entry
    // switch it online here first. Running an http address in the box does that by itself, and
    // those tests use plain start(). The result is null when the window did not start; callers
    // assert on it.
    std::unique_ptr<frmPlayer> startOnline(const QString& commandLine = QString()) {
        auto window = start(commandLine);
        if (window)
            window->PortalElement()->setOffline(false);
        return window;
    }

    // Types an address into the box and presses Enter (the hidden default button).
    static void run(frmPlayer& window, const QString& text) {
        // setEditText changes only the edit line and adds nothing to the list, so an address found
        // in the list later was put there by the program.
        window.VisitList()->setEditText(text);
        window.VisitRun();
    }

    // Waits for the title and the status text together. The ready text alone may still stand from
    // the page before, and the title alone does not show that the status line has caught up. Gives
    // false when the wait runs out, so callers use it inside ASSERT_TRUE.
    static bool pageTitled(frmPlayer& window, const QString& title) {
        return waitFor([&] {
            return window.PortalElement()->LocationName() == title &&
                   window.Label3()->text() == QStringLiteral("Reel Deck is ready.");
        });
    }

    // runJavaScript returns at once and hands its result to the callback later, so this waits for
    // the done flag before reading the text. Any result is turned into a string, which is why
    // callers compare with "0" and not with a number.
    static QString evaluate(frmPlayer& window, const QString& script) {
        QWebEnginePage* page = window.PortalElement()->page();
        QString text;
        bool done = false;
        page->runJavaScript(script, [&](const QVariant& v) {
            text = v.toString();
            done = true;
        });
        waitFor([&] { return done; });
        return text;
    }

    // Read while the fixture object is built, which is before SetUp replaces the start page.
    // Reading it any later would save the test server's address as the default.
    const QString defaultStartPage = PortalStartPage();
    std::unique_ptr<TestHttpServer> server;
    // The folder has no trailing slash, so file names are joined to it with one. The 12-frame file
    // in it is the movie below.
    QString movies;
    QString movie;
};

// Also covers unloading: closing down a window whose panel was never used must not start the
// engine just to shut it down. The accessors called here must not start it either.
TEST_F(PortalTest, TheWebEngineIsNotStartedUntilThePanelIsUsed) {
    auto window = start();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->PortalElement()->engineStarted());
    EXPECT_TRUE(window->PortalElement()->Offline());
    EXPECT_EQ(window->PortalElement()->Top(), 200);
    window->UnloadReelDeck();
    EXPECT_FALSE(window->PortalElement()->engineStarted());
}

// mvisit_Click is a toggle, so the same call opens and closes the panel. Everything checked after
// the first click has its opposite checked after the second.
TEST_F(PortalTest, OpeningCoversThePlayerAndLoadsTheStartPageClosingUndoesIt) {
    auto window = startOnline();
    ASSERT_TRUE(window);
    MenuItemView* view = window->chrome().menuBar().MenuItemView1();
    auto* cover = child(*window, "Picture4");
    auto* disOpen = child(*window, "disOpen");
    auto* disFullscreen = child(*window, "disFullscreen");

    window->mvisit_Click();
    EXPECT_TRUE(window->state().onWeb());
    EXPECT_FALSE(view->titleLabel()->isEnabled());
    EXPECT_TRUE(cover->isVisible());
    EXPECT_TRUE(disOpen->isVisible());
    EXPECT_TRUE(disFullscreen->isVisible());
    EXPECT_TRUE(window->PortalBrowser()->isVisible());
    // The visibility checks above hold as soon as the click returns, but the address box, the list
    // and the caption depend on the loaded page, so this wait has to come before them.
    ASSERT_TRUE(pageTitled(*window, "Portal"));
    // The start page shows as an empty address box but enters the list.
    EXPECT_EQ(window->VisitList()->currentText(), QString());
    EXPECT_EQ(items(*window->VisitList()).value(0), PortalStartPage());
    EXPECT_EQ(window->txtCaption()->text(), QStringLiteral("Reel Deck - Portal"));
    // The panel covers the movie area.
    EXPECT_GT(window->PortalBrowser()->width(), window->width() / 2);

    window->mvisit_Click();
    EXPECT_FALSE(window->state().onWeb());
    EXPECT_TRUE(view->titleLabel()->isEnabled());
    EXPECT_FALSE(cover->isVisible());
    EXPECT_FALSE(disOpen->isVisible());
    EXPECT_FALSE(disFullscreen->isVisible());
    EXPECT_FALSE(window->PortalBrowser()->isVisible());
    EXPECT_EQ(window->txtCaption()->text(), QStringLiteral("Reel Deck (no movie)"));

    // With a movie loaded, closing names it without parentheses.
    window->openMovieFile(movie);
    // The panel is closed here, so the first click opens it and the second closes it, which writes
    // the caption. "Reel Deck " takes 10 of the 30 characters, so a long path keeps its first 20.
    window->mvisit_Click();
    window->mvisit_Click();
    EXPECT_EQ(window->txtCaption()->text(), caption("Reel Deck " + movie));
}

// The address goes two ways at once: the panel loads it as a page and the player takes it as its
// movie. The player cannot play a page, so the status line is checked both right after the run and
// after the page has loaded, in case the complaint comes late.
TEST_F(PortalTest, RunningAWebAddressOpensThePanelAndHandsTheAddressToThePlayerQuietly) {
    auto window = start();
    ASSERT_TRUE(window);
    window->openMovieFile(movie);
    const QString address = server->url("/plain.htm");
    run(*window, address);
    // The status line says nothing of the player's own about a page.
    EXPECT_FALSE(window->Label3()->text().contains("could not be played"));
    EXPECT_FALSE(window->PortalElement()->Offline());
    EXPECT_TRUE(window->state().onWeb());
    EXPECT_EQ(window->Player()->Movie(), address);
    ASSERT_TRUE(pageTitled(*window, "Plain page"));
    EXPECT_EQ(window->VisitList()->currentText(), address);
    EXPECT_TRUE(items(*window->VisitList()).contains(address));
    EXPECT_EQ(window->txtCaption()->text(), QStringLiteral("Reel Deck - Plain page"));
    EXPECT_FALSE(window->Label3()->text().contains("could not be played"));

    // Closing now names no movie: the player's movie is the page's address.
    window->mvisit_Click();
    EXPECT_EQ(window->txtCaption()->text(), QStringLiteral("Reel Deck (no movie)"));
}

TEST_F(PortalTest, TheOfflineRuleFollowsTheExactScheme) {
    struct Case {
        QString text;
        bool offline;
    };
    const Case cases[] = {
        {"http://127.0.0.1:1/x", false},
        {"HTTP://127.0.0.1:1/x", true},
        {"https://127.0.0.1:1/x", true},
        {"127.0.0.1:1/x", true},
        {"swf", true},
    };
    auto window = start();
    ASSERT_TRUE(window);
    for (const Case& c : cases) {
        run(*window, c.text);
        EXPECT_EQ(window->PortalElement()->Offline(), c.offline) << c.text.toStdString();
    }
}

// In these cases text ending in lower-case swf counts as a movie and closes the panel, even when
// it is nothing but "swf". Empty text closes the panel and a single blank opens it, both without
// touching the player. Other text, such as two blanks or a path ending in .SWF, opens the panel
// and goes to the player as well.
TEST_F(PortalTest, RunningTheBoxTable) {
    struct Case {
        const char* name;
        QString text;
        bool openBefore;
        bool openAfter;
        // True when the player's Movie() must become the text exactly as typed, blanks included;
        // false when it must keep what it held before.
        bool playerGetsIt;
    };
    const Case cases[] = {
        {"movie path closes the panel", movie, true, false, true},
        {"movie path with the panel closed", movie, false, false, true},
        {"empty closes the panel", "", true, false, false},
        {"one blank opens the panel", " ", false, true, false},
        {"two blanks go to the player", "  ", false, true, true},
        {"capital extension is a page", movies + "/m.SWF", false, true, true},
        {"swf alone is a movie", "swf", true, false, true},
    };
    auto window = start();
    ASSERT_TRUE(window);
    for (const Case& c : cases) {
        window->openMovieFile(movie);
        // A marker that no case types. Without it the cases that run the test movie's own path
        // could not show whether the player received the text or simply still held it.
        window->Player()->setMovie(QStringLiteral("/before.swf"));
        // The panel keeps its state from the case before, and the click is a toggle, so it is made
        // only when that state differs from the one wanted.
        if (window->state().onWeb() != c.openBefore)
            window->mvisit_Click();
        run(*window, c.text);
        EXPECT_EQ(window->state().onWeb(), c.openAfter) << c.name;
        EXPECT_EQ(window->Player()->Movie(), c.playerGetsIt ? c.text : QStringLiteral("/before.swf"))
            << c.name;
    }
    // A movie run with the panel closed plays and names itself.
    window->mvisit_Click();
    // The last case left the panel closed. The click before opened it and this one closes it
    // again, so the run below starts with the panel closed.
    window->mvisit_Click();
    run(*window, movie);
    EXPECT_TRUE(window->Player()->Playing());
    EXPECT_EQ(window->Player()->TotalFrames().value_or(0), 12);
    // A movie that was run is named in parentheses, unlike the caption left by closing the panel.
    // "Reel Deck (" is 11 characters, so a long path keeps its first 19 and loses the closing
    // parenthesis.
    EXPECT_EQ(window->txtCaption()->text(), caption("Reel Deck (" + movie + ")"));
}

// Three entries are expected, two for the frames and one for the page that holds them. All three
// carry the outer address, not /left.htm or /right.htm, and repeats are not merged.
TEST_F(PortalTest, APageWithTwoFramesIsListedOncePerCompletedNavigation) {
    auto window = start();
    ASSERT_TRUE(window);
    const QString address = server->url("/frames.htm");
    run(*window, address);
    // The entries come in one by one as the navigations complete, so the count is polled until it
    // reaches three.
    ASSERT_TRUE(waitFor([&] { return items(*window->VisitList()).count(address) == 3; }));
    EXPECT_EQ(window->VisitList()->currentText(), address);
}

// The server answers /moved with a 302 to /plain.htm. The box must then show where the browser
// ended up, not what was typed.
TEST_F(PortalTest, ARedirectIsListedAtItsTarget) {
    auto window = start();
    ASSERT_TRUE(window);
    run(*window, server->url("/moved"));
    ASSERT_TRUE(pageTitled(*window, "Plain page"));
    EXPECT_EQ(window->VisitList()->currentText(), server->url("/plain.htm"));
}

// The German wording is part of what is tested: users see it on the error page, so it is written
// out here in full.
TEST_F(PortalTest, AFailedPageShowsTheErrorPageWithItsCodeAndAddress) {
    struct Case {
        const char* name;
        QString address;
        QString code; // empty: a negative engine code
    };
    // The first address reaches the server and gets an HTTP status. The second never connects, so
    // the code is the engine's own; the test asks only for the minus sign and leaves the number
    // open.
    const Case cases[] = {
        {"not found", server->url("/missing.htm"), "404"},
        {"closed port", QStringLiteral("http://127.0.0.1:%1/x.htm").arg(TestHttpServer::closedPort()), ""},
    };
    // Each case has a fresh window, so an error page found below cannot be left over from the case
    // before.
    for (const Case& c : cases) {
        auto window = start();
        ASSERT_TRUE(window);
        run(*window, c.address);
        // The body can be missing while one page replaces another, so the script falls back to an
        // empty string and the poll goes on until the error page's text is there.
        ASSERT_TRUE(waitFor([&] {
            return evaluate(*window, "document.body ? document.body.innerText : ''").contains("Fehlercode");
        })) << c.name;
        const QString text = evaluate(*window, "document.body.innerText");
        EXPECT_TRUE(text.contains("Sorry... die angeforderte Seite konnte nicht geladen werden.")) << c.name;
        if (!c.code.isEmpty())
            EXPECT_TRUE(text.contains("Fehlercode: " + c.code)) << text.toStdString();
        else
            EXPECT_TRUE(text.contains("Fehlercode: -")) << text.toStdString();
        EXPECT_TRUE(text.contains("URL: " + c.address)) << text.toStdString();
        // A failed load must end in the ready text too. It may come after the page's text does, so
        // it gets its own wait.
        ASSERT_TRUE(waitFor([&] { return window->Label3()->text() == "Reel Deck is ready."; }));
        EXPECT_TRUE(window->PortalElement()->Silent());
    }
}

// Checks the escaping twice: first in the string that errorPage() builds, then in the engine,
// where only real parsing shows whether the tags turned into elements.
TEST_F(PortalTest, AnAddressCarryingMarkupShowsAsTextOnTheErrorPage) {
    const QString address =
        QStringLiteral("http://127.0.0.1:%1/<u>x</u>?q=<script>document.title='owned'</script>")
            .arg(TestHttpServer::closedPort());
    const QString page = errorPage(-7, address);
    EXPECT_FALSE(page.contains("<u>"));
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_TRUE(page.contains("URL: http://127.0.0.1:"));
    EXPECT_TRUE(page.contains("&lt;u&gt;x&lt;/u&gt;"));
    EXPECT_TRUE(page.contains("Fehlercode: -7</font>"));

    auto window = start();
    ASSERT_TRUE(window);
    window->mvisit_Click();
    // Navigate is given the HTML itself here, whereas the tests hand addresses to Navigate2.
    window->PortalElement()->Navigate(page);
    ASSERT_TRUE(waitFor(
        [&] { return evaluate(*window, "document.body ? document.body.innerText : ''").contains("URL:"); }));
    // Counting elements tells text from markup: an escaped tag leaves no element behind, so both
    // counts must be zero.
    EXPECT_EQ(evaluate(*window, "String(document.getElementsByTagName('u').length)"), "0");
    EXPECT_EQ(evaluate(*window, "String(document.getElementsByTagName('script').length)"), "0");
    // innerText gives the characters back as the reader sees them, with &lt; shown as <, so the
    // address must reappear whole and unchanged.
    EXPECT_TRUE(evaluate(*window, "document.body.innerText").contains("URL: " + address));
    // The script in the address sets the title to this word, so the title would give it away if
    // the script had run.
    EXPECT_NE(window->PortalElement()->LocationName(), QStringLiteral("owned"));
}

// The panel is sent to a file address, but the movie must end up in the player. The box and the
// list keep the address as it was given.
TEST_F(PortalTest, ALocalMovieReachedByAFileAddressGoesToThePlayer) {
    auto window = start();
    ASSERT_TRUE(window);
    window->mvisit_Click();
    const QString address = QUrl::fromLocalFile(movie).toString();
    window->PortalElement()->Navigate2(address);
    ASSERT_TRUE(waitFor([&] { return window->Player()->Movie() == movie; }));
    EXPECT_EQ(window->Player()->TotalFrames().value_or(0), 12);
    EXPECT_EQ(window->VisitList()->currentText(), address);
    EXPECT_TRUE(items(*window->VisitList()).contains(address));
}

// The panel is opened first to show that running a movie address closes it, even though the
// address begins with http.
TEST_F(PortalTest, AMovieAtAWebAddressIsDownloadedAndPlayed) {
    auto window = start();
    ASSERT_TRUE(window);
    window->mvisit_Click();
    const QString address = server->url("/movie.swf");
    run(*window, address);
    EXPECT_FALSE(window->state().onWeb());
    // The player reports the address straight after the run, before the bytes have come, so this
    // says nothing about the download. Only the 17 frames below do.
    EXPECT_EQ(window->Player()->Movie(), address);
    ASSERT_TRUE(waitFor([&] { return window->Player()->TotalFrames().value_or(0) == 17; }));
    EXPECT_TRUE(window->Player()->Playing());
    EXPECT_EQ(window->txtCaption()->text(), caption("Reel Deck (" + address + ")"));
}

// Nothing is set up at /absent.swf, so the server answers 404. While a download runs Movie() gives
// its address; after the failure it must be the earlier path again, with that movie's 12 frames.
TEST_F(PortalTest, AFailedDownloadSaysWhyAndKeepsTheMovieOnShow) {
    auto window = start();
    ASSERT_TRUE(window);
    window->openMovieFile(movie);
    const QString address = server->url("/absent.swf");
    run(*window, address);
    ASSERT_TRUE(waitFor([&] { return window->Label3()->text().contains("404"); }));
    EXPECT_EQ(window->Player()->Movie(), movie);
    EXPECT_EQ(window->Player()->TotalFrames().value_or(0), 12);
}

TEST_F(PortalTest, StoppingThePlayerOrOpeningAnotherMovieCancelsADownload) {
    auto window = start();
    ASSERT_TRUE(window);
    window->openMovieFile(movie);
    // Counts the requests the server has seen. Waiting on it makes sure the download has really
    // begun before it is cancelled; the count keeps growing, so the second run waits for 2.
    const auto slowRequests = [&] { return server->requests().count("/slow.swf"); };

    run(*window, server->url("/slow.swf"));
    ASSERT_TRUE(waitFor([&] { return slowRequests() == 1; }));
    // Stop takes back the pending address at once, so the checks after it need no wait. The status
    // line must not go on speaking of a download either.
    window->symStop_Click();
    EXPECT_EQ(window->Player()->Movie(), movie);
    EXPECT_FALSE(window->Label3()->text().contains("download", Qt::CaseInsensitive));

    run(*window, server->url("/slow.swf"));
    ASSERT_TRUE(waitFor([&] { return slowRequests() == 2; }));
    window->openMovieFile(movie);
    // The new movie stays: the cancelled download delivers nothing later.
    run(*window, server->url("/movie.swf"));
    // Of the movies in this test only the one at /movie.swf has 17 frames, so this also shows that
    // a new download still works after two cancelled ones.
    ASSERT_TRUE(waitFor([&] { return window->Player()->TotalFrames().value_or(0) == 17; }));
}

// Covers both ends: with no page visited the two buttons must leave status line, dialogs and panel
// as they were, and with two pages visited they must move between them.
TEST_F(PortalTest, BackAndForwardWithNowhereToGoChangeNothing) {
    auto window = start();
    ASSERT_TRUE(window);
    const QString status = window->Label3()->text();
    window->symBack_Click();
    window->symForward_Click();
    EXPECT_EQ(window->Label3()->text(), status);
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_FALSE(window->state().onWeb());

    run(*window, server->url("/plain.htm"));
    ASSERT_TRUE(pageTitled(*window, "Plain page"));
    // (Not the start page: its address typed into the box turns into an empty text.)
    server->page("/other.htm", "<html><head><title>Other</title></head><body>other</body></html>");
    // A second page gives Back somewhere to go. Each step waits for its title before the next, so
    // no navigation cuts another short.
    run(*window, server->url("/other.htm"));
    ASSERT_TRUE(pageTitled(*window, "Other"));
    window->symBack_Click();
    ASSERT_TRUE(pageTitled(*window, "Plain page"));
    window->symForward_Click();
    ASSERT_TRUE(pageTitled(*window, "Other"));
}

// An address given at start must act like one run from the box: the panel is open as soon as the
// window has started, and the page follows later.
TEST_F(PortalTest, AnAddressOnTheCommandLineOpensThePanelThere) {
    const QString address = server->url("/plain.htm");
    auto window = start(address);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->state().onWeb());
    EXPECT_TRUE(window->PortalBrowser()->isVisible());
    ASSERT_TRUE(pageTitled(*window, "Plain page"));
    EXPECT_EQ(window->VisitList()->currentText(), address);
    EXPECT_TRUE(items(*window->VisitList()).contains(address));
}

} // namespace
