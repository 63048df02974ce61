// The send run of the collection text messages: a list of recipients worked through one
// request at a time on a 500 ms timer, each message filled from the template, each gateway
// answer read for its code; and the balance query. The window only shows what this reports
// and passes on the buttons.
//
// Rules kept here: at most one request is outstanding (a tick does nothing while one is); an
// accepted message takes its recipient off the list; any error code, or an answer that is no
// number, stops the run with the recipient still first; a balance query during a run does
// nothing. An answer that brings no page (no connection, time-out, an empty answer) stops the
// run as well, so a message whose fate is unknown is never sent again on its own.
#pragma once

#include "core/services/gatewayclient.h"
#include "core/services/smsaccount.h"

#include <QObject>
#include <QStringList>

class QTimer;

namespace lend {

class MessageSendRun : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 500;

    enum class Tone { Plain, Error, Balance }; // how the status line shows a text
    Q_ENUM(Tone)

    MessageSendRun(GatewayClient &client, const QString &gatewayAddress, QObject *parent = nullptr);

    void setTargets(const QStringList &targets);
    const QStringList &targets() const { return m_targets; }
    void setTemplate(const QString &templateText) { m_template = templateText; }
    void setAccount(const SmsAccount &account) { m_account = account; }
    const SmsAccount &account() const { return m_account; }

    // The message of target `index` (empty for no such target).
    QString message(int index) const;

    // "发送": starts the timer; the first tick comes after 500 ms.
    void start();
    // "中断发送", and the end of the run: stops the timer, no request counts as outstanding.
    void stop();
    bool isRunning() const;
    // "余额刷新": only with a complete account and outside a run.
    void refreshBalance();
    // One step of the timer.
    void tick();

    bool isRequestInFlight() const { return m_inFlight; }
    bool isBalancePending() const { return m_balancePending; }

signals:
    void targetsChanged();                          // the list and its count
    void previewed(int index, const QString &text); // the send step shows the message it sends
    void status(const QString &text, lend::MessageSendRun::Tone tone);
    void balanceChanged(const QString &balance);
    void runningChanged(bool running);

private:
    void ask(const QUrl &url);
    void handle(const GatewayAnswer &answer);

    GatewayClient &m_client;
    QString m_address;
    QTimer *m_timer;
    QStringList m_targets;
    QString m_template;
    SmsAccount m_account;
    bool m_inFlight = false;
    bool m_balancePending = false;
};

} // namespace lend
