/*
 * Implements record helpers for the two editors: removing attachments while remembering saved
 * keys, turning headers into PlanTerms, and the checks and texts shown before saving or finishing.
 * Each check reads a Schedule and returns refusal text, where no value means the check passes.
 */
#include "core/ledger/records.h"

#include "core/common/money.h"

namespace lend {

void AttachmentList::remove(int index)
{
    // A row with a key came from the database, so the key is kept for the save to delete; an
    // unsaved row simply disappears. at() throws on a bad index before erase runs.
    if (m_rows.at(index).id)
        m_removedIds.push_back(*m_rows.at(index).id);
    m_rows.erase(m_rows.begin() + index);
}

PlanTerms LoanHeader::terms() const
{
    return {startDate.date(), endDate.date(), amount, rateType, rate, tieredInterest};
}

PlanTerms FinancingHeader::terms() const
{
    // A financing record never uses tiered interest.
    return {startDate.date(), endDate.date(), amount, rateType, rate, false};
}

std::optional<QString> scheduleRefusal(LedgerKind kind, const Schedule &schedule)
{
    const bool loan = kind == LedgerKind::Loan;
    if (schedule.isEmpty())
        return loan ? QStringLiteral("请至少指定一条还贷约定！")
                    : QStringLiteral("请至少指定一条支付约定！");
    // principalAfter of the last line is the principal left unscheduled: 0.004 passes, while 0.01
    // is refused with its amount.
    const double remainder = schedule.last().principalAfter();
    if (remainder < 0.01)
        return std::nullopt;
    return QStringLiteral("还有剩余本金：") + formatAmount(remainder) +
           (loan ? QStringLiteral(" 元未指定归还约定！") : QStringLiteral(" 元未指定支付约定！"));
}

std::optional<QString> saveRefusal(LedgerKind, const Schedule &schedule, qint64 clientId)
{
    // Checks run in order (lines, customer, carried money), and the first one that fails is
    // returned.
    if (schedule.isEmpty())
        return QStringLiteral("请至少指定一条还贷约定！");
    if (clientId < 1)
        return QStringLiteral("请指定贷款顾客！");
    // Money carried from removed lines that no new line has absorbed blocks the save until a line
    // is added.
    if (!schedule.carried().isEmpty())
        return QStringLiteral("还有已收部分还款：") + formatAmount(schedule.carried().total()) +
               QStringLiteral(" 元未计入还贷约定，请先添加约定！");
    return std::nullopt;
}

bool everyLineSettled(const Schedule &schedule)
{
    // An empty schedule does not count as settled, so no finish question is asked for it.
    if (schedule.isEmpty())
        return false;
    for (const AgreementLine &line : schedule.lines())
        if (!line.isRepaid())
            return false;
    return true;
}

QString finishQuestion(LedgerKind kind)
{
    return kind == LedgerKind::Loan
               ? QStringLiteral(
                     "所有归还约定均以完成，合同状态变为已归还。\r保存后，本合同将不能再修改，是否继续？")
               : QStringLiteral(
                     "所有付息约定均以完成，合同状态变为已归还。\r保存后，本合同将不能再修改，是否继续？");
}

bool headerFrozen(LedgerKind, const Schedule &schedule)
{
    // A partly or fully repaid line both mean money came in.
    for (const AgreementLine &line : schedule.lines())
        if (line.state != RepaymentState::NotRepaid)
            return true;
    return false;
}

QString emptyBillIdMessage()
{
    return QStringLiteral("请输入单号！");
}

QString billIdInUseMessage()
{
    return QStringLiteral("您输入的单号已经被使用，请使用其他单号！");
}

QString billIdTakenMeanwhileQuestion(const QString &taken, const QString &next)
{
    // %1 is the number already taken and %2 the one proposed.
    return QStringLiteral("单号%1已被另一个程序保存的记录使用，是否改用下一个单号%2保存？")
        .arg(taken, next);
}

QString saveErrorMessage(const QString &reason)
{
    return QStringLiteral("存储数据库发生错误！\r错误原因：") + reason + QStringLiteral("\r");
}

} // namespace lend
