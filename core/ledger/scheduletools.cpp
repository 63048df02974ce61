/*
 * Stateless helpers behind the loan editor's extra functions, working on the Schedule or line they
 * are handed.
 */
#include "core/ledger/scheduletools.h"

namespace lend {

std::optional<QString> adjustInterestRefusal(const Schedule &schedule, int index)
{
    if (schedule.isEmpty() || index < 0 || index >= schedule.count())
        return QStringLiteral("没有需要调整的记录！");
    if (schedule.at(index).state != RepaymentState::NotRepaid)
        return QStringLiteral("只有未归还的记录才能调整利息！");
    return std::nullopt;
}

QString adjustInterestPrompt()
{
    return QStringLiteral("请输入新的利息金额");
}

void adjustInterest(AgreementLine &line, double interest)
{
    line.interestDue = interest;
    // The amount due is rebuilt from principal and the new interest so it stays their sum; late
    // interest is left as it was.
    line.amountDue = line.principalDue + interest;
}

QString clearOpenLinesQuestion(LedgerKind kind)
{
    return kind == LedgerKind::Loan
               ? QStringLiteral(
                     "您确认清除所有未确认为归还的约定吗？\r注意：产生延期利息的记录也会被清除掉！")
               : QStringLiteral("您确认清除所有未确认为归还的约定吗？");
}

void clearOpenLines(Schedule &schedule)
{
    schedule.removeOpenTail();
}

QString clearOpenLinesKeepingLateInterestQuestion()
{
    return QStringLiteral("您确认清除所有未确认为归还的约定（不包含有延期利息的约定）吗？");
}

void clearOpenLinesKeepingLateInterest(Schedule &schedule)
{
    schedule.removeTailWhile(
        [](const AgreementLine &line) { return !line.isRepaid() && line.lateInterest <= 0; });
    // A line with late interest above 0 but below 0.01, say 0.004, halts the loop above; it is
    // dropped here, and the line before it is not examined.
    if (!schedule.isEmpty() && schedule.last().state == RepaymentState::NotRepaid &&
        schedule.last().lateInterest < 0.01)
        schedule.removeLast();
}

} // namespace lend
