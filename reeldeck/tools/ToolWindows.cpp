/*
 * Opens two dialogs over a main window that is disabled while they are in use. Each click handler
 * disables the main window, creates its dialog if the pointer is null, and hands it to a shared
 * helper that places and shows it. The pointers turn null when a dialog is deleted elsewhere, and
 * the next click then creates a new one.
 */
#include "ToolWindows.h"

#include "Rights.h"
#include "app/MoviePlayer.h"
#include "frmEX.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

namespace {

// Centred over the main window's screen, as a window of its own (a child
// would be disabled with the main window) that belongs to the main window,
// which keeps it out of the task bar.
void showBeside(QWidget& dialog, QWidget& mainWindow) {
    if (const QScreen* screen = mainWindow.screen() ? mainWindow.screen() : QApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    // Asking for the id creates the native window. Before that a dialog that was never shown has
    // no window handle, and setting the transient parent would go through a null pointer.
    dialog.winId();
    if (mainWindow.windowHandle())
        dialog.windowHandle()->setTransientParent(mainWindow.windowHandle());
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

} // namespace

ToolWindows::ToolWindows(QWidget& mainWindow, MoviePlayer& player, const QString& programFolder)
    : m_mainWindow(mainWindow), m_player(player), m_programFolder(programFolder) {}

ToolWindows::~ToolWindows() {
    delete m_extractor;
    delete m_rights;
}

frmEX* ToolWindows::extractor() const {
    return m_extractor;
}

Rights* ToolWindows::rights() const {
    return m_rights;
}

void ToolWindows::mexeex_Click() {
    m_mainWindow.setEnabled(false);
    if (!m_extractor)
        m_extractor = new frmEX(&m_mainWindow);
    m_extractor->open();
    showBeside(*m_extractor, m_mainWindow);
}

void ToolWindows::mcopyrights_Click() {
    m_player.Stop();
    m_mainWindow.setEnabled(false);
    if (!m_rights) {
        m_rights = new Rights(m_programFolder);
        // Connected once, at creation; connecting at every opening would run the handler several
        // times for one click. The main window is enabled before it is activated, since a disabled
        // widget cannot take the focus.
        QObject::connect(m_rights, &Rights::okClicked, m_rights, [this] {
            m_rights->hide();
            m_mainWindow.setEnabled(true);
            m_player.Play();
            m_mainWindow.activateWindow();
            m_mainWindow.setFocus();
        });
        QObject::connect(m_rights, &Rights::closedOtherwise, m_rights, [this] {
            m_mainWindow.setEnabled(true);
            m_player.Play();
        });
    }
    showBeside(*m_rights, m_mainWindow);
}
