#include "WebView.h"

#include "OfflineInterceptor.h"
#include "Twips.h"
#include "WebPage.h"

#include <QDir>
#include <QResizeEvent>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <optional>

namespace {

const QString kAboutScheme = QStringLiteral("about:");
// The base of pages shown from HTML text: an empty origin, so they reach nothing.
const QUrl kAboutBase(QStringLiteral("about:blank"));
// The engine's code for a load that gave way to another or was stopped: no failure.
constexpr int kAbortedCode = -3;

// "about:" followed by markup carries a page; "about:blank" and the like are addresses.
bool carriesHtml(const QString& address) {
    return address.startsWith(kAboutScheme) && address.mid(kAboutScheme.size()).contains(QLatin1Char('<'));
}

std::optional<QUrl> addressUrl(const QString& address) {
    const QString text = address.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A plain path names a local file, whether it exists or not.
    if (QDir::isAbsolutePath(text) && !text.contains(QStringLiteral("://")))
        return QUrl::fromLocalFile(text);
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    const QUrl guessed = QUrl::fromUserInput(text);
    if (!guessed.isValid())
        return std::nullopt;
    return guessed;
}

} // namespace

WebView::WebView(QWidget* parent) : QWidget(parent), m_interceptor(std::make_unique<OfflineInterceptor>()) {}

WebView::~WebView() {
    // The page goes before its profile, as the engine requires.
    delete m_view;
    delete m_page;
    delete m_profile;
}

void WebView::setTop(double twips) {
    m_top = twips;
    move(x(), twipsToPixels(twips));
}

void WebView::setWidth(double twips) {
    resize(twipsToPixels(twips), height());
}

void WebView::setHeight(double twips) {
    resize(width(), twipsToPixels(twips));
}

void WebView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_view)
        m_view->setGeometry(rect());
}

void WebView::setOffline(bool offline) {
    m_offline = offline;
}

void WebView::applyOffline() {
    // The value counts from the next request made through these members on:
    // a load asked for before the value changed goes on as it was asked.
    m_interceptor->setOffline(m_offline);
}

void WebView::setSilent(bool silent) {
    m_silent = silent;
    if (m_page)
        m_page->setSilent(silent);
}

void WebView::startEngine() {
    if (m_view)
        return;
    // A profile of its own, kept in memory: nothing of the pages is written
    // to disk, and the offline rule covers every request it makes.
    m_profile = new QWebEngineProfile();
    m_profile->setUrlRequestInterceptor(m_interceptor.get());
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* download) {
                // The panel saves nothing: a file the engine would save is refused.
                const QUrl url = download->url();
                const bool ours = download->page() == m_page;
                download->cancel();
                if (ours)
                    onDownload(url);
            });
    m_page = new WebPage(m_profile, nullptr);
    m_page->setSilent(m_silent);
    m_page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    m_page->setNavigationObserver(
        [this](const QUrl& url, bool isMainFrame) { onNavigationRequest(url, isMainFrame); });
    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebView::onLoadingChanged);
    m_view = new QWebEngineView(this);
    m_view->setPage(m_page);
    m_view->setGeometry(rect());
    m_view->show();
}

QWebEnginePage* WebView::page() const {
    return m_page;
}

bool WebView::Navigate2(const QString& address) {
    m_requested = address;
    if (carriesHtml(address)) {
        startEngine();
        applyOffline();
        m_aboutAddress = address;
        m_handedOverAddress.clear();
        m_page->setHtml(address.mid(kAboutScheme.size()), kAboutBase);
        return true;
    }
    const std::optional<QUrl> url = addressUrl(address);
    if (!url)
        return false;
    startEngine();
    applyOffline();
    m_page->load(*url);
    return true;
}

void WebView::Stop() {
    if (!m_page)
        return;
    m_page->triggerAction(QWebEnginePage::Stop);
    m_loading = false;
    m_frameNavigations = 0;
}

bool WebView::GoBack() {
    if (!m_page || !m_page->history()->canGoBack())
        return false;
    applyOffline();
    m_page->history()->back();
    return true;
}

bool WebView::GoForward() {
    if (!m_page || !m_page->history()->canGoForward())
        return false;
    applyOffline();
    m_page->history()->forward();
    return true;
}

QString WebView::LocationURL() const {
    if (!m_page)
        return {};
    if (!m_handedOverAddress.isEmpty())
        return m_handedOverAddress;
    if (!m_aboutAddress.isEmpty())
        return m_aboutAddress;
    return m_page->url().toString();
}

QString WebView::LocationName() const {
    if (!m_page)
        return {};
    // A page without a title is named by its address, as the engine names it.
    return m_page->title();
}

void WebView::onNavigationRequest(const QUrl& url, bool isMainFrame) {
    if (isMainFrame) {
        // Another page than the one shown from HTML text leaves it.
        const bool htmlPage = url.scheme() == QLatin1String("data") || url == kAboutBase;
        if (!htmlPage)
            m_aboutAddress.clear();
        m_handedOverAddress.clear();
        m_frameNavigations = 0;
    } else if (m_loading) {
        ++m_frameNavigations;
    }
    emit BeforeNavigate2(url.toString());
    // FIXME: the engine reports no completion of a frame on its own; a frame
    // navigated after its page has loaded counts as completed when it starts.
    if (!isMainFrame && !m_loading)
        emit NavigateComplete2(url.toString());
}

void WebView::onDownload(const QUrl& url) {
    // A file the engine cannot show (a movie) completes the navigation with
    // its own address, so whoever watches the location can take it over.
    m_handedOverAddress = url.toString();
    m_aboutAddress.clear();
    m_loading = false;
    emit NavigateComplete2(m_handedOverAddress);
}

void WebView::onLoadingChanged(const QWebEngineLoadingInfo& info) {
    if (info.isErrorPage())
        return;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        m_loading = true;
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        m_loading = false;
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus: {
        if (!m_loading)
            break;
        m_loading = false;
        const int frames = m_frameNavigations;
        m_frameNavigations = 0;
        const QString address = info.url().toString();
        for (int i = 0; i <= frames; ++i)
            emit NavigateComplete2(address);
        break;
    }
    case QWebEngineLoadingInfo::LoadFailedStatus:
        if (!m_loading)
            break;
        m_loading = false;
        m_frameNavigations = 0;
        if (info.errorCode() == kAbortedCode &&
            info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain)
            break;
        emit NavigateError(info.url().toString(), QString(), info.errorCode());
        break;
    }
}
