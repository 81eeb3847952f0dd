// The browser component over the real web engine, against pages served by a
// server the test starts on 127.0.0.1.
#include "app/WebView.h"
#include "support/TestApp.h"
#include "support/TestHttpServer.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets its own server, view and spies. The members are destroyed in reverse order of
// declaration, so the spies go before the view they watch, and the view before the server that
// feeds it.
class WebViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come first: a widget cannot be made before the application object exists.
        ensureTestApp();
        server = std::make_unique<TestHttpServer>();
        server->page("/plain.htm", "<html><head><title>Plain page</title></head><body>plain</body></html>");
        server->page("/second.htm", "<html><head><title>Second</title></head><body>second</body></html>");
        server->page("/frames.htm", "<html><head><title>Frames</title></head><frameset cols='50%,50%'>"
                                    "<frame src='/left.htm'><frame src='/right.htm'></frameset></html>");
        server->page("/left.htm", "<html><body>left</body></html>");
        server->page("/right.htm", "<html><body>right</body></html>");
        // The fourth field is the redirect target, so /moved leads to /plain.htm.
        server->set("/moved", {302, "text/html", "", "/plain.htm", false});
        server->set("/missing", {404, "text/html", "<html><body>gone</body></html>", {}, false});
        server->set("/slow.htm", {200, "text/html", "", {}, true});
        view = std::make_unique<WebView>();
        view->resize(400, 300);
        view->show();
        // Attached before any navigation, so the counts cover everything the view reports from its
        // first page on.
        before = std::make_unique<QSignalSpy>(view.get(), &WebView::BeforeNavigate2);
        complete = std::make_unique<QSignalSpy>(view.get(), &WebView::NavigateComplete2);
        errors = std::make_unique<QSignalSpy>(view.get(), &WebView::NavigateError);
    }

    // Also true when an error came in, so a caller that needs success must check the errors as
    // well. Completions are counted since the start of the test or the last clear(), not for each
    // page: a second page in the same test needs loaded(2).
    bool loaded(int completions = 1) {
        return waitFor([&] { return complete->count() >= completions || errors->count() > 0; });
    }

    // The script's answer arrives later through a callback, so the event loop has to run until it
    // does. A document without a body gives an empty text.
    QString bodyText() {
        QString text;
        bool done = false;
        page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                              [&](const QVariant& v) {
                                  text = v.toString();
                                  done = true;
                              });
        waitFor([&] { return done; });
        return text;
    }

    QWebEnginePage* page() { return view->page(); }

    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<WebView> view;
    std::unique_ptr<QSignalSpy> before, complete, errors;
};

TEST_F(WebViewTest, TheEngineStartsOnFirstNavigationWithTheValuesSetBefore) {
    view->setTop(200);
    view->setOffline(true);
    view->Stop();
    EXPECT_FALSE(view->GoBack());
    EXPECT_FALSE(view->GoForward());
    EXPECT_EQ(view->LocationURL(), QString());
    EXPECT_FALSE(view->engineStarted());
    // setTop() takes twips and y() gives pixels: 200 / 15 is 13 in whole numbers.
    EXPECT_EQ(view->y(), 200 / 15);

    // Offline from before the start holds once the engine runs.
    ASSERT_TRUE(view->Navigate2(server->url("/plain.htm")));
    // Navigate2() returned true although the view is offline: its result tells that the address
    // was accepted, not that the page will load.
    EXPECT_TRUE(view->engineStarted());
    ASSERT_TRUE(loaded());
    ASSERT_EQ(errors->count(), 1);
    EXPECT_EQ(complete->count(), 0);
    // The third argument is the status. HTTP statuses are positive, so a negative number marks a
    // failure in the engine, before any answer came from a server.
    EXPECT_LT(errors->at(0).at(2).toInt(), 0);
    // The refusal happens before the network is touched; the server never saw a request.
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(WebViewTest, APlainPageCompletesOnceWithItsAddressAndTitle) {
    ASSERT_TRUE(view->Navigate2(server->url("/plain.htm")));
    ASSERT_TRUE(loaded());
    // The title can arrive apart from the completion, so it gets its own wait.
    ASSERT_TRUE(waitFor([&] { return view->LocationName() == QStringLiteral("Plain page"); }));
    EXPECT_EQ(errors->count(), 0);
    EXPECT_EQ(complete->count(), 1);
    EXPECT_GE(before->count(), 1);
    EXPECT_EQ(view->LocationURL(), server->url("/plain.htm"));
    EXPECT_TRUE(view->Visible());
}

TEST_F(WebViewTest, APageWithTwoFramesCompletesThreeTimes) {
    ASSERT_TRUE(view->Navigate2(server->url("/frames.htm")));
    ASSERT_TRUE(loaded(3));
    EXPECT_EQ(errors->count(), 0);
    // One completion for each of the two frames and one for the page that holds them; the address
    // stays that of the outer page.
    EXPECT_EQ(complete->count(), 3);
    EXPECT_EQ(view->LocationURL(), server->url("/frames.htm"));
    EXPECT_TRUE(server->requests().contains("/left.htm"));
    EXPECT_TRUE(server->requests().contains("/right.htm"));
}

TEST_F(WebViewTest, FailuresReportTheStatusOrTheEngineCode) {
    struct Case {
        const char* name;
        QString address;
        int status; // 0: any negative code
    };
    // The first address gets an HTTP answer, so its 404 is passed on. Nobody listens at the
    // second, so there is no status and the engine's own negative code is reported.
    const Case cases[] = {
        {"not found", server->url("/missing"), 404},
        {"closed port", QStringLiteral("http://127.0.0.1:%1/x.htm").arg(TestHttpServer::closedPort()), 0},
    };
    for (const Case& c : cases) {
        // Both rounds share one view and its spies; an error left from the first would end the
        // second wait at once.
        errors->clear();
        complete->clear();
        ASSERT_TRUE(view->Navigate2(c.address)) << c.name;
        ASSERT_TRUE(waitFor([&] { return errors->count() > 0; })) << c.name;
        EXPECT_EQ(errors->at(0).at(0).toString(), c.address) << c.name;
        if (c.status)
            EXPECT_EQ(errors->at(0).at(2).toInt(), c.status) << c.name;
        else
            EXPECT_LT(errors->at(0).at(2).toInt(), 0) << c.name;
        // The server sent a readable body with its 404, yet the page still counts as failed and
        // not as completed.
        EXPECT_EQ(complete->count(), 0) << c.name;
    }
}

TEST_F(WebViewTest, ARedirectCompletesAtItsTarget) {
    ASSERT_TRUE(view->Navigate2(server->url("/moved")));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(errors->count(), 0);
    EXPECT_EQ(view->LocationURL(), server->url("/plain.htm"));
}

TEST_F(WebViewTest, StopEndsASlowPageWithoutCompletionOrError) {
    ASSERT_TRUE(view->Navigate2(server->url("/slow.htm")));
    // Stop() must hit a load that is under way, so the test first waits until the server has the
    // request.
    ASSERT_TRUE(waitFor([&] { return server->requests().contains("/slow.htm"); }));
    view->Stop();
    // A later page shows that the engine went on; the stopped one reported nothing.
    ASSERT_TRUE(view->Navigate2(server->url("/plain.htm")));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(errors->count(), 0);
    ASSERT_EQ(complete->count(), 1);
    EXPECT_EQ(complete->at(0).at(0).toString(), server->url("/plain.htm"));
}

TEST_F(WebViewTest, AnAboutAddressCarryingHtmlShowsThatHtml) {
    const QString address = QStringLiteral("about:<html><body><p>shown <b>here</b></p></body></html>");
    ASSERT_TRUE(view->Navigate(address));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(view->LocationURL(), address);
    // innerText drops the tags, so this proves that the HTML was rendered and not shown as source,
    // while LocationURL() keeps the address as it was given.
    EXPECT_EQ(bodyText().trimmed(), QStringLiteral("shown here"));
}

TEST_F(WebViewTest, BackAndForwardStepThroughTheHistoryAndFailAtItsEnds) {
    ASSERT_TRUE(view->Navigate2(server->url("/plain.htm")));
    ASSERT_TRUE(loaded(1));
    // The history holds a single entry, so there is nothing to go back to.
    EXPECT_FALSE(view->GoBack());
    ASSERT_TRUE(view->Navigate2(server->url("/second.htm")));
    ASSERT_TRUE(loaded(2));
    EXPECT_FALSE(view->GoForward());
    // True means that the step was begun. The address changes later, which is why each step is
    // followed by a wait for it.
    ASSERT_TRUE(view->GoBack());
    ASSERT_TRUE(waitFor([&] { return view->LocationURL() == server->url("/plain.htm"); }));
    ASSERT_TRUE(view->GoForward());
    ASSERT_TRUE(waitFor([&] { return view->LocationURL() == server->url("/second.htm"); }));
}

TEST_F(WebViewTest, OfflineRefusesTheNetworkButNotLocalFiles) {
    QTemporaryDir dir;
    QFile file(dir.filePath("local.htm"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>Local</title></head><body>local</body></html>");
    // Closing flushes the text to disk before the engine reads it. The directory object has to
    // live until the end of the test, since it deletes its files when destroyed.
    file.close();
    view->setOffline(true);
    ASSERT_TRUE(view->Navigate2(file.fileName()));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(errors->count(), 0);
    // A bare path went in and a file address comes out.
    EXPECT_EQ(view->LocationURL(), QUrl::fromLocalFile(file.fileName()).toString());

    complete->clear();
    ASSERT_TRUE(view->Navigate2(server->url("/plain.htm")));
    ASSERT_TRUE(waitFor([&] { return errors->count() > 0; }));
    EXPECT_TRUE(server->requests().isEmpty());

    // The switch works on an engine that is already running. The errors are cleared too, since
    // loaded() would otherwise return at once on the refusal from the step before.
    view->setOffline(false);
    errors->clear();
    complete->clear();
    ASSERT_TRUE(view->Navigate2(server->url("/plain.htm")));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(errors->count(), 0);
}

TEST_F(WebViewTest, ASilentPageRaisesNoDialogOfItsOwn) {
    view->setSilent(true);
    // Each of the three calls normally holds the script until someone answers, so the title set
    // after them is the proof that none did.
    server->page("/alert.htm", "<html><head><title>Asked</title></head><body>"
                               "<script>alert('hi'); confirm('sure?'); prompt('name?');"
                               "document.title='Done'</script></body></html>");
    ASSERT_TRUE(view->Navigate2(server->url("/alert.htm")));
    ASSERT_TRUE(loaded());
    // The script ran past the three dialogs without anyone answering them.
    ASSERT_TRUE(waitFor([&] { return view->LocationName() == QStringLiteral("Done"); }));
}

TEST_F(WebViewTest, TextsThatMakeNoAddressLoadNothing) {
    // An empty or blank text is turned down before the engine is started for it.
    EXPECT_FALSE(view->Navigate2(QString()));
    EXPECT_FALSE(view->Navigate2(QStringLiteral(" ")));
    EXPECT_FALSE(view->engineStarted());
}

} // namespace
