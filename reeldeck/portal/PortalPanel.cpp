#include "PortalPanel.h"

#include "ErrorPage.h"
#include "PortalStartPage.h"

#include "../app/Addresses.h"
#include "../app/FileExist.h"
#include "../app/MoviePlayer.h"
#include "../app/TitleCaption.h"
#include "../app/WebView.h"
#include "../app/WindowControls.h"
#include "../app/WindowState.h"
#include "../app/widgets/ClickLabel.h"
#include "../app/widgets/PictureBox.h"
#include "../chrome/MenuItemView.h"
#include "../playback/StatusTexts.h"

#include <QComboBox>
#include <QUrl>

namespace {

// The page asked for as the panel closes, so the last page stops whatever it plays.
const QString kBlankPage = QStringLiteral("about:<h1></h1>");

} // namespace

PortalPanel::PortalPanel(const WindowControls& controls, WindowState& state, MenuItemView& viewMenu,
                         std::function<void()> relayout)
    : m_controls(controls), m_state(state), m_viewMenu(viewMenu), m_relayout(std::move(relayout)) {
    WebView* browser = controls.PortalElement;
    connect(browser, &WebView::BeforeNavigate2, this, &PortalPanel::onBeforeNavigate2);
    connect(browser, &WebView::NavigateComplete2, this, &PortalPanel::onNavigateComplete2);
    connect(browser, &WebView::NavigateError, this,
            [this](const QString& url, const QString&, int statusCode) { onNavigateError(url, statusCode); });
}

bool PortalPanel::isOpen() const {
    return !m_controls.PortalBrowser->isHidden();
}

void PortalPanel::mvisit_Click() {
    if (isOpen())
        close();
    else
        open();
}

void PortalPanel::open() {
    m_viewMenu.LabelDisable();
    m_state.setOnWeb(true);
    m_controls.Picture4->show();
    m_controls.Picture4->raise();
    m_controls.disOpen->show();
    m_controls.disOpen->raise();
    m_controls.disFullscreen->show();
    m_controls.disFullscreen->raise();
    m_controls.PortalBrowser->show();
    m_controls.PortalElement->Navigate2(PortalStartPage());
    m_relayout();
}

void PortalPanel::close() {
    m_controls.PortalBrowser->hide();
    m_controls.PortalElement->Navigate2(kBlankPage);
    m_controls.PortalElement->Stop();
    m_controls.disOpen->hide();
    m_controls.disFullscreen->hide();
    m_viewMenu.LabelEnable();
    m_state.setOnWeb(false);
    m_controls.Picture4->hide();
    const QString movie = m_controls.Player->Movie();
    if (movie.right(4) == QLatin1String(".swf"))
        setCaption(QStringLiteral("Reel Deck ") + movie);
    else
        setCaption(QStringLiteral("Reel Deck (no movie)"));
    m_relayout();
}

void PortalPanel::VisitRun() {
    const QString text = m_controls.VisitList->currentText();
    WebView& browser = *m_controls.PortalElement;
    browser.setOffline(text.left(7) != QLatin1String("http://"));
    if (IsSwfAddress(text)) {
        if (isOpen())
            mvisit_Click();
    } else {
        if (!isOpen())
            mvisit_Click();
        // A text no address can be made of loads nothing; the steps below run all the same.
        (void)browser.Navigate2(text);
    }
    if (text.isEmpty() || text == QLatin1String(" "))
        return;
    MoviePlayer& player = *m_controls.Player;
    player.Stop();
    // A web page handed to the panel becomes the player's movie by name only:
    // nothing is fetched for the player, so the status line says nothing of its own.
    if (IsSwfAddress(text) || FileExist(text.trimmed()))
        player.setMovie(text);
    else
        player.holdAddress(text);
    player.Play();
    if (isOpen())
        setCaption(QStringLiteral("Reel Deck (") + browser.LocationURL() + QStringLiteral(")"));
    else
        setCaption(QStringLiteral("Reel Deck (") + player.Movie() + QStringLiteral(")"));
}

void PortalPanel::symBack_Click() {
    // Nothing to go back to is no failure worth a word.
    (void)m_controls.PortalElement->GoBack();
}

void PortalPanel::symForward_Click() {
    (void)m_controls.PortalElement->GoForward();
}

void PortalPanel::onBeforeNavigate2() {
    m_controls.Label3->setText(StatusTexts::pageOpening());
}

void PortalPanel::onNavigateComplete2() {
    WebView& browser = *m_controls.PortalElement;
    if (browser.Visible())
        m_controls.VisitList->setEditText(browser.LocationURL());
    m_controls.Label3->setText(StatusTexts::ready());

    MoviePlayer& player = *m_controls.Player;
    if (isOpen())
        setCaption(QStringLiteral("Reel Deck (") + browser.LocationURL() + QStringLiteral(")"));
    else if (FileExist(player.Movie().trimmed()))
        setCaption(QStringLiteral("Reel Deck (") + player.Movie() + QStringLiteral(")"));

    // A local movie reached in the panel goes to the player. Only a whole
    // file address counts: the two address tests alone also pass an empty
    // text (the blanked start page), which would unload the movie.
    const QString text = m_controls.VisitList->currentText();
    if (IsFileAddress(text) && IsSwfAddress(text) && text.startsWith(QLatin1String("file://")) &&
        text.endsWith(QLatin1String(".swf"))) {
        const QUrl url(text);
        player.setMovie(url.isLocalFile() ? url.toLocalFile() : text);
    }

    const QString location = browser.LocationURL();
    if (location != QLatin1String("http:///")) {
        m_controls.VisitList->addItem(location);
        setCaption(QStringLiteral("Reel Deck - ") + browser.LocationName());
    }
}

void PortalPanel::onNavigateError(const QString& url, int statusCode) {
    WebView& browser = *m_controls.PortalElement;
    const QString page = errorPage(statusCode, url);
    browser.setSilent(true);
    browser.Navigate(page);
    m_controls.Label3->setText(StatusTexts::pageFailed());
}

void PortalPanel::setCaption(const QString& text) {
    SetTitleCaption(*m_controls.txtCaption, text);
}
