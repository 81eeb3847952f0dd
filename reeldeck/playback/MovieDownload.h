#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches a movie from a web address into memory. Redirects are followed
// (never from https down to http), and a download that grows past the size
// cap or runs past the time cap is ended with a reason. One download at a
// time: starting another or cancelling ends the one running, silently.
class MovieDownload : public QObject {
    Q_OBJECT

  public:
    struct Limits {
        // As large as a movie file the player reads from disk.
        qint64 maxBytes = 256ll * 1024 * 1024;
        // A movie that has not arrived in this time is not coming.
        int maxMilliseconds = 120 * 1000;
        int maxRedirects = 5;
    };

    explicit MovieDownload(QObject* parent = nullptr);
    ~MovieDownload() override;

    void start(const QUrl& url, Limits limits);
    void start(const QUrl& url) { start(url, Limits{}); }
    void cancel();
    bool running() const;

    // True for the addresses this fetches: http and https.
    static bool isWebAddress(const QString& address);

  signals:
    // total is -1 while the size is not known.
    void progress(qint64 received, qint64 total);
    void finished(const QByteArray& bytes);
    void failed(const QString& reason);

  private:
    void onReadyRead();
    void onFinished();
    void fail(const QString& reason);
    void drop();

    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_bytes;
    Limits m_limits;
    QTimer m_deadline;
};
