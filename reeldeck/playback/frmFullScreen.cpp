#include "frmFullScreen.h"

#include "app/MoviePlayer.h"
#include "app/Twips.h"
#include "app/widgets/Background.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

frmFullScreen::frmFullScreen(MoviePlayer* fullScreenPlayer)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_player(fullScreenPlayer),
      m_command1(new QPushButton(QStringLiteral("Command1"), this)) {
    setObjectName(QStringLiteral("frmFullScreen"));
    setWindowTitle(QStringLiteral("Reel Deck (FullScreen)"));
    fillBackground(*this, Qt::black);
    setGeometry(twipsRect(-60, -60, 9750, 7305));

    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(twipsRect(9480, 7200, 735, 495));
    m_command1->setDefault(true);
    connect(m_command1, &QPushButton::clicked, this, &frmFullScreen::leaveRequested);

    m_player->setParent(this);
    m_player->setObjectName(QStringLiteral("FullScreenPlayer"));
    m_player->setGeometry(twipsRect(0, 0, 2295, 1335));
    // Escape and Enter leave from whichever child holds the focus; the movie
    // gets every other key.
    m_player->installEventFilter(this);
    m_command1->installEventFilter(this);
}

namespace {
// How long a window manager has to fit the window to a new display mode.
constexpr int kRefitDelayMs = 250;
} // namespace

void frmFullScreen::showOver(QWidget* onScreenOf) {
    QScreen* screen =
        onScreenOf && onScreenOf->screen() ? onScreenOf->screen() : QApplication::primaryScreen();
    if (onScreenOf)
        setWindowIcon(onScreenOf->windowIcon());
    if (screen && !isVisible()) {
        setScreen(screen);
        setGeometry(screen->geometry());
        // The display mode changes once the window shows. A window manager
        // fits the window to the mode the screen has now; without one the
        // window is shown anew at the new size.
        disconnect(m_screenConnection);
        m_screenConnection = connect(screen, &QScreen::geometryChanged, this, [this](const QRect& geometry) {
            // A window manager fits a full-screen window to the new mode
            // itself, and showing the window anew while it does so can lose
            // the window's full-screen state; so the window only fits itself
            // once nobody did it for a moment.
            QTimer::singleShot(kRefitDelayMs, this, [this, geometry] {
                if (!isVisible() || !this->screen() || this->screen()->geometry() != geometry ||
                    geometry == this->geometry())
                    return;
                QWidget* focused = focusWidget();
                hide();
                setGeometry(geometry);
                showFullScreen();
                activateWindow();
                if (focused)
                    focused->setFocus();
            });
        });
    }
    showFullScreen();
    raise();
    activateWindow();
}

void frmFullScreen::showEvent(QShowEvent* event) {
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QWidget::showEvent(event);
}

void frmFullScreen::Form_Load() {
    // Out of every screen, where it stays invisible but can hold the focus.
    m_command1->move(twipsToPixels(200000), twipsToPixels(200000));
    m_player->resize(size());
}

void frmFullScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The movie follows the window, so it fills the screen at whatever mode
    // the display ends up in.
    if (m_loaded)
        m_player->resize(size());
}

void frmFullScreen::closeEvent(QCloseEvent* event) {
    // The window manager's close leaves full screen as Escape does; the
    // program's own close at quitting goes through.
    if (event->spontaneous()) {
        event->ignore();
        emit leaveRequested();
        return;
    }
    QWidget::closeEvent(event);
}

bool frmFullScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit leaveRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
