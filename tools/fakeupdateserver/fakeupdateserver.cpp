/*
 * Serves the files of one root folder over HTTP on loopback, with switches for being busy, slow,
 * silent or cutting files short. serve() gathers a connection's bytes in a socket property until
 * the header ends and handles only one request per socket. It records the percent-decoded path,
 * then after m_delay a single-shot timer calls answer(). answer() writes a redirect, a 404, a
 * half-sent 200 or a full 200, then closes. The QPointer drops a delayed answer whose socket was
 * deleted meanwhile.
 */
#include "tools/fakeupdateserver/fakeupdateserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace lend {

namespace {
const QString kBusyPath = QStringLiteral("/HcJD/NowUpLoad.txt");

// `extra` goes in as whole header lines and must end in CRLF itself; the last CRLF closes the
// header block.
QByteArray head(int status, const QByteArray &reason, qint64 length,
                const QByteArray &extra = QByteArray())
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Length: " + QByteArray::number(length) +
           "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n" + extra + "\r\n";
}
} // namespace

FakeUpdateServer::FakeUpdateServer(QString root, QObject *parent)
    : QObject(parent), m_root(QDir(root).absolutePath())
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

bool FakeUpdateServer::start(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

QString FakeUpdateServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port());
}

void FakeUpdateServer::serve(QTcpSocket *socket)
{
    // The request is read whole before it is answered; only its first line matters.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // The "answered" flag stops further bytes on the same connection from producing a second
    // answer or a second recorded path.
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path =
        words.size() >= 2 ? QUrl::fromPercentEncoding(words.at(1)) : QStringLiteral("/");
    m_requests.append(path);
    if (m_silent)
        return;
    QPointer<QTcpSocket> guarded(socket);
    QTimer::singleShot(m_delay, this, [this, guarded, path] {
        if (guarded)
            answer(guarded, path);
    });
}

void FakeUpdateServer::answer(QTcpSocket *socket, const QString &path)
{
    if (path.startsWith(redirectPrefix())) {
        // mid(size - 1) keeps the slash, so "/moved/HcJD/a.txt" redirects to "/HcJD/a.txt",
        // re-encoded with '/' left as is.
        const QByteArray target =
            QUrl::toPercentEncoding(path.mid(redirectPrefix().size() - 1), "/");
        socket->write(head(302, "Found", 0, "Location: " + target + "\r\n"));
        socket->disconnectFromHost();
        return;
    }
    const QString file = QDir::cleanPath(m_root + path);
    QByteArray body;
    bool found = false;
    // cleanPath folds "..", so a path leading outside the root fails this prefix test and gets a
    // 404; the root itself also fails, since the test needs the slash after it.
    if (file.startsWith(m_root + u'/') && QFileInfo(file).isFile()) {
        QFile in(file);
        // A file that exists but cannot be opened counts as not found.
        found = in.open(QIODevice::ReadOnly);
        body = in.readAll();
    } else if (m_busy && path == kBusyPath) {
        found = true;
    }
    if (!found) {
        const QByteArray text = "not found";
        socket->write(head(404, "Not Found", text.size()) + text);
    } else if (m_broken.contains(path)) {
        // Content-Length announces the full size, but only the first half (rounded down) is sent
        // before the close; this only happens for paths that were found.
        socket->write(head(200, "OK", body.size()) + body.left(body.size() / 2));
    } else {
        socket->write(head(200, "OK", body.size()) + body);
    }
    socket->disconnectFromHost();
}

} // namespace lend
