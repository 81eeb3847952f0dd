#pragma once

#include <QString>

class frmPlayer;

// Opening movies from the file dialog, and the welcome movie of the first run.
class MovieOpening {
  public:
    explicit MovieOpening(frmPlayer& window);

    // The open-movie command.
    void mloadmovie_Click();
    // Opens a movie file the way the open-movie command does once a file is chosen.
    void openFile(const QString& fileName);
    // The first-run check, run once by Timer1 two seconds after loading.
    void firstRunCheck();

  private:
    void openChosen(const QString& fileName);

    frmPlayer& m_window;
};
