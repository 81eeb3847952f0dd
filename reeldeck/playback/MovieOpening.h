#pragma once

#include <QString>

class frmPlayer;

// Opening movies from the file dialog, and the welcome movie of the first run.
class MovieOpening {
public:
    explicit MovieOpening(frmPlayer& window);

    // The open-movie command.
    void mloadmovie_Click();
    // The first-run check, run once by Timer1 two seconds after loading.
    void firstRunCheck();

private:
    frmPlayer& m_window;
};
