#include "ToolWindows.h"

#include "frmEX.h"

ToolWindows::ToolWindows(QWidget& mainWindow) : m_mainWindow(mainWindow) {}

ToolWindows::~ToolWindows() { delete m_extractor; }

void ToolWindows::mexeex_Click() {
    m_mainWindow.setEnabled(false);
    if (!m_extractor)
        m_extractor = new frmEX(&m_mainWindow);
    m_extractor->open();
}
