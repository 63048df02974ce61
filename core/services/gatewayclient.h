// The HTTP client of the text-message gateway: one GET at a time, asynchronous on the
// user-interface thread (Qt Network), with a time-out, so a gateway that never answers ends in
// a failure instead of a window that waits for ever.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace lend {

struct GatewayAnswer
{
    // No page came: the connection failed, timed out or was refused, or the answer was empty.
    bool failed = false;
    QString page; // the page as text
};

class GatewayClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 30000;

    // `timeoutMs`: how long the gateway may stay silent before the request fails.
    explicit GatewayClient(int timeoutMs = kDefaultTimeoutMs, QObject *parent = nullptr);
    ~GatewayClient() override;

    // Sends the request; `answered` follows once, later, from the event loop.
    void get(const QUrl &url);
    // Whether a request has been sent and its answer not yet delivered.
    bool isBusy() const { return !m_reply.isNull(); }

signals:
    void answered(const lend::GatewayAnswer &answer);

private:
    void finish();

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    int m_timeoutMs;
};

} // namespace lend
