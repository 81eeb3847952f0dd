#include "ChangeRes.h"

#include "app/Dialogs.h"

#include <QScreen>
#include <QWidget>

ChangeRes::ChangeRes(DisplayModes& modes, QWidget& window) : m_modes(modes), m_window(window) {}

void ChangeRes::RecordResolution() {
    if (const auto output = m_modes.outputOf(m_window)) {
        m_recordedOutput = output->name;
        m_recorded = output->mode;
    } else if (const QScreen* screen = m_window.screen()) {
        // No mode can be set here, so the size is only for the record.
        m_recordedOutput.clear();
        m_recorded = screen->geometry().size() * screen->devicePixelRatio();
    }
}

bool ChangeRes::SetResolution(int width, int height) {
    const auto output = m_modes.outputOf(m_window);
    if (!output)
        return false;
    const QSize wanted(width, height);
    switch (m_modes.setMode(output->name, wanted)) {
    case DisplayModes::Change::Done:
        // The first change of an output decides what goes back: the mode
        // recorded at startup for its output, else the one it had.
        if (output->mode != wanted && !m_toRestore.count(output->name))
            m_toRestore[output->name] = output->name == m_recordedOutput ? m_recorded : output->mode;
        return true;
    case DisplayModes::Change::RestartNeeded:
        Dialogs::instance().message(
            &m_window,
            QStringLiteral(
                "Please set at Screen options, that no restart is required, to change resolution."),
            QStringLiteral("Reel Deck"), Dialogs::Icon::Exclamation);
        return false;
    case DisplayModes::Change::Failed:
        break;
    }
    return false;
}

bool ChangeRes::SetFullScreenResolution() {
    return SetResolution(kFullScreenSize.width(), kFullScreenSize.height());
}

void ChangeRes::RestoreResolution() {
    for (auto it = m_toRestore.begin(); it != m_toRestore.end();) {
        // A restore that fails stays due, for the next way out.
        if (m_modes.setMode(it->first, it->second) == DisplayModes::Change::Done)
            it = m_toRestore.erase(it);
        else
            ++it;
    }
}
