#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP server on 127.0.0.1 for the web tests: each path answers with
// a status, headers and a body the test sets; a path set to hang never
// answers. It speaks just enough HTTP/1.0 for a browser or a download.
class TestHttpServer : public QObject {
    Q_OBJECT

  public:
    struct Answer {
        int status = 200;
        QByteArray contentType = "text/html";
        QByteArray body;
        QByteArray location; // for redirects
        bool hang = false;   // never answer
    };

    TestHttpServer();

    void set(const QString& path, Answer answer) { m_answers[path] = std::move(answer); }
    void page(const QString& path, const QByteArray& html) { set(path, {200, "text/html", html, {}, false}); }

    // "http://127.0.0.1:PORT" + path.
    QString url(const QString& path) const;
    // Paths asked for, in order.
    const QStringList& requests() const { return m_requests; }

    // A port on 127.0.0.1 where nothing listens.
    static quint16 closedPort();

  private:
    void onConnection();
    void answer(QTcpSocket* socket);

    QTcpServer m_server;
    QMap<QString, Answer> m_answers;
    QStringList m_requests;
    QList<QPointer<QTcpSocket>> m_hanging;
};
