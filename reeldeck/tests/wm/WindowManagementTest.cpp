// The main window's sizing, caption double-click and title drag, driven by a
// pointer as a user's: on the offscreen platform by synthesised input, and on
// an X display by real pointer input, with or without a window manager there
// (the runner script says which through REELDECK_WINDOW_MANAGER).
#include "PointerDriver.h"

#include "app/Twips.h"
#include "app/widgets/ClickLabel.h"
#include "support/WindowFixture.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStyleHints>
#include <QWindow>

#include <functional>

namespace {

// How long a condition may take to come true before the test gives up: the
// window system answers in milliseconds, a loaded machine in seconds.
constexpr int kPatienceMs = 10000;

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

    // Presses at `from`, moves the pointer on through `path` (offsets from
    // `from`) and releases at the last point, waiting at the end until the
    // window's frame is `expected`. A real pointer's motion may reach the
    // window system before it has taken over the drag; the last point is then
    // given again.
    bool drag(QPoint from, const std::vector<QPoint>& path, const QRect& expected) {
        pointer->moveTo(from);
        pointer->press();
        for (const QPoint& step : path)
            pointer->moveTo(from + step);
        const QPoint end = from + path.back();
        bool reached = false;
        for (int attempt = 0; attempt < 3 && !reached; ++attempt) {
            reached = QTest::qWaitFor([&] { return window->frameGeometry() == expected; }, kPatienceMs / 3);
            if (!reached) {
                pointer->moveTo(end + QPoint(1, 1));
                pointer->moveTo(end);
            }
        }
        pointer->release();
        return waitFor([&] { return window->frameGeometry() == expected; });
    }

    QSize minimum() const { return window->minimumSize(); }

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
        window->setGeometry(QRect(QPoint(150, 150), QSize(twipsToPixels(7230), twipsToPixels(6630))));
        ASSERT_TRUE(waitFor([&] { return window->frameGeometry().topLeft() == QPoint(150, 150); })) << c.what;
        const QRect before = window->frameGeometry();

        QPoint grab;
        QPoint outward;
        QRect expected = before;
        switch (c.edge) {
        case Qt::RightEdge:
            grab = QPoint(before.right() - 1, before.center().y());
            outward = QPoint(1, 0);
            expected.setRight(std::max(before.right() + c.travel, before.left() + minimum().width() - 1));
            break;
        case Qt::BottomEdge:
            grab = QPoint(before.center().x(), before.bottom() - 1);
            outward = QPoint(0, 1);
            expected.setBottom(std::max(before.bottom() + c.travel, before.top() + minimum().height() - 1));
            break;
        case Qt::LeftEdge:
            grab = QPoint(before.left() + 1, before.center().y());
            outward = QPoint(-1, 0);
            expected.setLeft(std::min(before.left() - c.travel, before.right() - minimum().width() + 1));
            break;
        case Qt::TopEdge:
            grab = QPoint(before.center().x(), before.top() + 1);
            outward = QPoint(0, -1);
            expected.setTop(std::min(before.top() - c.travel, before.bottom() - minimum().height() + 1));
            break;
        }
        const QPoint travel = outward * c.travel;
        EXPECT_TRUE(drag(grab, {travel / 4, travel / 2, travel}, expected))
            << c.what << ": the frame is " << window->frameGeometry().x() << ","
            << window->frameGeometry().y() << " " << window->width() << "x" << window->height()
            << ", expected " << expected.x() << "," << expected.y() << " " << expected.width() << "x"
            << expected.height();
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
    EXPECT_TRUE(waitFor([&] { return window->frameGeometry() == normal; }))
        << "restored to " << window->width() << "x" << window->height();
}

TEST_F(WindowManagementTest, DraggingTheCaptionMovesTheWindowExactly) {
    window->setGeometry(QRect(QPoint(120, 110), window->size()));
    ASSERT_TRUE(waitFor([&] { return window->frameGeometry().topLeft() == QPoint(120, 110); }));
    const QRect before = window->frameGeometry();
    const QPoint pressed = window->txtCaption()->mapToGlobal(QPoint(40, 12));
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    // A slow start below the drag distance, then on past it.
    const std::vector<QPoint> path = {{1, 0}, {distance / 2, 1}, {distance + 3, 4}, {70, 45}, {123, 81}};
    EXPECT_TRUE(drag(pressed, path, before.translated(123, 81)))
        << "the window is at " << window->x() << "," << window->y() << ", expected " << before.x() + 123
        << "," << before.y() + 81;
    EXPECT_FALSE(window->isMaximized());
}

} // namespace
