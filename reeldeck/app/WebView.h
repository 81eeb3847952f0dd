#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;
class OfflineInterceptor;
class WebPage;

// The web browser component as the program drives it, over the web engine.
// The engine starts on first use (a navigation or a history step), never
// before: start-up does not pay for it. Values set before then (Top, Offline,
// Silent) apply when it starts. Stop and the reads are harmless without it.
class WebView : public QWidget {
    Q_OBJECT

  public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // Host members, in twips.
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);
    double Top() const { return m_top; }
    // The element's own visibility flag; hiding the panel around it leaves it set.
    bool Visible() const { return !isHidden(); }

    // While true, http and https requests are refused; file and about
    // addresses still load. It holds for the navigations asked for after it
    // was set (and everything they load).
    void setOffline(bool offline);
    bool Offline() const { return m_offline; }
    // While true, the page's own dialogs (alerts, confirmations, prompts,
    // log-ins) are refused quietly.
    void setSilent(bool silent);
    bool Silent() const { return m_silent; }

    // Starts loading an address: a URL, a local file path, or "about:" with
    // HTML after it, which shows that HTML. False when no address can be made
    // of the text; nothing is loaded then.
    bool Navigate2(const QString& address);
    // Shows the HTML an "about:" address carries (any other address loads as
    // Navigate2 would load it).
    bool Navigate(const QString& address) { return Navigate2(address); }
    void Stop();
    // One step in the history; false when there is no page to go to.
    bool GoBack();
    bool GoForward();

    // The address and the title of the page on show (empty before any).
    QString LocationURL() const;
    QString LocationName() const;

    bool engineStarted() const { return m_view != nullptr; }
    // The engine's page once started, else null: for scripts run by tests.
    QWebEnginePage* page() const;
    // The address last asked for through Navigate2 or Navigate.
    QString requestedAddress() const { return m_requested; }

  signals:
    // A navigation is about to start (for the top page or a frame).
    void BeforeNavigate2(const QString& address);
    // A navigation completed: once for the top page and once for each frame.
    void NavigateComplete2(const QString& address);
    // A navigation failed; statusCode is the HTTP status, or the engine's
    // (negative) error code when no answer came.
    void NavigateError(const QString& address, const QString& frameName, int statusCode);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void startEngine();
    void applyOffline();
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void onNavigationRequest(const QUrl& url, bool isMainFrame);
    void onDownload(const QUrl& url);

    double m_top = 0;
    QString m_requested;
    bool m_offline = false;
    bool m_silent = false;

    std::unique_ptr<OfflineInterceptor> m_interceptor;
    QWebEngineProfile* m_profile = nullptr;
    WebPage* m_page = nullptr;
    QWebEngineView* m_view = nullptr;

    // The "about:" address whose HTML is on show, reported as the location.
    QString m_aboutAddress;
    // A main-frame address the engine handed over as a file instead of showing
    // it (a movie); it is the location until the next page starts.
    QString m_handedOverAddress;
    // Frames that started loading during the current top-page load.
    int m_frameNavigations = 0;
    bool m_loading = false;
};
