/*
 * Stores the window's two mode flags and emits the matching signal only when a value really
 * changes, after storing it.
 */
#include "WindowState.h"

void WindowState::setOnWeb(bool on) {
    if (m_onWeb == on)
        return;
    m_onWeb = on;
    emit onWebChanged(on);
}

void WindowState::setOnFullScreen(bool on) {
    if (m_onFullScreen == on)
        return;
    m_onFullScreen = on;
    emit onFullScreenChanged(on);
}

QString WindowState::flagText(bool flag) {
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}
