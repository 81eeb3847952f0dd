#pragma once

#include <QString>

class QTimer;
class Transport;
struct WindowControls;

// Opening movies from the file dialog, and the welcome movie of the first run.
class MovieOpening {
  public:
    MovieOpening(const WindowControls& controls, Transport& transport, QTimer& timer1, QString programFolder);

    // The open-movie command.
    void mloadmovie_Click();
    // Opens a movie file the way the open-movie command does once a file is chosen.
    void openFile(const QString& fileName);
    // The first-run check, run once by Timer1 two seconds after loading.
    void firstRunCheck();

    // The folder the open-movie dialog starts in: that of the last movie
    // opened, this run or an earlier one; empty when there is none (or it is gone).
    QString startFolder() const;

  private:
    void openChosen(const QString& fileName);
    void rememberFolderOf(const QString& fileName);

    const WindowControls& m_controls;
    Transport& m_transport;
    QTimer& m_timer1;
    QString m_programFolder;
    QString m_lastFolder;
};
