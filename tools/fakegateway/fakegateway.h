// A stand-in for the text-message gateway, for tests and for trying the send window by hand:
// a small HTTP server on 127.0.0.1 that records every request and answers each with the next
// scripted answer (a code page, any page, or no answer at all). Without a script a send is
// accepted ("0") and a balance query answers the set balance.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

namespace lend::test {

struct FakeAnswer
{
    enum class Kind { Page, Silent };
    Kind kind = Kind::Page;
    QByteArray body{}; // the whole page, as sent

    // A page whose body text is `text` ("0", "-4:违法", "500"), in GBK as the gateway writes.
    static FakeAnswer code(const QString &text);
    // Any page, e.g. a proxy's error page.
    static FakeAnswer page(const QString &html);
    // The connection is accepted and never answered.
    static FakeAnswer silent() { return {Kind::Silent, {}}; }
};

struct FakeRequest
{
    QByteArray method;
    QByteArray target; // path and query exactly as received
    QByteArray path() const;
    // A query value as the gateway reads it (percent-decoded GB18030); empty when missing.
    QString value(const QByteArray &name) const;
    bool isBalance() const;
};

class FakeGateway : public QObject
{
    Q_OBJECT
public:
    // Listens on 127.0.0.1, on `port` or a free one when 0; check isListening().
    explicit FakeGateway(quint16 port = 0, QObject *parent = nullptr);
    ~FakeGateway() override;

    bool isListening() const;
    quint16 port() const;
    // The address to put into the settings: http://127.0.0.1:<port>/sms
    QString address() const;

    void script(const FakeAnswer &answer) { m_script << answer; }
    void setBalance(int messagesLeft) { m_balance = messagesLeft; }
    const QList<FakeRequest> &requests() const { return m_requests; }

signals:
    void requestReceived(const lend::test::FakeRequest &request);

private:
    void readFrom(QTcpSocket *socket);
    FakeAnswer answerFor(const FakeRequest &request);

    QTcpServer *m_server;
    QList<FakeAnswer> m_script;
    QList<FakeRequest> m_requests;
    int m_balance = 100;
};

} // namespace lend::test
