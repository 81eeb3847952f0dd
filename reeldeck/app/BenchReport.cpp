/*
 * Prints progress markers for a benchmark by filtering the movie player's events. A non-empty
 * variable makes install() create one watch, which reports the first paint with a movie loaded
 * and, if asked, opens the web panel and closes it after navigation.
 */
#include "BenchReport.h"

#include "MoviePlayer.h"
#include "WebView.h"
#include "frmPlayer.h"

#include <QEvent>

#include <cstdio>

namespace BenchReport {
namespace {

void say(const char* line) {
    std::printf("%s\n", line);
    // Piped output is usually buffered, so flushing lets the reader see the marker immediately.
    std::fflush(stdout);
}

class FirstFrameWatch : public QObject {
  public:
    FirstFrameWatch(frmPlayer& window, bool panelOnce)
        : QObject(&window), m_window(window), m_panelOnce(panelOnce) {
        window.Player()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_done || event->type() != QEvent::Paint || !m_window.Player()->TotalFrames())
            return false;
        m_done = true;
        say("first-frame");
        if (m_panelOnce)
            openPanelOnce();
        // False passes the paint on to the player.
        return false;
    }

  private:
    void openPanelOnce() {
        WebView* browser = m_window.PortalElement();
        const auto close = [this] {
            if (m_closed || !m_window.state().onWeb())
                return;
            m_closed = true;
            m_window.mvisit_Click();
            say("panel-closed");
        };
        // Queued, so the panel closes from the event loop and not inside the browser's own signal.
        connect(browser, &WebView::NavigateComplete2, this, close, Qt::QueuedConnection);
        m_window.mvisit_Click();
    }

    frmPlayer& m_window;
    bool m_panelOnce;
    bool m_done = false;
    bool m_closed = false;
};

} // namespace

void install(frmPlayer& window) {
    const QByteArray mode = qgetenv("REELDECK_BENCH");
    if (mode.isEmpty())
        return;
    // The window is the parent and deletes the watch.
    new FirstFrameWatch(window, mode == "panel-once");
}

} // namespace BenchReport
