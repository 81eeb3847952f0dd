#include "PointerDriver.h"

#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Through the window system interface, as the platform would deliver it, to
// the window under the pointer or, while the button is held, to the window
// that took the press.
class SynthesisedPointer final : public PointerDriver {
  public:
    void moveTo(QPoint global) override {
        m_position = global;
        QWindow* target = m_pressedOn ? m_pressedOn.data() : QGuiApplication::topLevelAt(global);
        if (!target)
            return;
        QTest::mouseMove(target, target->mapFromGlobal(global));
    }

    void press() override {
        m_pressedOn = QGuiApplication::topLevelAt(m_position);
        if (m_pressedOn)
            QTest::mousePress(m_pressedOn, Qt::LeftButton, {}, m_pressedOn->mapFromGlobal(m_position));
    }

    void release() override {
        if (m_pressedOn)
            QTest::mouseRelease(m_pressedOn, Qt::LeftButton, {}, m_pressedOn->mapFromGlobal(m_position));
        m_pressedOn.clear();
    }

    void doubleClick() override {
        if (QWindow* target = QGuiApplication::topLevelAt(m_position))
            QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFromGlobal(m_position));
    }

  private:
    QPoint m_position;
    QPointer<QWindow> m_pressedOn;
};

class X11Pointer final : public PointerDriver {
  public:
    void moveTo(QPoint global) override {
        xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
    }
    void press() override {
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        m_pressed = true;
    }
    void release() override {
        if (m_pressed)
            xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        m_pressed = false;
    }
    void doubleClick() override {
        // Both clicks well inside any double-click interval.
        xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                 QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("1")});
    }

  private:
    // The application keeps handling its events while the tool runs, so
    // that what the window system asks of it (a resize, a sync) is answered.
    static void xdotool(const QStringList& arguments) {
        QProcess tool;
        tool.start(QStringLiteral("xdotool"), arguments);
        ASSERT_TRUE(tool.waitForStarted()) << "xdotool is missing";
        ASSERT_TRUE(QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 10000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        // Let the application see what the input caused before the next step.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    bool m_pressed = false;
};

} // namespace

std::unique_ptr<PointerDriver> PointerDriver::synthesised() {
    return std::make_unique<SynthesisedPointer>();
}

std::unique_ptr<PointerDriver> PointerDriver::realX11() {
    return std::make_unique<X11Pointer>();
}
