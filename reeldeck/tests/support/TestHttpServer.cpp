/*
 * Serves canned answers from the event loop of the thread that owns it, so a test must keep that
 * loop running while it waits. A new connection is wired to answer(), which gathers the request
 * head, records the path, looks it up and sends one reply before closing.
 */
#include "TestHttpServer.h"

TestHttpServer::TestHttpServer() {
    // Port 0 lets the system pick a free port, which url() then reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::onConnection);
}

QString TestHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

// Listening briefly makes the system name a free port; closing the probe gives it up again.
quint16 TestHttpServer::closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void TestHttpServer::onConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        // Deletion waits for the event loop, as the socket is still emitting its signal here.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TestHttpServer::answer(QTcpSocket* socket) {
    // The whole head arrives at once from a local client; wait for its end.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    // readyRead can fire several times for one request, so the partial head stays on the socket
    // between calls.
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
    // Recorded before the lookup, so unknown and hanging paths are listed too.
    m_requests.append(path);
    const auto found = m_answers.constFind(path);
    if (found != m_answers.constEnd() && found->hang) {
        m_hanging.append(socket);
        return;
    }
    Answer answer;
    if (found != m_answers.constEnd())
        answer = *found;
    else
        answer = {404, "text/html", "<html><body>not here</body></html>", {}, false};
    QByteArray reply = "HTTP/1.0 " + QByteArray::number(answer.status) + " X\r\n";
    reply += "Content-Type: " + answer.contentType + "\r\n";
    reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    if (!answer.location.isEmpty())
        reply += "Location: " + answer.location + "\r\n";
    reply += "Connection: close\r\n\r\n" + answer.body;
    socket->write(reply);
    // Qt closes the connection only after the pending reply has been written.
    socket->disconnectFromHost();
}
