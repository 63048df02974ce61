/*
 * Runs an early repayment in steps sharing one EarlySettlement. beginEarlyRepayment trims the
 * schedule and records D, P, A, L and the money received on the dropped lines. The caller then
 * shows prompt(), parses the answer, checks it with earlyAmountRefusal and asks
 * earlyConfirmQuestion. settleEarly comes last: it takes the carried money out of the same
 * schedule and appends one repaid line. It must follow beginEarlyRepayment on the same schedule.
 */
#include "core/ledger/earlyrepayment.h"

#include "core/common/money.h"
#include "core/common/numbertext.h"
#include "core/ledger/amountinput.h"
#include "core/ledger/interestrules.h"
#include "core/ledger/linecommands.h"
#include "core/ledger/scheduletotals.h"

#include <algorithm>

namespace lend {

namespace {

bool isLoan(LedgerKind kind)
{
    return kind == LedgerKind::Loan;
}

// Interest received on dropped lines that the interest now due absorbs; the rest of it was
// paid ahead and counts against the principal.
double receivedInterestCovered(const EarlySettlement &s)
{
    // With L = 30 and 50 of interest received, 30 is covered and 20 counts against the principal;
    // a negative L (more paid in advance than due) covers nothing.
    return std::min(s.received.interest, std::max(s.interest, 0.0));
}

} // namespace

QString earlyRepaymentQuestion(LedgerKind kind)
{
    return isLoan(kind)
               ? QStringLiteral(
                     "你确认要提前还贷吗？\r一旦提前还贷，以前生成的未确认为已归还的还贷约定将自动删除，后期约定需要重新添加！\r")
               : QStringLiteral(
                     "你确认要提前支付吗？\r一旦提前支付，以前生成的未确认为已归还支付的付息约定将自动删除，后期约定需要重新添加！\r");
}

double EarlySettlement::minimumAmount() const
{
    // With L = 30, received interest 10 gives 20, and received interest 50 gives 0.
    return interest - receivedInterestCovered(*this);
}

double EarlySettlement::maximumAmount() const
{
    // With P = 1000, 100 of principal and 50 of interest received, and L = 30, the excess interest
    // is 20, the principal left is 880, and the range is 0 to 880: the 1030 owed less the 150
    // received.
    const double principalLeft =
        principal - received.principal - (received.interest - receivedInterestCovered(*this));
    return minimumAmount() + principalLeft;
}

QString EarlySettlement::prompt() const
{
    const double least = minimumAmount();
    const double most = maximumAmount();
    // The prompt shows the least amount as open interest and the difference between most and least
    // as open principal.
    QString deducted = QStringLiteral("（已扣除先付利息") + formatAmount(advance);
    if (!received.isEmpty())
        deducted += QStringLiteral("，已扣除部分还款") + formatAmount(received.total());
    deducted += QStringLiteral("）");
    const QString text = QStringLiteral("当前未结算利息：") + formatAmount(least) +
                         QStringLiteral(" 元") + deducted + QStringLiteral(",未结算本金：") +
                         formatAmount(most - least) + QStringLiteral(" 元。\r") +
                         (isLoan(kind) ? QStringLiteral("可提前还贷金额为：")
                                       : QStringLiteral("可提前支付金额为：")) +
                         formatAmount(least) + QStringLiteral(" 元 至 ") + formatAmount(most) +
                         QStringLiteral(" 元");
    // Only the loan puts the request in front; promptTitle then uses this whole text as the title.
    return isLoan(kind) ? QStringLiteral("请输入提前还贷金额,") + text : text;
}

QString EarlySettlement::promptTitle() const
{
    return isLoan(kind) ? prompt() : QStringLiteral("请输入提前支付金额");
}

EarlySettlement beginEarlyRepayment(LedgerKind kind, const PlanTerms &terms, Schedule &schedule,
                                    DateTime now)
{
    // A loan keeps repaid lines and lines with late interest above a tenth of a cent, so charged
    // late interest is never dropped.
    if (isLoan(kind))
        schedule.removeTailWhile([](const AgreementLine &line) {
            return !line.isRepaid() && line.lateInterest <= 0.0001;
        });
    else
        schedule.removeOpenTail();

    EarlySettlement s;
    s.kind = kind;
    s.now = now;
    s.previous = schedule.isEmpty() ? terms.start : schedule.last().dueDate.date();
    s.principal = schedule.isEmpty() ? terms.amount : schedule.last().principalAfter();
    s.advance = advanceInterest(schedule, terms.start);
    // Only the loan passes the tier data, with the original amount; financing interest never uses
    // tiers.
    const double due =
        isLoan(kind)
            ? loanInterest(terms.rateType, s.principal, s.previous, now.date(), terms.rate,
                           {terms.tiered, terms.amount})
            : financingInterest(terms.rateType, s.principal, s.previous, now.date(), terms.rate);
    // L in cents, as the prompt shows it: the figure shown is accepted, and a payment of exactly
    // that figure books no fraction of a cent as principal.
    s.interest = asShown(due - s.advance);
    s.received = schedule.carried();
    return s;
}

std::optional<double> parseEarlyAmount(const QString &text)
{
    return parseMasked(text, kAmountMask);
}

QString badEarlyAmountMessage()
{
    return badAmountMessage();
}

// Amounts are compared in cents, as the prompt shows the range.
std::optional<QString> earlyAmountRefusal(const EarlySettlement &settlement, double amount)
{
    const bool loan = isLoan(settlement.kind);
    // Checked first, so nan or inf never reaches the comparisons below.
    if (!fitsMask(amount, kAmountMask))
        return badAmountMessage();
    // The amount and both bounds are rounded the same way, so typing the exact figure shown for a
    // bound passes.
    const double paid = asShown(amount);
    if (paid < asShown(settlement.minimumAmount()))
        return loan ? QStringLiteral("提前归还的金额至少需要大于当前应归还利息！")
                    : QStringLiteral("提前支付的金额至少需要大于当前应支付利息！");
    // More than interest and principal would be booked as principal that was never owed.
    const double most = asShown(settlement.maximumAmount());
    if (paid > most)
        return (loan ? QStringLiteral("提前归还的金额不能大于当前未结算利息与本金之和：")
                     : QStringLiteral("提前支付的金额不能大于当前未结算利息与本金之和：")) +
               formatAmount(most) + QStringLiteral(" 元！");
    return std::nullopt;
}

QString earlyConfirmQuestion(LedgerKind kind, const QString &amountText)
{
    return (isLoan(kind) ? QStringLiteral("你确认要提前还贷吗？\r归还金额为：")
                         : QStringLiteral("你确认要提前支付吗？\r支付金额为：")) +
           amountText;
}

bool settleEarly(Schedule &schedule, const EarlySettlement &settlement, double amount)
{
    // takeCarried empties the carried money, so it is booked once, in this line. With the example
    // above, 880 typed plus 150 received gives 1030: 30 of interest and 1000 of principal.
    const double received = schedule.takeCarried().total();
    const double total = amount + received;
    AgreementLine line;
    // The line is numbered after the lines that remain.
    line.instalment = schedule.count() + 1;
    line.principalBefore = settlement.principal;
    line.dueDate = settlement.now;
    line.interestDue = settlement.interest;
    line.principalDue = total - settlement.interest;
    line.amountDue = total;
    line.state = RepaymentState::Repaid;
    line.amountRepaid = total;
    line.interestRepaid = settlement.interest;
    line.principalRepaid = total - settlement.interest;
    schedule.append(line);
    // A remainder under one cent counts as paid off: 1000 − 1000 gives true.
    return settlement.principal - line.principalDue < 0.01;
}

} // namespace lend
