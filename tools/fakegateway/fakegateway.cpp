/*
 * Answers HTTP requests on a loopback TCP server. Each connection's bytes are gathered until the
 * blank line that ends the header. The request line is then split into method and target,
 * recorded, and passed to answerFor, which takes the next scripted answer or builds the default
 * one. A page answer is written as a complete 200 response with a GBK content type, and the socket
 * is closed. A silent answer writes nothing and leaves the connection open.
 */
#include "fakegateway.h"

#include "core/common/gbk.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace lend::test {

FakeAnswer FakeAnswer::code(const QString &text)
{
    // The text is wrapped in a minimal HTML page, and page() encodes the whole page, not just the
    // text.
    return page(QStringLiteral("<html><head><title>SMS</title></head><body>") + text +
                QStringLiteral("</body></html>"));
}

FakeAnswer FakeAnswer::page(const QString &html)
{
    return {Kind::Page, toGb18030(html)};
}

QByteArray FakeRequest::path() const
{
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

QString FakeRequest::value(const QByteArray &name) const
{
    const qsizetype query = target.indexOf('?');
    if (query < 0)
        return {};
    // Pairs without '=' are skipped. Names are compared as raw, undecoded bytes. When a name
    // repeats, the first pair wins.
    for (const QByteArray &pair : target.mid(query + 1).split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals >= 0 && pair.left(equals) == name)
            return fromGb18030(QByteArray::fromPercentEncoding(pair.mid(equals + 1)));
    }
    return {};
}

bool FakeRequest::isBalance() const
{
    return path().endsWith("/Balance.asp");
}

FakeGateway::FakeGateway(quint16 port, QObject *parent)
    : QObject(parent), m_server(new QTcpServer(this))
{
    m_server->listen(QHostAddress::LocalHost, port);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            // Each socket deletes itself once its peer disconnects, so the server keeps no list of
            // sockets.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

FakeGateway::~FakeGateway() = default;

bool FakeGateway::isListening() const
{
    return m_server->isListening();
}

quint16 FakeGateway::port() const
{
    return m_server->serverPort();
}

QString FakeGateway::address() const
{
    return QStringLiteral("http://127.0.0.1:%1/sms").arg(port());
}

FakeAnswer FakeGateway::answerFor(const FakeRequest &request)
{
    // Scripted answers are used in the order given, whatever kind of request arrives; the balance
    // and "0" defaults apply only once the script is used up.
    if (!m_script.isEmpty())
        return m_script.takeFirst();
    return FakeAnswer::code(request.isBalance() ? QString::number(m_balance) : QStringLiteral("0"));
}

void FakeGateway::readFrom(QTcpSocket *socket)
{
    // The request is complete with its blank line; a GET carries no body.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    // Until the blank line arrives, the bytes read so far are kept in a dynamic property on the
    // socket, so a header split over several reads is joined; bytes after the header are dropped.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    socket->setProperty("buffer", QByteArray());
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    FakeRequest request;
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    // The request is recorded and the signal emitted before the silent check, so unanswered
    // requests still show up in requests().
    m_requests << request;
    const FakeAnswer answer = answerFor(request);
    emit requestReceived(request);
    if (answer.kind == FakeAnswer::Kind::Silent)
        return;
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=GBK\r\nContent-Length: " +
                  QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" +
                  answer.body);
    socket->disconnectFromHost();
}

} // namespace lend::test
