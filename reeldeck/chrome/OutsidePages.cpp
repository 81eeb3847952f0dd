#include "OutsidePages.h"

#include "UrlOpener.h"

#include <QUrl>

namespace OutsidePages {

QString ProductPageAddress() {
    return QStringLiteral("http://www.reeldeck.example/reeldeck.htm");
}

QString PlayerHomeAddress() {
    return QStringLiteral("http://player.reeldeck.example/");
}

QString PlayerDownloadAddress() {
    return QStringLiteral("http://player.reeldeck.example/player/download/download.cgi?");
}

QString AboutLinkAddress() {
    return QStringLiteral("http://www.reeldeck.example/");
}

void open(const QString& address) {
    // The answer is not looked at: the program neither waits for the browser
    // nor reports that none could be started.
    (void)UrlOpener::instance().open(QUrl(address, QUrl::StrictMode));
}

void mupdate_Click() {
    open(ProductPageAddress());
}

void mhtmlhelp_Click() {
    open(ProductPageAddress());
}

void mplayerlink_Click() {
    open(PlayerHomeAddress());
}

} // namespace OutsidePages
