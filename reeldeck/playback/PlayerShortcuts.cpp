/*
 * Turns key presses and dropped files into calls on the transport and the movie opening. Both
 * routes ask available() first, so they share one rule for when the window may react.
 */
#include "PlayerShortcuts.h"

#include "MovieOpening.h"
#include "Transport.h"

#include "../app/WindowState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

PlayerShortcuts::PlayerShortcuts(const QWidget& window, const WindowState& state, Transport& transport,
                                 MovieOpening& movieOpening)
    : m_window(window), m_state(state), m_transport(transport), m_movieOpening(movieOpening) {}

bool PlayerShortcuts::available() const {
    // The enabled test also covers the version reminder, which disables the main window without
    // being a modal widget.
    return !m_state.onWeb() && m_window.isEnabled() && !QApplication::activeModalWidget();
}

bool PlayerShortcuts::keyPressed(const QKeyEvent& event) {
    // Shift is not among these, so Shift with Space still acts as Space.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int key = event.key();
    if (key != Qt::Key_Space && key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    if (!available())
        return true; // ours, but nothing happens now
    if (key == Qt::Key_Space) {
        // A held Space would flip between play and pause, so its repeats are swallowed. Held arrow
        // keys do repeat and keep stepping.
        if (!event.isAutoRepeat())
            m_transport.togglePlay();
    } else {
        m_transport.stepFrame(key == Qt::Key_Right ? 1 : -1);
    }
    return true;
}

QString PlayerShortcuts::droppedMovie(const QMimeData& data) const {
    if (!available() || !data.hasUrls() || data.urls().size() != 1)
        return {};
    const QUrl url = data.urls().constFirst();
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    // Judged by the ending alone, in any case; whether the file exists is checked when it is
    // opened.
    return path.endsWith(QStringLiteral(".swf"), Qt::CaseInsensitive) ? path : QString();
}

void PlayerShortcuts::drop(const QMimeData& data) {
    const QString movie = droppedMovie(data);
    if (!movie.isEmpty())
        m_movieOpening.openFile(movie);
}
