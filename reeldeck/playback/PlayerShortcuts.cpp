#include "PlayerShortcuts.h"

#include "MovieOpening.h"
#include "Transport.h"

#include "../app/frmPlayer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

PlayerShortcuts::PlayerShortcuts(frmPlayer& window, Transport& transport)
    : m_window(window), m_transport(transport) {}

bool PlayerShortcuts::available() const {
    return !m_window.onWeb && m_window.isEnabled() && !QApplication::activeModalWidget();
}

bool PlayerShortcuts::keyPressed(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int key = event.key();
    if (key != Qt::Key_Space && key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    if (!available())
        return true; // ours, but nothing happens now
    if (key == Qt::Key_Space) {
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
    return path.endsWith(QStringLiteral(".swf"), Qt::CaseInsensitive) ? path : QString();
}

void PlayerShortcuts::drop(const QMimeData& data) {
    const QString movie = droppedMovie(data);
    if (!movie.isEmpty())
        m_window.openMovieFile(movie);
}
