/*
 * Implements the update server over Qt Network with waiting calls. hostResolves and fetch each run
 * their own QEventLoop until an answer or the time-out arrives. addressOf maps a relative file
 * path onto the base. Both network calls give up at once on a base that is not an http or https
 * address with a host.
 */
#include "core/services/httpupdateserver.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace lend {

namespace {
bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
} // namespace

HttpUpdateServer::HttpUpdateServer(const QString &baseAddress, std::chrono::milliseconds timeout)
    : m_base(QUrl(baseAddress.endsWith(u'/') ? baseAddress : baseAddress + u'/')),
      m_timeout(timeout)
{
}

bool HttpUpdateServer::hostResolves()
{
    if (!isWebAddress(m_base))
        return false;
    // A literal IP address needs no lookup and counts as resolving.
    if (!QHostAddress(m_base.host()).isNull())
        return true;
    QEventLoop loop;
    bool resolved = false;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The answer or the single-shot timer, whichever comes first, quits the loop; the lookup is
    // aborted afterwards in case the timer won.
    const int id = QHostInfo::lookupHost(m_base.host(), &loop, [&](const QHostInfo &info) {
        resolved = info.error() == QHostInfo::NoError && !info.addresses().isEmpty();
        loop.quit();
    });
    timeout.start(m_timeout);
    loop.exec();
    QHostInfo::abortHostLookup(id);
    return resolved;
}

QUrl HttpUpdateServer::addressOf(const QString &path) const
{
    QStringList parts = path.split(u'/');
    for (QString &part : parts)
        part = QString::fromLatin1(QUrl::toPercentEncoding(part));
    return m_base.resolved(QUrl::fromEncoded(parts.join(u'/').toLatin1()));
}

std::optional<QByteArray> HttpUpdateServer::fetch(const QString &path, const Progress &progress)
{
    if (!isWebAddress(m_base))
        return std::nullopt;
    // A fresh client per file, as each download starts over.
    QNetworkAccessManager manager;
    QNetworkRequest request(addressOf(path));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // After this long without data the reply is aborted, which ends the loop through finished with
    // an error.
    request.setTransferTimeout(static_cast<int>(m_timeout.count()));
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
                     [&progress](qint64 received, qint64 total) {
        if (progress)
            progress(received, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Waiting only while unfinished avoids waiting for a finished signal that has already been
    // sent.
    if (!reply->isFinished())
        loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    std::optional<QByteArray> bytes;
    // Only a 2xx status without a network error yields bytes, so an error page such as a 404 gives
    // nothing.
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        bytes = reply->readAll();
        // A connection closed before the announced size arrived is a failed download, not a
        // shorter file (without a content encoding the announced size is the file's).
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && !reply->hasRawHeader("Content-Encoding") &&
            announced.toLongLong() != bytes->size())
            bytes.reset();
    }
    // The reply is deleted while its manager, a local of this function, still exists.
    delete reply;
    return bytes;
}

} // namespace lend
