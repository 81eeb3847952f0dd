#pragma once

#include <QPointer>
#include <QString>

class MoviePlayer;
class QWidget;
class Rights;
class frmEX;

// The tools and dialogs of the Extras and Help menus: creates each window on
// first use and keeps it for later openings, as long as it is not discarded.
// While one is open the main window takes no input.
class ToolWindows {
  public:
    ToolWindows(QWidget& mainWindow, MoviePlayer& player, const QString& programFolder);
    ~ToolWindows();
    ToolWindows(const ToolWindows&) = delete;
    ToolWindows& operator=(const ToolWindows&) = delete;

    // The EXE extractor.
    void mexeex_Click();
    // The about and copyright dialog; the movie pauses while it is open.
    void mcopyrights_Click();

    // Each window while it exists (hidden or shown), else null.
    frmEX* extractor() const;
    Rights* rights() const;

  private:
    void rightsClosed();

    QWidget& m_mainWindow;
    MoviePlayer& m_player;
    QString m_programFolder;
    QPointer<frmEX> m_extractor;
    QPointer<Rights> m_rights;
};
