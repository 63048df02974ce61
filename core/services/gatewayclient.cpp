#include "core/services/gatewayclient.h"

#include "core/services/gatewayreply.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace lend {

GatewayClient::GatewayClient(int timeoutMs, QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_timeoutMs(timeoutMs)
{
}

GatewayClient::~GatewayClient()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void GatewayClient::get(const QUrl &url)
{
    if (!url.isValid()) {
        // An address that is no address fails like a gateway that cannot be reached.
        m_reply.clear();
        QTimer::singleShot(0, this, [this] { emit answered(GatewayAnswer{true, {}}); });
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &GatewayClient::finish);
}

void GatewayClient::finish()
{
    QNetworkReply *reply = m_reply;
    m_reply.clear();
    if (!reply)
        return;
    reply->deleteLater();
    GatewayAnswer answer;
    const QByteArray body = reply->readAll();
    // An HTTP error status still brings the server's page, which the caller reads like any
    // other; only a missing page is a failure.
    const bool transportFailed =
        reply->error() != QNetworkReply::NoError &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isNull();
    answer.failed = transportFailed || body.isEmpty();
    if (!answer.failed)
        answer.page = GatewayReply::decode(
            body, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    emit answered(answer);
}

} // namespace lend
