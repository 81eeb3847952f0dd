/*
 * Keeps one replaceable opener, made on first use, for the whole program.
 */
#include "UrlOpener.h"

#include <QDesktopServices>

namespace {

std::unique_ptr<UrlOpener>& current() {
    static std::unique_ptr<UrlOpener> opener = std::make_unique<DesktopUrlOpener>();
    return opener;
}

} // namespace

UrlOpener& UrlOpener::instance() {
    return *current();
}

// Null puts the desktop opener back, so instance() always has an object.
void UrlOpener::setInstance(std::unique_ptr<UrlOpener> opener) {
    current() = opener ? std::move(opener) : std::make_unique<DesktopUrlOpener>();
}

bool DesktopUrlOpener::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}
