#include "core/ledger/repayment.h"

#include "core/common/money.h"
#include "core/ledger/linecommands.h"

namespace lend {

int repaymentTargetIndex(const Schedule &schedule)
{
    const int partly = schedule.firstIndexWithState(PartlyRepaid);
    return partly >= 0 ? partly : schedule.firstIndexWithState(NotRepaid);
}

QString noRepaymentTargetMessage()
{
    return QStringLiteral("没有需要回款确认的还贷约定！");
}

double repaymentDueTotal(const AgreementLine &line)
{
    return asShown(line.payBJ + line.payLX + line.ycghlx - line.ghTotal);
}

RepaymentAmountState repaymentAmountChanged(double amount, double dueTotal)
{
    if (amount > dueTotal)
        return {dueTotal, RepayInFull, QStringLiteral("如果需要多还款，请点[提前还贷]按钮！")};
    return {amount, amount < dueTotal ? RepayPart : RepayInFull, std::nullopt};
}

std::optional<QString> repaymentConfirmRefusal(double amount, double dueTotal)
{
    if (amount == 0)
        return QStringLiteral("请输入实际归还金额！");
    if (amount > dueTotal)
        return QStringLiteral("归还金额不能大于应归还合计，如果需要多归还，请点[提前还贷]进行还贷！");
    return std::nullopt;
}

QString fullRepaymentQuestion(const AgreementLine &line)
{
    return QStringLiteral("您确认选定还贷记录已经归还吗？\r本次需归还约定还贷：") + formatAmount(line.payTotal)
           + QStringLiteral("\r本次需归还延期利息：") + formatAmount(line.ycghlx)
           + QStringLiteral("\r已归还：") + formatAmount(line.ghTotal)
           + QStringLiteral("\r合计需归还：") + formatAmount(line.payTotal + line.ycghlx - line.ghTotal)
           + QStringLiteral("\r确认后，该还贷记录将不能再更改！");
}

QString partRepaymentQuestion()
{
    return QStringLiteral("你确认部分归还选定约定吗？");
}

void confirmFullRepayment(AgreementLine &line)
{
    line.ghTotal = line.payTotal;
    line.ghBJ = line.payBJ;
    line.ghLX = line.payLX;
    line.ghStu = Repaid;
    line.ycghlxGHStu = 1;
}

void confirmPartRepayment(AgreementLine &line, double amount)
{
    line.ghStu = PartlyRepaid;
    const double openInterest = line.payLX - line.ghLX.value_or(0);
    if (amount > openInterest) {
        line.ghLX = line.payLX;
        line.ghBJ = line.ghBJ.value_or(0) + (amount - openInterest);
    } else {
        line.ghLX = line.ghLX.value_or(0) + amount;
    }
    line.ghTotal += amount;
    line.ycghlxGHStu = 0;
}

int paymentTargetIndex(const Schedule &schedule)
{
    return schedule.firstIndexWithState(NotRepaid);
}

QString noPaymentTargetMessage()
{
    return QStringLiteral("没有需要确认的付息约定！");
}

QString paymentQuestion(const AgreementLine &line)
{
    return QStringLiteral("您确认选定付息记录已经支付吗？\r本次需支付本金：") + formatAmount(line.payBJ)
           + QStringLiteral("\r本次需支付利息：") + formatAmount(line.payLX)
           + QStringLiteral("\r合计需支付：") + formatAmount(line.payBJ + line.payLX)
           + QStringLiteral("\r确认后，该付息记录将不能再更改！");
}

void confirmPayment(AgreementLine &line)
{
    line.ghTotal = line.payBJ + line.payLX;
    line.ghLX = line.payLX;
    line.ghBJ = line.payBJ;
    line.ghStu = Repaid;
}

} // namespace lend
