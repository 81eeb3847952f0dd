/*
 * Starts the main window through MainModule::Main in a made-up program folder and checks what a
 * user would see: control names, layout in twips, the fate of the command line, quitting, edge
 * dragging and the status line. The fixture empties the registry root and installs scripted
 * dialogs before each of its tests, so a message lands in a list instead of on the screen. Its
 * start() replaces the window's process end with a counter and lets events run before handing the
 * window over. The StartUp and StatusLineElision tests do without the fixture and prepare the
 * application themselves where they need it.
 */
#include "app/frmPlayer.h"
#include "app/MainModule.h"
#include "app/MoviePlayer.h"
#include "app/Registry.h"
#include "app/Twips.h"
#include "app/WebView.h"
#include "app/widgets/ClickLabel.h"
#include "app/widgets/StatusLine.h"
#include "support/ScriptedDialogs.h"
#include "support/TestApp.h"
#include "support/TestMovies.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// SetUp deletes this key, so stored settings and address history from an earlier test can't leak
// into the next. The checks for an empty VisitList rest on that.
const QString kRoot = QStringLiteral("HKCU\\Software\\Reel Deck\\");

// Twips as the layout sees them may differ from the designed value by the
// rounding of one pixel.
constexpr int kOnePixel = kTwipsPerPixel;

// The layout is designed in twips while Qt works in whole pixels. These three convert back, and
// they share one signature so that a table of cases can hold them as function pointers.
int twipsX(QWidget* w) { return pixelsToTwips(w->x()); }
int twipsWidth(QWidget* w) { return pixelsToTwips(w->width()); }
int twipsHeight(QWidget* w) { return pixelsToTwips(w->height()); }

// Lets queued resize, paint and window state events arrive. Several short rounds are used because
// handling one event can post another; a single pass could leave a layout half done. It waits at
// least 25 ms, 5 rounds of 5 ms.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
}

class MainWindowTest : public ::testing::Test {
protected:
    // The application object has to exist before any widget is made, so ensureTestApp comes first.
    // The dialogs and the emptied registry must be in place before start(), because Main reads its
    // surroundings while it loads.
    void SetUp() override {
        ensureTestApp();
        dialogs = &ScriptedDialogs::install();
        Registry::RegistryDelete(kRoot);
        folder = makeProgramFolder();
    }

    // Returns null when Main gives no window, so callers assert on the result before using it. The
    // window's process end callback captures the fixture, which is sound because each test holds
    // the window in a local that dies before the fixture does.
    std::unique_ptr<frmPlayer> start(const QString& commandLine = QString()) {
        auto window = MainModule::Main(folder, commandLine);
        // The counter is set after Main has returned, so it counts quits from here on and not one
        // that happens during loading.
        if (window)
            window->setProcessEnd([this] { ++processEnds; });
        settle();
        return window;
    }

    // Looks a control up by its object name and type. A miss is recorded as a failure with the
    // name, but the test runs on and the caller receives null.
    template <typename T = QWidget>
    static T* child(frmPlayer& window, const char* name) {
        T* found = window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    ScriptedDialogs* dialogs = nullptr;
    QString folder;
    int processEnds = 0;
};

// The names are a contract: findChild looks them up as strings, so renaming an object compiles
// without complaint and shows up here.
TEST_F(MainWindowTest, EveryControlStandsUnderItsName) {
    auto window = start();
    ASSERT_TRUE(window);
    const char* names[] = {"Shape1",  "Line2",   "Line1",     "Line5",    "Image25",  "txtCaption",
                           "Picture1", "Shape2", "Line4",     "MenuItemFile1", "MenuItemView1",
                           "MenuItemExtras1", "MenuItemHelp1", "Picture3", "Image1", "VisitList",
                           "Picture2", "VisitButton", "Player", "PortalBrowser", "PortalElement",
                           "Image12", "InfoBar", "Shape4", "Shape3", "Slider", "Image13", "Image14",
                           "Image15", "symPlay", "symPause", "symStop", "Picture4", "Image16", "Image29",
                           "Label3", "Picture9", "symMin", "symMax", "symQuit", "symNav", "symBack",
                           "symForward", "symOpen", "symFullscreen", "symWeb", "symHelp", "disOpen",
                           "disFullscreen"};
    for (const char* name : names)
        child(*window, name);
    EXPECT_EQ(window->txtCaption()->text(), QStringLiteral("Reel Deck (no movie)"));
    EXPECT_EQ(window->Label3()->text(), QStringLiteral("ReelDeck is ready."));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Reel Deck"));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(MainWindowTest, LoadSizesAndLaysOutTheWindow) {
    auto window = start();
    ASSERT_TRUE(window);
    EXPECT_EQ(pixelsToTwips(window->width()), 7230);
    EXPECT_EQ(pixelsToTwips(window->height()), 6630);
    struct Case {
        const char* name;
        int value;
        int (*measure)(QWidget*);
    };
    // Each expected value is the designed window size of 7230 by 6630 twips less a fixed margin,
    // or a fixed place. Picture3, for example, is 7230 - 500 = 6730 wide. A control's name may
    // stand twice, as Player does, once for its width and once for its height.
    const Case cases[] = {
        {"Picture1", 5530, twipsX},     {"Picture2", 6480, twipsX},  {"Picture9", 7230 - 370, twipsX},
        {"Picture3", 7230 - 500, twipsWidth}, {"txtCaption", 7230 - 50, twipsWidth},
        {"VisitList", 7230 - 1050, twipsWidth}, {"Player", 7110, twipsWidth}, {"Player", 3150, twipsHeight},
        {"Shape1", 7230, twipsWidth},   {"Shape2", 7230, twipsWidth}, {"Shape3", 7230 - 97, twipsWidth},
        {"Shape4", 7230 - 97, twipsWidth}, {"InfoBar", 7230, twipsWidth},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.measure(child(*window, c.name)), c.value, kOnePixel) << c.name;
    // The bottom bar stays at the bottom.
    QWidget* infoBar = child(*window, "InfoBar");
    // Compared in pixels without tolerance: a bar one pixel short would leave a visible gap under
    // it.
    EXPECT_EQ(infoBar->y() + infoBar->height(), window->height());
    // The default button went out of sight.
    EXPECT_LT(child(*window, "VisitButton")->x(), 0);
}

// Both sides are below the minimum of 6200 by 4000 twips, so both must grow back. The movie area
// keeps the margins it has at the starting size: 7230 - 7110 = 120 across gives 6200 - 120 = 6080,
// and 6630 - 3150 = 3480 down gives 4000 - 3480 = 520.
TEST_F(MainWindowTest, TooSmallASizeSpringsBackToTheMinimum) {
    auto window = start();
    ASSERT_TRUE(window);
    window->resize(twipsToPixels(5000), twipsToPixels(3000));
    settle();
    EXPECT_NEAR(pixelsToTwips(window->width()), 6200, kOnePixel);
    EXPECT_NEAR(pixelsToTwips(window->height()), 4000, kOnePixel);
    // At the minimum size the movie area is 6080 wide and 520 high.
    EXPECT_NEAR(twipsWidth(window->Player()), 6080, kOnePixel);
    EXPECT_NEAR(twipsHeight(window->Player()), 520, kOnePixel);
    EXPECT_GT(child(*window, "VisitList")->width(), 0);
}

TEST_F(MainWindowTest, MaximiseThenRestoreGivesBackTheNormalSize) {
    auto window = start();
    ASSERT_TRUE(window);
    const QSize normal = window->size();
    // Shown by hand first, so that the later check for a hidden symMax proves the click hid it and
    // doesn't pass on a picture that was hidden all along.
    window->findChild<QWidget*>("symMax")->show();
    window->symMax_Click();
    settle();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_FALSE(window->findChild<QWidget*>("symMax")->isVisible()); // hover pictures reset
    EXPECT_GT(window->Player()->width(), twipsToPixels(7110)); // laid out for the larger size
    window->symMax_Click();
    settle();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->size(), normal);
}

TEST_F(MainWindowTest, DoubleClickOnTheCaptionMaximises) {
    auto window = start();
    ASSERT_TRUE(window);
    QTest::mouseDClick(window->txtCaption(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(window->isMaximized());
}

// Resize() is also called directly while the window is minimised, since the window system may send
// no resize event of its own. The movie area must keep the width it had before.
TEST_F(MainWindowTest, MinimiseLaysNothingOut) {
    auto window = start();
    ASSERT_TRUE(window);
    const int playerWidth = window->Player()->width();
    window->symMin_Click();
    settle();
    EXPECT_TRUE(window->isMinimized());
    window->Resize();
    EXPECT_EQ(window->Player()->width(), playerWidth);
}

// The quotes are taken off before the path reaches the player, so Movie() gives the bare path. The
// caption is cut to 30 characters plus dots: "Reel Deck (" takes 11 of them, which leaves 19 for
// the start of the path.
TEST_F(MainWindowTest, QuotedMoviePathWithBlanksPlaysWithTheCaptionRule) {
    const QString movie = writeTestMovie(makeTempFolder() + "/my movies/a long name.swf", 20);
    auto window = start(QLatin1Char('"') + movie + QLatin1Char('"'));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Player()->Movie(), movie);
    EXPECT_TRUE(window->Player()->Playing());
    EXPECT_EQ(window->Player()->TotalFrames().value_or(-1), 20);
    const QString caption = "Reel Deck (" + movie + ")";
    EXPECT_EQ(window->txtCaption()->text(), caption.left(30) + "...");
}

TEST_F(MainWindowTest, CommandLineThatIsNotAMovieGoesToTheAddressBox) {
    struct Case {
        QString commandLine;
        QString address;
    };
    const QString movie = writeTestMovie(makeTempFolder() + "/m.swf");
    // In the second case the text starts with a quote but doesn't end with one, and still loses
    // its first and last character: "m.swf" more, with its opening quote, becomes m.swf" mor. The
    // third differs from the file written just above only in the case of its ending, and that is
    // enough to send it to the address box.
    const Case cases[] = {
        {"http://example.test/page.html", "http://example.test/page.html"},
        {"\"" + movie + "\" more", movie + "\" mor"},
        {movie.chopped(3) + "SWF", movie.chopped(3) + "SWF"},
    };
    for (const Case& c : cases) {
        // Checked as the start leaves it: without a network the panel may
        // fail the page soon after and show its error page instead.
        auto window = MainModule::Main(folder, c.commandLine);
        ASSERT_TRUE(window);
        window->setProcessEnd([this] { ++processEnds; });
        EXPECT_EQ(window->VisitList()->currentText(), c.address);
        // The address entered the list, but loading the stored history at the
        // end of the load replaced the list (empty here); the panel lists the
        // page again once it has loaded.
        EXPECT_EQ(window->VisitList()->count(), 0);
        EXPECT_EQ(window->PortalElement()->requestedAddress(), c.address);
        EXPECT_FALSE(window->Player()->TotalFrames().has_value());
        EXPECT_EQ(window->txtCaption()->text(), QStringLiteral("Reel Deck (no movie)"));
    }
}

// A single blank, a movie path with no file behind it and a lone quote each start the program as
// if nothing had been given: no address, no movie, and no message to the user.
TEST_F(MainWindowTest, BlankOrMissingMovieOnTheCommandLineIsIgnored) {
    for (const QString& commandLine : {QString(" "), QString("/no/such/movie.swf"), QString("\"")}) {
        auto window = start(commandLine);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->VisitList()->count(), 0);
        EXPECT_EQ(window->txtCaption()->text(), QStringLiteral("Reel Deck (no movie)"));
        EXPECT_TRUE(dialogs->messages.empty());
    }
}

TEST_F(MainWindowTest, LoadSetsUpTheBrowserAndTheTimers) {
    auto window = start();
    ASSERT_TRUE(window);
    EXPECT_DOUBLE_EQ(window->PortalElement()->Top(), 200);
    EXPECT_TRUE(window->PortalElement()->Offline());
    EXPECT_TRUE(window->STB_Timer().isActive());
    EXPECT_EQ(window->STB_Timer().interval(), 1000);
    EXPECT_TRUE(window->Timer1().isActive());
    EXPECT_EQ(window->Timer1().interval(), 2000);
    EXPECT_FALSE(window->state().onFullScreen());
}

TEST(StartUp, MissingRequiredFileShowsTheMessageAndNoWindow) {
    ensureTestApp();
    for (auto [icon, copyright] : {std::pair{true, false}, std::pair{false, true}, std::pair{false, false}}) {
        auto& dialogs = ScriptedDialogs::install();
        const QString folder = makeProgramFolder(icon, copyright);
        auto window = MainModule::Main(folder, QString());
        EXPECT_FALSE(window);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("File not found! Reel Deck will cancel!"));
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Reel Deck"));
        EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Stop);
        // A null result alone wouldn't show that no window flashed up and stayed, so the
        // application's own list of top level widgets is searched too.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && w->objectName() == "frmPlayer");
    }
}

// The first argument is the program's own name and is dropped. The rest are joined by blanks, and
// an argument containing a blank is put in quotes so that Main can tell it from several arguments.
TEST(StartUp, CommandLineTextQuotesArgumentsWithBlanks) {
    EXPECT_EQ(MainModule::commandLineText({"reeldeck"}), QString());
    EXPECT_EQ(MainModule::commandLineText({"reeldeck", "/a b/c.swf"}), QStringLiteral("\"/a b/c.swf\""));
    EXPECT_EQ(MainModule::commandLineText({"reeldeck", "/a b/c.swf", "more"}),
              QStringLiteral("\"/a b/c.swf\" more"));
    EXPECT_EQ(MainModule::commandLineText({"reeldeck", "http://x.test/"}), QStringLiteral("http://x.test/"));
    // An argument that still stands in its quotes gets no second pair.
    EXPECT_EQ(MainModule::commandLineText({"reeldeck", "\"/a b/c.swf\""}), QStringLiteral("\"/a b/c.swf\""));
    EXPECT_EQ(MainModule::commandLineText({"reeldeck", "\"/a/c.swf\""}), QStringLiteral("\"/a/c.swf\""));
    // A lone quote with a blank is not a quoted text.
    EXPECT_EQ(MainModule::commandLineText({"reeldeck", "\"a b"}), QStringLiteral("\"\"a b\""));
}

// Runs the whole way from argument list through commandLineText to Main. The path with blanks
// gains its quotes there, the quoted ones keep theirs, and in each case the player must end up
// with the bare path.
TEST_F(MainWindowTest, AMoviePathOnTheCommandLinePlaysHoweverTheShellDeliveredIt) {
    const QString plain = writeTestMovie(makeTempFolder() + "/plain.swf", 12);
    const QString blanks = writeTestMovie(makeTempFolder() + "/my dir/a b.swf", 13);
    struct Case {
        const char* what;
        QString argument;
        QString movie;
    };
    const Case cases[] = {
        {"plain", plain, plain},
        {"blanks", blanks, blanks},
        {"literal quotes", '"' + plain + '"', plain},
        {"literal quotes with blanks", '"' + blanks + '"', blanks},
    };
    for (const Case& c : cases) {
        auto window = start(MainModule::commandLineText({QStringLiteral("reeldeck"), c.argument}));
        ASSERT_TRUE(window) << c.what;
        EXPECT_EQ(window->Player()->Movie(), c.movie) << c.what;
        EXPECT_TRUE(window->Player()->Playing()) << c.what;
        EXPECT_EQ(window->VisitList()->count(), 0) << c.what << ": went to the address box";
    }
}

// Each way of quitting gets a fresh window with a movie playing, and the count starts again at
// zero. The window is still owned by the test after the quit, so its state can be read and the
// quit asked for a second time.
TEST_F(MainWindowTest, QuitRunsTheSequenceOnceFromEveryWay) {
    const QString movie = writeTestMovie(makeTempFolder() + "/m.swf");
    auto quitByButton = [](frmPlayer& w) {
        auto* quit = w.findChild<QWidget*>("symQuit");
        quit->show();
        QTest::mouseClick(quit, Qt::LeftButton);
    };
    auto quitByClose = [](frmPlayer& w) { w.close(); };
    auto quitByCommand = [](frmPlayer& w) { w.UnloadReelDeck(); };
    for (const auto& quit : {std::function<void(frmPlayer&)>(quitByButton), std::function<void(frmPlayer&)>(quitByClose),
                             std::function<void(frmPlayer&)>(quitByCommand)}) {
        processEnds = 0;
        auto window = start(movie);
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->Player()->Playing());
        quit(*window);
        EXPECT_EQ(processEnds, 1);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->Player()->Playing());
        window->UnloadReelDeck(); // a nested run changes nothing
        EXPECT_EQ(processEnds, 1);
    }
}

} // namespace

namespace {

TEST_F(MainWindowTest, DraggingTheRightEdgeResizesTheWindow) {
    auto window = start();
    ASSERT_TRUE(window);
    const QSize before = window->size();
    // The caption reaches the right edge, so the press lands on a child, as a user's would.
    QWidget* target = window->txtCaption();
    // Two pixels inside the right border, given in the caption's own coordinates because the event
    // is sent to the caption.
    const QPoint edge = target->mapFrom(window.get(), QPoint(window->width() - 2, 20));
    QTest::mousePress(target, Qt::LeftButton, {}, edge);
    // Built by hand so that it carries the left button as held while naming no button as its
    // cause, which is how Qt describes a move during a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + QPoint(40, 0)),
                     QPointF(target->mapToGlobal(edge + QPoint(40, 0))), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    QTest::mouseRelease(target, Qt::LeftButton, {}, edge + QPoint(40, 0));
    settle();
    EXPECT_EQ(window->width(), before.width() + 40);
    EXPECT_EQ(window->height(), before.height());
}

TEST_F(MainWindowTest, ALongStatusTextIsCutInsideTheStatusLineAndShownWholeAsItsTooltip) {
    auto window = start();
    ASSERT_TRUE(window);
    auto* status = static_cast<StatusLine*>(window->Label3());
    QWidget* grip = child(*window, "Picture9");
    // The 200 letters keep the text wider than the line even at the largest size tried below,
    // 12000 twips.
    const QString longText = QStringLiteral("The movie could not be played: not a movie file (") +
                             QString(200, QLatin1Char('x')) + QStringLiteral(")");
    // Sends the event Qt sends when the pointer rests on a widget, then reads the tooltip. Asking
    // through the event lets the status line settle its tooltip at that moment, for the text and
    // width it has then.
    auto toolTipNow = [status] {
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), status->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(status, &help);
        return status->toolTip();
    };
    // The starting size, the minimum and a wide window. The text is set again after each resize,
    // and the short text must clear the tooltip the long one left.
    for (const QSize twips : {QSize(7230, 6630), QSize(6200, 4000), QSize(12000, 6630)}) {
        window->resize(twipsToPixels(twips.width()), twipsToPixels(twips.height()));
        settle();
        // The line itself ends before the grip.
        EXPECT_LE(status->geometry().right(), grip->x()) << twips.width();

        status->setText(longText);
        const QString shown = status->shownText();
        EXPECT_EQ(status->text(), longText);
        EXPECT_TRUE(shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
        EXPECT_TRUE(longText.startsWith(shown.chopped(3))) << shown.toStdString();
        EXPECT_LE(status->fontMetrics().horizontalAdvance(shown), status->contentsRect().width());
        EXPECT_EQ(toolTipNow(), longText);

        status->setText(QStringLiteral("Playing..."));
        EXPECT_EQ(status->shownText(), QStringLiteral("Playing..."));
        EXPECT_EQ(toolTipNow(), QString()) << "a text shown whole needs no tooltip";
    }
}

TEST(StatusLineElision, KeepsTheLongestStartThatFitsWithTheDots) {
    ensureTestApp();
    const QFontMetrics metrics(QApplication::font());
    const QString text = QStringLiteral("The page could not be opened correctly.");
    const int whole = metrics.horizontalAdvance(text);
    struct Case {
        int width;
        bool cut;
    };
    // A width equal to the text's own still shows it whole, and one pixel less cuts it. Widths 1
    // and 0 leave no room even for the dots, which are then shown alone.
    for (const Case& c : {Case{whole, false}, Case{whole + 50, false}, Case{whole - 1, true},
                          Case{whole / 2, true}, Case{1, true}, Case{0, true}}) {
        const QString shown = StatusLine::elided(text, metrics, c.width);
        if (!c.cut) {
            EXPECT_EQ(shown, text) << c.width;
            continue;
        }
        ASSERT_TRUE(shown.endsWith(QStringLiteral("..."))) << c.width;
        const QString start = shown.chopped(3);
        EXPECT_TRUE(text.startsWith(start)) << c.width;
        // The longest start that fits: one more character would not.
        if (metrics.horizontalAdvance(shown) <= c.width)
            EXPECT_GT(metrics.horizontalAdvance(text.left(start.size() + 1) + "..."), c.width) << c.width;
        else
            EXPECT_TRUE(start.isEmpty()) << c.width << ": only the dots when nothing fits";
    }
    // A character made of two code units is never cut in half.
    const QString wide = QStringLiteral("ab") + QString::fromUcs4(U"\U0001F3AC") + QStringLiteral("cdefgh");
    // The picture character fills positions 2 and 3 of the string. A cut after three units would
    // leave its first half at the end, so each width below the full one is tried and the last unit
    // before the dots is compared with that half.
    for (int width = 0; width < metrics.horizontalAdvance(wide); ++width) {
        const QString shown = StatusLine::elided(wide, metrics, width);
        EXPECT_FALSE(shown.chopped(3).endsWith(wide.at(2))) << width;
    }
}

} // namespace
