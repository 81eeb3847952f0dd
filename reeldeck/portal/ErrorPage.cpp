/*
 * Joins the German error page into one address, with the status code in decimal; a "<" in the
 * failed address becomes "&lt;", so it cannot open a tag.
 */
#include "ErrorPage.h"

QString errorPage(int statusCode, const QString& url) {
    return QStringLiteral("about:") + QStringLiteral("<html>") +
           QStringLiteral("<body leftMargin=10 topMargin=10 marginheight=10>") +
           QStringLiteral("<p align=center><h2><b>Sorry... die angeforderte Seite konnte ") +
           QStringLiteral("nicht geladen werden.</b></h2></p>") + QStringLiteral("<p> </p>") +
           QStringLiteral("<p align=center><h1><font color=red>Fehlercode: ") + QString::number(statusCode) +
           QStringLiteral("</font></h1><br>") + QStringLiteral("URL: ") + url.toHtmlEscaped() +
           QStringLiteral("</body></html>");
}
