/*
 * Fetches one web reply at a time into memory, and ends each fetch with a finished or failed
 * signal, or with none when it is cancelled. start() wires the reply to the handlers,
 * onReadyRead() moves arriving bytes into m_bytes under the size cap, and onFinished() delivers
 * them. Each ending goes through drop(), and a null m_reply is what marks the object as idle.
 */
#include "MovieDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

MovieDownload::MovieDownload(QObject* parent) : QObject(parent) {
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("The download took too long and was ended.")); });
}

MovieDownload::~MovieDownload() {
    drop();
}

bool MovieDownload::running() const {
    return !m_reply.isNull();
}

bool MovieDownload::isWebAddress(const QString& address) {
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

void MovieDownload::start(const QUrl& url, Limits limits) {
    drop();
    // The network stack is made on the first download, never at start-up.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    m_limits = limits;
    m_bytes.clear();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.maxRedirects);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &MovieDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &MovieDownload::onFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // An unknown total of -1 passes this test, so the count in onReadyRead() is still needed
        // to hold the cap.
        if (total > m_limits.maxBytes)
            fail(QStringLiteral("The movie is too large to download."));
        else
            emit progress(received, total);
    });
    // Runs from the start of the request and is not restarted by progress, so a slow but steady
    // download ends too.
    m_deadline.start(limits.maxMilliseconds);
}

void MovieDownload::cancel() {
    drop();
}

void MovieDownload::drop() {
    m_deadline.stop();
    // The pointer is cleared and the signals are cut before abort(), because abort() emits
    // finished() at once and would otherwise lead back into onFinished().
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_bytes.clear();
}

void MovieDownload::fail(const QString& reason) {
    // Dropped before the signal, so a slot that starts a new download finds the object idle.
    drop();
    emit failed(reason);
}

void MovieDownload::onReadyRead() {
    while (m_reply && m_reply->bytesAvailable() > 0) {
        const qint64 room = m_limits.maxBytes - m_bytes.size();
        // Asks for one byte beyond the room left, to tell a full buffer from an overflow. With a
        // cap of 10 and 8 bytes held, room is 2: reading 2 is accepted, reading 3 fails.
        const QByteArray chunk = m_reply->read(room + 1);
        if (chunk.size() > room) {
            fail(QStringLiteral("The movie is too large to download."));
            return;
        }
        if (chunk.isEmpty())
            return;
        m_bytes.append(chunk);
    }
}

void MovieDownload::onFinished() {
    if (!m_reply)
        return;
    // Collects what is still buffered in the reply. This may call fail(), hence the second look at
    // m_reply.
    onReadyRead();
    if (!m_reply)
        return; // ended by the size cap
    QNetworkReply* reply = m_reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        const QString reason =
            status >= 400 ? QStringLiteral("The server answered %1.").arg(status)
                          : QStringLiteral("The movie could not be downloaded: %1").arg(reply->errorString());
        fail(reason);
        return;
    }
    // drop() empties m_bytes, so the result is held here first.
    const QByteArray bytes = m_bytes;
    drop();
    emit finished(bytes);
}
