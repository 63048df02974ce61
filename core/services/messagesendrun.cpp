/*
 * Drives the send run: the timer calls tick(), which sends the first target's filled message
 * through ask(), and handle() takes every answer the shared GatewayClient reports. An accepted
 * send drops the first target, so the next tick sends to the next one. m_inFlight is set by ask()
 * and cleared by handle() or stop(), and it holds back ticks and balance queries meanwhile.
 * m_balancePending, set by refreshBalance(), is how handle() tells a balance answer from a send
 * answer.
 */
#include "core/services/messagesendrun.h"

#include "core/services/collectionmessage.h"
#include "core/services/gatewayreply.h"
#include "core/services/gatewayrequest.h"

#include <QTimer>

namespace lend {

MessageSendRun::MessageSendRun(GatewayClient &client, const QString &gatewayAddress,
                               QObject *parent)
    : QObject(parent), m_client(client), m_address(gatewayAddress), m_timer(new QTimer(this))
{
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &MessageSendRun::tick);
    // Every answer of this client comes here, so balance queries and sends share the one handler.
    connect(&m_client, &GatewayClient::answered, this, &MessageSendRun::handle);
}

void MessageSendRun::setTargets(const QStringList &targets)
{
    m_targets = targets;
    emit targetsChanged();
}

QString MessageSendRun::message(int index) const
{
    if (index < 0 || index >= m_targets.size())
        return {};
    // Filled anew on each call; a changed template or list shows in the next preview without
    // anything to reset.
    return CollectionMessage::fill(m_template, MessageTarget::parse(m_targets.at(index)));
}

void MessageSendRun::start()
{
    // A second start during a run neither restarts the timer nor emits runningChanged again.
    if (m_timer->isActive())
        return;
    m_timer->start();
    emit runningChanged(true);
}

void MessageSendRun::stop()
{
    // Cleared before the activity check, so stop() on an idle run still lets the next tick or
    // balance query go ahead.
    m_inFlight = false;
    if (!m_timer->isActive())
        return;
    m_timer->stop();
    emit runningChanged(false);
}

bool MessageSendRun::isRunning() const
{
    return m_timer->isActive();
}

void MessageSendRun::refreshBalance()
{
    // Refused without a message while any request is outstanding, so the pending mark can only
    // belong to this query's answer.
    if (!m_account.isComplete() || isRunning() || m_inFlight || m_client.isBusy())
        return;
    m_balancePending = true;
    ask(GatewayRequest::balance(m_address, m_account));
}

void MessageSendRun::tick()
{
    // An answer still outstanding, also one of a run interrupted meanwhile, holds the next.
    if (m_inFlight || m_client.isBusy())
        return;
    if (m_targets.isEmpty()) {
        emit status(GatewayReply::finishedText(), Tone::Plain);
        stop();
        return;
    }
    // Each check replaces the text of the one before; none of them stops the step.
    if (m_account.enterpriseId.isEmpty())
        emit status(GatewayReply::missingEnterpriseIdText(), Tone::Plain);
    if (m_account.userName.isEmpty())
        emit status(GatewayReply::missingUserNameText(), Tone::Plain);
    if (m_account.password.isEmpty())
        emit status(GatewayReply::missingPasswordText(), Tone::Plain);

    // Always index 0: accepted targets leave from the front, and a refused one stays first, to be
    // sent again on the next start.
    const QString text = message(0);
    emit previewed(0, text);
    const MessageTarget target = MessageTarget::parse(m_targets.first());
    ask(GatewayRequest::send(m_address, m_account, target.mobile, text));
}

void MessageSendRun::ask(const QUrl &url)
{
    m_inFlight = true;
    m_client.get(url);
}

void MessageSendRun::handle(const GatewayAnswer &answer)
{
    // The answer is read for what it is; a balance query still marked pending would make the
    // next send's answer read as a balance, so the mark ends with every answer.
    const bool balance = m_balancePending;
    m_balancePending = false;
    // The list is left as it was; stop() clears the outstanding mark, and targetsChanged lets the
    // view show the unchanged recipient.
    if (answer.failed) {
        emit status(GatewayReply::networkFailureText(), Tone::Error);
        stop();
        emit targetsChanged();
        return;
    }
    const QString code = GatewayReply::code(answer.page);
    const std::optional<qint64> number = GatewayReply::number(code);
    if (!number) {
        emit status(GatewayReply::notANumberText(), Tone::Error);
        stop();
        return;
    }
    // A code of "-3" reads as -3 and stops the run with the gateway's detail; a code of "0" or
    // more is either the balance or the acceptance of the first target. The balance case comes
    // first, so a balance answer never shortens the list.
    if (*number < 0) {
        emit status(GatewayReply::errorText(*number, GatewayReply::detail(answer.page)),
                    Tone::Error);
        stop();
    } else if (balance) {
        emit balanceChanged(code);
        emit status(GatewayReply::balanceText(code), Tone::Balance);
    } else if (!m_targets.isEmpty()) {
        m_targets.removeFirst();
    }
    m_inFlight = false;
    emit targetsChanged();
}

} // namespace lend
