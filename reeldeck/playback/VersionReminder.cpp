/*
 * Shows a reminder window when the player version is below the wanted one, unless the user has
 * turned it off. CheckPlayerVersion() decides and starts a timer, whose first tick disables the
 * main window and shows the reminder. Each answer then either gives the main window back or ends
 * the program through the callback.
 */
#include "VersionReminder.h"

#include "app/Registry.h"
#include "chrome/OutsidePages.h"
#include "frmGetPlayer.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

namespace {

const QString kRemindVersion = QStringLiteral("HKCU\\Software\\Reel Deck\\RemindVersion");

// One value for the whole program, made on first use. While it is empty, the player itself is
// asked.
std::optional<int>& reportedVersion() {
    static std::optional<int> version;
    return version;
}

} // namespace

void VersionReminder::setReportedVersion(std::optional<int> version) {
    reportedVersion() = version;
}

VersionReminder::VersionReminder(QWidget& mainWindow, std::function<int()> playerVersion,
                                 std::function<void()> endProgram)
    : m_mainWindow(mainWindow), m_playerVersion(std::move(playerVersion)),
      m_endProgram(std::move(endProgram)) {
    m_playerTimer.setInterval(1000);
    connect(&m_playerTimer, &QTimer::timeout, this, &VersionReminder::PlayerTimer_Timer);
}

VersionReminder::~VersionReminder() {
    discard();
}

frmGetPlayer* VersionReminder::window() const {
    return m_window;
}

void VersionReminder::CheckPlayerVersion() {
    // The argument of value_or() is evaluated in either case, so m_playerVersion must be callable
    // even when a version has been reported.
    const int version = reportedVersion().value_or(m_playerVersion());
    if (version >= kWantedVersion)
        return;
    if (Registry::RegistryRead(kRemindVersion) == QLatin1String("0"))
        return;
    // The reminder comes one interval later, a second after this check.
    m_playerTimer.start();
}

void VersionReminder::PlayerTimer_Timer() {
    m_mainWindow.setEnabled(false);
    if (!m_window) {
        m_window = new frmGetPlayer();
        connect(m_window, &frmGetPlayer::okClicked, this, &VersionReminder::ok);
        connect(m_window, &frmGetPlayer::downloadClicked, this, &VersionReminder::download);
        connect(m_window, &frmGetPlayer::closedOtherwise, this, &VersionReminder::closedOtherwise);
    }
    // Lines up the two centres. On an available area of 1920 x 1040 at the origin, the centre is
    // (959, 519); a 400 x 300 window has its own at (199, 149), so it moves to (760, 370).
    if (const QScreen* screen = m_mainWindow.screen() ? m_mainWindow.screen() : QApplication::primaryScreen())
        m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    // Its own window (a child would be disabled with the main window), kept
    // out of the task bar by belonging to the main window.
    m_window->winId();
    // windowHandle() is null until a native window exists. The winId() call above creates the
    // reminder's; the main window may not have one yet, hence the test.
    if (m_mainWindow.windowHandle())
        m_window->windowHandle()->setTransientParent(m_mainWindow.windowHandle());
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // At most once per start, whether or not the window could be shown.
    m_playerTimer.stop();
}

void VersionReminder::ok(bool dontRemindAgain) {
    // Stores the "0" that CheckPlayerVersion() looks for at later starts. Without the tick nothing
    // is written and the reminder can return.
    if (dontRemindAgain)
        (void)Registry::RegistryWrite(kRemindVersion, QStringLiteral("0"), QStringLiteral("REG_SZ"));
    m_window->hide();
    giveBackMainWindow();
}

// The page is opened before the program is ended, and the main window is enabled again although it
// is hidden right after.
void VersionReminder::download() {
    OutsidePages::open(OutsidePages::PlayerDownloadAddress());
    m_window->hide();
    m_mainWindow.setEnabled(true);
    m_mainWindow.hide();
    m_endProgram();
}

void VersionReminder::closedOtherwise() {
    giveBackMainWindow();
}

void VersionReminder::giveBackMainWindow() {
    m_mainWindow.setEnabled(true);
    m_mainWindow.show();
}

void VersionReminder::discard() {
    if (m_window) {
        // Disconnected first, so that deleting the window cannot call back into this object while
        // it is being destroyed.
        m_window->disconnect(this);
        delete m_window;
    }
}
