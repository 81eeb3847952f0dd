/*
 * Keeps one address for the whole process in a function-local static; setting it changes what
 * later reads return.
 */
#include "PortalStartPage.h"

namespace {

QString& startPage() {
    static QString address = QStringLiteral("http://portal.reeldeck.example/reeldeck/portal.htm");
    return address;
}

} // namespace

QString PortalStartPage() {
    return startPage();
}

void setPortalStartPage(const QString& address) {
    startPage() = address;
}
