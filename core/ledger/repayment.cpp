/*
 * Implements confirmation of a loan's next instalment and of a financing payment. The flow runs
 * from choosing the target line and computing the dialog's due total, through reacting to a typed
 * amount and refusing bad confirmations, to writing the chosen AgreementLine. A full repayment
 * copies the due figures onto the line. A part repayment adds money interest first. The financing
 * side has only a target, a question and a full confirmation.
 */
#include "core/ledger/repayment.h"

#include "core/common/money.h"
#include "core/ledger/linecommands.h"

namespace lend {

int repaymentTargetIndex(const Schedule &schedule)
{
    // A partly repaid line is taken even when an earlier open line exists.
    const int partly = schedule.firstIndexWithState(RepaymentState::PartlyRepaid);
    return partly >= 0 ? partly : schedule.firstIndexWithState(RepaymentState::NotRepaid);
}

QString noRepaymentTargetMessage()
{
    return QStringLiteral("没有需要回款确认的还贷约定！");
}

double repaymentDueTotal(const AgreementLine &line)
{
    // asShown rounds to the dialog's two decimals: principal 1000, interest 50, late interest 2.5
    // and 300 received gives 752.50.
    return asShown(line.principalDue + line.interestDue + line.lateInterest - line.amountRepaid);
}

RepaymentAmountState repaymentAmountChanged(double amount, double dueTotal)
{
    // An amount above the due total is replaced by the total in full mode; an amount equal to the
    // total is also full mode, and only less is a part repayment.
    if (amount > dueTotal)
        return {dueTotal, RepayInFull, QStringLiteral("如果需要多还款，请点[提前还贷]按钮！")};
    return {amount, amount < dueTotal ? RepayPart : RepayInFull, std::nullopt};
}

std::optional<QString> repaymentConfirmRefusal(double amount, double dueTotal)
{
    if (amount == 0)
        return QStringLiteral("请输入实际归还金额！");
    if (amount > dueTotal)
        return QStringLiteral(
            "归还金额不能大于应归还合计，如果需要多归还，请点[提前还贷]进行还贷！");
    return std::nullopt;
}

QString fullRepaymentQuestion(const AgreementLine &line)
{
    return QStringLiteral("您确认选定还贷记录已经归还吗？\r本次需归还约定还贷：") +
           formatAmount(line.amountDue) + QStringLiteral("\r本次需归还延期利息：") +
           formatAmount(line.lateInterest) + QStringLiteral("\r已归还：") +
           formatAmount(line.amountRepaid) + QStringLiteral("\r合计需归还：") +
           formatAmount(line.amountDue + line.lateInterest - line.amountRepaid) +
           QStringLiteral("\r确认后，该还贷记录将不能再更改！");
}

QString partRepaymentQuestion()
{
    return QStringLiteral("你确认部分归还选定约定吗？");
}

void confirmFullRepayment(AgreementLine &line)
{
    // The line gets its own due figures; the typed amount and late interest are not added to
    // amountRepaid.
    line.amountRepaid = line.amountDue;
    line.principalRepaid = line.principalDue;
    line.interestRepaid = line.interestDue;
    line.state = RepaymentState::Repaid;
    // The value 1 marks late interest as repaid; a part repayment writes 0.
    line.lateInterestRepaid = 1;
}

void confirmPartRepayment(AgreementLine &line, double amount)
{
    line.state = RepaymentState::PartlyRepaid;
    // Interest still open is paid first. For example, interestDue 50 with 20 received and an
    // amount of 100 makes interest 50 and adds 70 to principal.
    const double openInterest = line.interestDue - line.interestRepaid.value_or(0);
    if (amount > openInterest) {
        line.interestRepaid = line.interestDue;
        line.principalRepaid = line.principalRepaid.value_or(0) + (amount - openInterest);
    } else {
        line.interestRepaid = line.interestRepaid.value_or(0) + amount;
    }
    line.amountRepaid += amount;
    line.lateInterestRepaid = 0;
}

int paymentTargetIndex(const Schedule &schedule)
{
    return schedule.firstIndexWithState(RepaymentState::NotRepaid);
}

QString noPaymentTargetMessage()
{
    return QStringLiteral("没有需要确认的付息约定！");
}

QString paymentQuestion(const AgreementLine &line)
{
    return QStringLiteral("您确认选定付息记录已经支付吗？\r本次需支付本金：") +
           formatAmount(line.principalDue) + QStringLiteral("\r本次需支付利息：") +
           formatAmount(line.interestDue) + QStringLiteral("\r合计需支付：") +
           formatAmount(line.principalDue + line.interestDue) +
           QStringLiteral("\r确认后，该付息记录将不能再更改！");
}

void confirmPayment(AgreementLine &line)
{
    // A financing payment records principal plus interest, with no late interest involved.
    line.amountRepaid = line.principalDue + line.interestDue;
    line.interestRepaid = line.interestDue;
    line.principalRepaid = line.principalDue;
    line.state = RepaymentState::Repaid;
}

} // namespace lend
