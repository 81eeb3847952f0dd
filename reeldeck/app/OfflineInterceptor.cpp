/*
 * While offline, blocks requests by network scheme; other schemes pass, and the atomic flag is
 * read afresh for each request.
 */
#include "OfflineInterceptor.h"

#include <QUrl>

void OfflineInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (!m_offline)
        return;
    const QString scheme = info.requestUrl().scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("ws") || scheme == QLatin1String("wss") || scheme == QLatin1String("ftp"))
        info.block(true);
}
