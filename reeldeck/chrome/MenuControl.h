#pragma once

#include <QWidget>

#include <functional>

class MenuLabel;
class WindowCommands;

// One drop-down menu: a title label that is always shown and a panel of items
// hidden until the title is clicked. The control's own rectangle is otherwise
// see-through: a widget mask limits it to the title and the open panels, so
// a closed menu covers nothing but its title and passes the mouse on to what
// lies beneath. Items run a command of the main window, then close the menu.
// The four menus derive from this and lay out their own items.
class MenuControl : public QWidget {
    Q_OBJECT

  public:
    MenuControl(WindowCommands& commands, const QString& classId, const QString& title, QWidget* parent);

    // Hides the panel; closing a closed menu does nothing visible.
    virtual void CloseMenu();

    bool isOpen() const;
    QString classId() const { return m_classId; }
    MenuLabel* titleLabel() const { return m_title; }
    QWidget* panel() const { return m_panel; }

  signals:
    // The user clicked the title, before the panel opens or closes.
    void Click();

  protected:
    // Runs after Click has been raised; the default inverts the panel.
    virtual void titleClicked();

    // Building blocks, in twips relative to the control or the panel.
    void createPanel(int width, int height);
    QWidget* createSubPanel(const QString& name, int left, int top, int width, int height);
    MenuLabel* addItem(QWidget* panel, const QString& name, const QString& caption, int left, int top,
                       int width, std::function<void()> command, bool closeAfter = true);
    void addIcon(QWidget* panel, const QString& name, int top, const QString& art);
    void addSeparator(QWidget* panel, const QString& name, int x1, int y, int x2);

    void setPanelVisible(QWidget* panel, bool visible);
    // Recomputes the see-through mask from the title and the open panels.
    void updateMask();

    WindowCommands& m_commands;

  private:
    QString m_classId;
    MenuLabel* m_title = nullptr;
    QWidget* m_panel = nullptr;
};
