#pragma once

#include <QPointer>

class QWidget;
class frmEX;

// The tools and dialogs of the Extras and Help menus: creates each window on
// first use and keeps it for later openings, as long as it is not discarded.
class ToolWindows {
  public:
    explicit ToolWindows(QWidget& mainWindow);
    ~ToolWindows();
    ToolWindows(const ToolWindows&) = delete;
    ToolWindows& operator=(const ToolWindows&) = delete;

    // The EXE extractor: the main window takes no input until the wizard is left.
    void mexeex_Click();

    // The wizard while it exists (hidden or shown), else null.
    frmEX* extractor() const { return m_extractor; }

  private:
    QWidget& m_mainWindow;
    QPointer<frmEX> m_extractor;
};
