#pragma once

#include <QObject>
#include <QString>

#include <functional>

class MenuItemView;
class WindowState;
struct WindowControls;

// The web panel over the movie area: opening and closing it, running the
// address box, the reactions to the browser's navigation events (status
// line, address box and list, caption, a local movie handed to the player,
// the error page), and the back and forward steps.
class PortalPanel : public QObject {
    Q_OBJECT

  public:
    // relayout lays the window out again once the panel shows or hides.
    PortalPanel(const WindowControls& controls, WindowState& state, MenuItemView& viewMenu,
                std::function<void()> relayout);

    // Opens the panel when closed, closes it when open.
    void mvisit_Click();
    // Runs the text of the address box.
    void VisitRun();
    void symBack_Click();
    void symForward_Click();

    bool isOpen() const;

  private:
    void open();
    void close();
    void onBeforeNavigate2();
    void onNavigateComplete2();
    void onNavigateError(const QString& url, int statusCode);
    void setCaption(const QString& text);

    const WindowControls& m_controls;
    WindowState& m_state;
    MenuItemView& m_viewMenu;
    std::function<void()> m_relayout;
};
