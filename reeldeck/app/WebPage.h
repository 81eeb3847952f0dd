#pragma once

#include <QWebEnginePage>

#include <functional>

// The web engine's page as the browser component needs it: it reports every
// navigation request before it starts, keeps the page's own dialogs quiet
// while silent, and opens pages meant for a new window in itself.
class WebPage : public QWebEnginePage {
    Q_OBJECT

  public:
    WebPage(QWebEngineProfile* profile, QObject* parent);

    void setSilent(bool silent) { m_silent = silent; }
    // Told of each navigation request (address, top page or frame).
    void setNavigationObserver(std::function<void(const QUrl&, bool)> observer) {
        m_observer = std::move(observer);
    }

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;

  private:
    bool m_silent = false;
    std::function<void(const QUrl&, bool)> m_observer;
};
