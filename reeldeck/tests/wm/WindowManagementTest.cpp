// The main window's sizing, caption double-click and title drag, driven by a
// pointer as a user's: on the offscreen platform by synthesised input, and on
// an X display by real pointer input, with or without a window manager there
// (the runner script says which through REELDECK_WINDOW_MANAGER).
#include "PointerDriver.h"
#include "XServerModes.h"

#include "app/MoviePlayer.h"
#include "app/Twips.h"
#include "app/widgets/ClickLabel.h"
#include "playback/FullScreen.h"
#include "playback/frmFullScreen.h"
#include "support/WindowFixture.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStyleHints>
#include <QWindow>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// How long a condition may take to come true before the test gives up: the
// window system answers in milliseconds, a loaded machine in seconds, and a
// window manager starved of the processor once took over ten.
constexpr int kPatienceMs = 30000;

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool underWindowManager() {
    return onX11() && qgetenv("REELDECK_WINDOW_MANAGER") != "none";
}

// One X property of a window as xprop prints it; empty when it has none.
QString windowProperty(WId window, const char* name) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QLatin1String(name)});
    if (!xprop.waitForFinished(kPatienceMs) || xprop.exitCode() != 0)
        return QString();
    const QString out = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    return out.contains(QStringLiteral("not found")) ? QString() : out;
}

// Where the X server has a window: Qt takes its own requests for granted
// before a window manager has carried them out.
QRect serverGeometry(WId window) {
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    if (!xwininfo.waitForFinished(kPatienceMs) || xwininfo.exitCode() != 0)
        return QRect();
    int values[4] = {0, 0, 0, 0};
    const char* keys[4] = {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"};
    for (const QString& line :
         QString::fromLocal8Bit(xwininfo.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        for (int i = 0; i < 4; ++i) {
            if (line.trimmed().startsWith(QLatin1String(keys[i])))
                values[i] = line.section(QLatin1Char(':'), 1).trimmed().toInt();
        }
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

std::string describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

class WindowManagementTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        pointer = onX11() ? PointerDriver::realX11() : PointerDriver::synthesised();
        window = start();
        ASSERT_TRUE(window);
        window->raise();
        window->activateWindow();
        // A window manager places and shows the window in its own time.
        ASSERT_TRUE(waitFor([&] { return window->isVisible() && window->windowHandle()->isExposed(); }));
        settle();
    }

    void TearDown() override {
        pointer->release();
        window.reset();
        WindowFixture::TearDown();
    }

    static bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, kPatienceMs);
    }

    struct Step {
        QPoint offset;                 // from the pressed point
        std::optional<QRect> expected; // the frame this step gives, where the test waits for it
    };

    // Presses at `from`, takes the steps and releases at the last one. At a
    // step that names its frame the test waits for that frame; a real
    // pointer's motion may reach the window system before it has taken the
    // drag over, so such a step is then taken again. Empty when every named
    // frame came and the last one stays after the release, else what went wrong.
    std::string drag(QPoint from, const std::vector<Step>& steps) {
        pointer->moveTo(from);
        pointer->press();
        std::string failure;
        std::optional<QRect> last;
        for (const Step& step : steps) {
            pointer->moveTo(from + step.offset);
            if (!step.expected)
                continue;
            last = step.expected;
            bool reached = false;
            for (int attempt = 0; attempt < 3 && !reached; ++attempt) {
                reached = QTest::qWaitFor([&] { return shownAt(*step.expected); }, kPatienceMs / 3);
                if (!reached) {
                    pointer->moveTo(from + step.offset + QPoint(1, 1));
                    pointer->moveTo(from + step.offset);
                }
            }
            if (!reached && failure.empty())
                failure = "the step to " + std::to_string(step.offset.x()) + "," +
                          std::to_string(step.offset.y()) + " gave " + describe(window->frameGeometry()) +
                          " (the server has " +
                          describe(onX11() ? serverGeometry(window->winId()) : window->frameGeometry()) +
                          "), expected " + describe(*step.expected);
        }
        pointer->release();
        if (failure.empty() && last && !waitFor([&] { return at(*last); }))
            failure = "after the release the frame is " + describe(window->frameGeometry()) + ", expected " +
                      describe(*last);
        return failure;
    }

    QSize minimum() const { return window->minimumSize(); }

    // The window stands at `expected` on the screen. While a window manager
    // moves it, only the server knows: the application hears at the end.
    bool shownAt(const QRect& expected) const {
        return (onX11() ? serverGeometry(window->winId()) : window->frameGeometry()) == expected;
    }

    // The window's frame is `expected`, as the application and the window system see it.
    bool at(const QRect& expected) const { return window->frameGeometry() == expected && shownAt(expected); }

    std::unique_ptr<PointerDriver> pointer;
    std::unique_ptr<frmPlayer> window;
};

TEST_F(WindowManagementTest, TheMinimumSizeIsDeclaredToTheWindowSystem) {
    EXPECT_EQ(minimum(), QSize(414, 267)); // 6200 x 4000 twips, rounded up to whole pixels
    if (!onX11())
        return;
    const QString hints = windowProperty(window->winId(), "WM_NORMAL_HINTS");
    EXPECT_TRUE(hints.contains(QStringLiteral("minimum size: 414 by 267"))) << hints.toStdString();
    // The runner started the window manager that should now manage the window.
    const QString state = windowProperty(window->winId(), "WM_STATE");
    EXPECT_EQ(!state.isEmpty(), underWindowManager()) << state.toStdString();
}

TEST_F(WindowManagementTest, EdgeDragsKeepTheMinimumSizeAndTheOppositeEdge) {
    struct Case {
        const char* what;
        Qt::Edge edge;
        int travel; // along the edge's outward direction; negative is inward
    };
    const Case cases[] = {
        {"right edge out", Qt::RightEdge, 60},   {"right edge in past the minimum", Qt::RightEdge, -200},
        {"bottom edge out", Qt::BottomEdge, 50}, {"bottom edge in past the minimum", Qt::BottomEdge, -300},
        {"left edge out", Qt::LeftEdge, 40},     {"left edge in past the minimum", Qt::LeftEdge, -200},
        {"top edge out", Qt::TopEdge, 30},       {"top edge in past the minimum", Qt::TopEdge, -300},
    };
    for (const Case& c : cases) {
        // Each case starts from the loaded size, placed with room all round.
        const QRect start(QPoint(150, 150), QSize(twipsToPixels(7230), twipsToPixels(6630)));
        window->setGeometry(start);
        ASSERT_TRUE(waitFor([&] { return at(start); })) << c.what;
        const QRect before = window->frameGeometry();

        // The frame after the edge travelled `t` pixels outward.
        auto frameAfter = [&](int t) {
            QRect frame = before;
            switch (c.edge) {
            case Qt::RightEdge:
                frame.setRight(std::max(before.right() + t, before.left() + minimum().width() - 1));
                break;
            case Qt::BottomEdge:
                frame.setBottom(std::max(before.bottom() + t, before.top() + minimum().height() - 1));
                break;
            case Qt::LeftEdge:
                frame.setLeft(std::min(before.left() - t, before.right() - minimum().width() + 1));
                break;
            default:
                frame.setTop(std::min(before.top() - t, before.bottom() - minimum().height() + 1));
                break;
            }
            return frame;
        };
        QPoint grab;
        QPoint outward;
        switch (c.edge) {
        case Qt::RightEdge:
            grab = QPoint(before.right() - 1, before.center().y());
            outward = QPoint(1, 0);
            break;
        case Qt::BottomEdge:
            grab = QPoint(before.center().x(), before.bottom() - 1);
            outward = QPoint(0, 1);
            break;
        case Qt::LeftEdge:
            grab = QPoint(before.left() + 1, before.center().y());
            outward = QPoint(-1, 0);
            break;
        default:
            grab = QPoint(before.center().x(), before.top() + 1);
            outward = QPoint(0, -1);
            break;
        }
        std::vector<Step> steps;
        for (const int t : {c.travel / 4, c.travel / 2, c.travel})
            steps.push_back({outward * t, frameAfter(t)});
        const QRect expected = frameAfter(c.travel);
        // A window manager paces a resize by the application's answers; on a
        // loaded machine a motion can stall behind them, so a case gets one
        // more try from its start.
        std::string failure = drag(grab, steps);
        if (!failure.empty() && underWindowManager()) {
            window->setGeometry(start);
            ASSERT_TRUE(waitFor([&] { return at(start); })) << c.what;
            failure = drag(grab, steps);
        }
        EXPECT_EQ(failure, "") << c.what << ", expected " << describe(expected);
        // The layout followed the size: the bottom bar still spans the window.
        settle();
        QWidget* infoBar = window->InfoBar();
        EXPECT_EQ(infoBar->y() + infoBar->height(), window->height()) << c.what;
        EXPECT_EQ(infoBar->width(), window->width()) << c.what;
    }
}

TEST_F(WindowManagementTest, CaptionDoubleClickMaximisesAndASecondOneRestores) {
    if (onX11() && !underWindowManager())
        GTEST_SKIP() << "maximising is the window manager's work";
    const QRect normal = window->frameGeometry();
    auto captionPoint = [&] { return window->txtCaption()->mapToGlobal(QPoint(30, 10)); };

    pointer->moveTo(captionPoint());
    pointer->doubleClick();
    ASSERT_TRUE(waitFor([&] { return window->isMaximized(); })) << "the first double-click did not maximise";
    EXPECT_TRUE(waitFor([&] { return window->width() > normal.width(); }));

    pointer->moveTo(captionPoint());
    pointer->doubleClick();
    ASSERT_TRUE(waitFor([&] { return !window->isMaximized(); })) << "the second double-click did not restore";
    EXPECT_TRUE(waitFor([&] { return at(normal); }))
        << "restored to " << window->width() << "x" << window->height();
}

TEST_F(WindowManagementTest, DraggingTheCaptionMovesTheWindowExactly) {
    const QRect start(QPoint(120, 110), window->size());
    window->setGeometry(start);
    ASSERT_TRUE(waitFor([&] { return at(start); }));
    const QRect before = window->frameGeometry();
    const QPoint pressed = window->txtCaption()->mapToGlobal(QPoint(40, 12));
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    // A slow start below the drag distance, then on past it: the window
    // follows from the next movement on, keeping the pressed point.
    const std::vector<Step> steps = {{{1, 0}, before},
                                     {{distance / 2, 1}, before},
                                     {{distance + 3, 4}, std::nullopt},
                                     {{70, 45}, before.translated(70, 45)},
                                     {{123, 81}, before.translated(123, 81)}};
    std::string failure = drag(pressed, steps);
    if (!failure.empty() && underWindowManager()) {
        // One more try from the start, as for the edges.
        window->setGeometry(start);
        ASSERT_TRUE(waitFor([&] { return at(start); }));
        failure = drag(pressed, steps);
    }
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(window->isMaximized());
    // The button is known to be up again once the pointer moves on.
    pointer->moveTo(window->Player()->mapToGlobal(window->Player()->rect().center()));
    EXPECT_TRUE(waitFor([] { return QGuiApplication::mouseButtons() == Qt::NoButton; }));
}

// What the screen shows where `widget` is: the server's picture on X, the
// widget's own drawing elsewhere.
QImage shownOnScreen(QWidget& widget) {
    const QRect area(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    if (onX11())
        return widget.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    return widget.grab().toImage();
}

TEST_F(WindowManagementTest, FullScreenCoversTheScreenAndEscapeReturnsAtTheSameFrame) {
    // On X the display really changes to 640 x 480 and back, through the
    // program's own display modes; the server is first given that mode.
    const QSize desktop = window->screen()->geometry().size();
    const bool modeChanges = onX11();
    if (modeChanges)
        ASSERT_TRUE(offerModeOnEveryOutput(QSize(640, 480)));
    window->openMovieFile(writeTestMovie(makeTempFolder() + "/m.swf", 40));
    MoviePlayer* player = window->Player();
    player->Stop();
    player->GotoFrame(9);
    settle();
    QImage before;
    ASSERT_TRUE(waitFor([&] {
        before = shownOnScreen(*player);
        return before.pixelColor(2, 2) == QColor(0x20, 0x40, 0x80);
    })) << "the movie was not drawn in the window";

    // The toolbar's button, as a user clicks it.
    QWidget* button = child(*window, "Image9");
    const QPoint centre = button->mapToGlobal(button->rect().center());
    pointer->moveTo(centre + QPoint(3, 3));
    pointer->moveTo(centre);
    pointer->press();
    pointer->release();
    ASSERT_TRUE(
        waitFor([&] { return window->fullScreen().window() && window->fullScreen().window()->isVisible(); }));
    frmFullScreen* fullScreen = window->fullScreen().window();
    if (modeChanges) {
        EXPECT_TRUE(waitFor([&] { return fullScreen->screen()->geometry().size() == QSize(640, 480); }))
            << "the display shows " << describe(fullScreen->screen()->geometry());
    }
    // Whatever mode the display ended up in, the window covers all of it.
    ASSERT_TRUE(waitFor([&] {
        const QRect screen = fullScreen->screen()->geometry();
        return (onX11() ? serverGeometry(fullScreen->winId()) : fullScreen->geometry()) == screen &&
               fullScreen->FullScreenPlayer()->size() == screen.size();
    })) << describe(fullScreen->geometry())
        << " on " << describe(fullScreen->screen()->geometry());
    EXPECT_TRUE(waitFor([&] {
        const QImage shown = shownOnScreen(*fullScreen);
        return shown.pixelColor(0, 0) == QColor(0x20, 0x40, 0x80) &&
               shown.pixelColor(shown.width() - 1, shown.height() - 1) == QColor(0x20, 0x40, 0x80);
    })) << "the movie does not fill the screen";
    EXPECT_EQ(player->CurrentFrame(), std::optional<int>(9));
    if (onX11()) {
        // Full screen, and of a kind task bars leave out (they list normal windows).
        // The window manager sets the state after the window has its size, so wait for it.
        QString state;
        EXPECT_TRUE(waitFor([&] {
            state = windowProperty(fullScreen->winId(), "_NET_WM_STATE");
            return state.contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN"));
        })) << state.toStdString();
        const QString type = windowProperty(fullScreen->winId(), "_NET_WM_WINDOW_TYPE");
        EXPECT_TRUE(type.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_UTILITY"))) << type.toStdString();
    }

    if (onX11()) {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    } else {
        QTest::keyClick(fullScreen->FullScreenPlayer(), Qt::Key_Escape);
    }
    ASSERT_TRUE(waitFor([&] { return !fullScreen->isVisible(); })) << "Escape did not leave full screen";
    EXPECT_TRUE(waitFor([&] { return window->screen()->geometry().size() == desktop; }))
        << "the display was left at " << describe(window->screen()->geometry());
    EXPECT_EQ(player->CurrentFrame(), std::optional<int>(9));
    EXPECT_FALSE(player->Playing());
    EXPECT_TRUE(waitFor([&] { return shownOnScreen(*player) == before; }))
        << "the window does not show the frame it showed before";
}

} // namespace
