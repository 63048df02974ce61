/*
 * Turns the add, edit and delete commands into dialog proposals, refusals and writes, all acting
 * on the last line of the schedule. A proposal's LineDialogInput carries the period start,
 * principal and rate. The dialog computes interest with lineDialogInterest and checks its answer
 * with lineDialogConfirmRefusal. addLine or editLastLine then writes the answer and returns the
 * end date. The two ledgers differ in their texts, the proposal period, which states block
 * editing, and tiers, which only the loan ledger passes on.
 */
#include "core/ledger/linecommands.h"

#include "core/common/money.h"
#include "core/ledger/ratetype.h"

namespace lend {

namespace {

QString nothingToEdit(LedgerKind kind)
{
    return kind == LedgerKind::Loan ? QStringLiteral("没有可修改的还贷记录！")
                                    : QStringLiteral("没有可修改的融资记录！");
}

QString repaidCannotEdit(LedgerKind kind)
{
    return kind == LedgerKind::Loan
               ? QStringLiteral("没有可修改的还贷记录！已经归还的记录不能删除！")
               : QStringLiteral("没有可修改的融资记录！已经归还的记录不能修改删除！");
}

LineDialogInput dialogInput(LedgerKind kind, const PlanTerms &terms, double principal,
                            DateTime previous, DateTime proposed)
{
    // The financing ledger gets tiered false and a loan amount of 0 whatever the terms hold.
    const bool loan = kind == LedgerKind::Loan;
    return {loan && terms.tiered,    terms.rateType, previous, terms.rate, principal,
            loan ? terms.amount : 0, proposed};
}

int proposalDays(LedgerKind kind, RateType rateType)
{
    return kind == LedgerKind::Loan ? periodDays(rateType) : 30;
}

void writeAnswer(AgreementLine &line, const LineDialogInput &input, const LineDialogResult &result)
{
    line.principalBefore = input.principal;
    line.dueDate = result.date;
    line.interestDue = result.interest;
    // The principal part is derived from the answer: an amount of 1,050 with interest 50 records
    // 1,000 of principal. Any earlier repayment and late interest on the line are reset to 0
    // below.
    line.principalDue = result.amount - result.interest;
    line.amountDue = result.amount;
    line.state = RepaymentState::NotRepaid;
    line.amountRepaid = 0;
    line.amountToRepay = 0;
    line.lateInterest = 0;
    line.lateInterestRepaid = 0;
}

Date later(Date end, const DateTime &date)
{
    return date.date() > end ? date.date() : end;
}

} // namespace

LineProposal proposeAddLine(LedgerKind kind, const PlanTerms &terms, const Schedule &schedule)
{
    const double principal = schedule.isEmpty() ? terms.amount : schedule.last().principalAfter();
    const DateTime previous = schedule.isEmpty() ? DateTime(terms.start) : schedule.last().dueDate;
    // The proposal shifts the previous date by whole days and keeps its time of day.
    const DateTime proposed(previous.date().addDays(proposalDays(kind, terms.rateType)),
                            previous.secondsOfDay());
    return {std::nullopt, dialogInput(kind, terms, principal, previous, proposed)};
}

LineProposal proposeEditLastLine(LedgerKind kind, const PlanTerms &terms, const Schedule &schedule)
{
    if (schedule.isEmpty())
        return {nothingToEdit(kind), {}};
    const AgreementLine &last = schedule.last();
    // The loan ledger refuses any state other than NotRepaid; the financing ledger refuses only
    // when isRepaid() holds.
    if (kind == LedgerKind::Loan ? last.state != RepaymentState::NotRepaid : last.isRepaid())
        return {repaidCannotEdit(kind), {}};
    // The edited line's period starts at the line before it, or at the loan start when it is the
    // only line.
    const DateTime previous =
        schedule.count() == 1 ? DateTime(terms.start) : schedule.at(schedule.count() - 2).dueDate;
    return {std::nullopt, dialogInput(kind, terms, last.principalBefore, previous, last.dueDate)};
}

std::optional<QString> deleteLastLineRefusal(LedgerKind kind, const Schedule &schedule)
{
    const bool loan = kind == LedgerKind::Loan;
    if (schedule.isEmpty())
        return loan ? QStringLiteral("没有可删除的还贷记录！")
                    : QStringLiteral("没有可删除的融资记录！");
    const AgreementLine &last = schedule.last();
    if (loan ? last.state != RepaymentState::NotRepaid : last.isRepaid())
        return loan ? QStringLiteral("没有可删除的还贷记录！已经归还的记录不能删除！")
                    : QStringLiteral("没有可删除的融资记录！已经归还的记录不能删除！");
    return std::nullopt;
}

QString deleteLastLineQuestion(LedgerKind kind)
{
    return (kind == LedgerKind::Loan ? QStringLiteral("您确认删除选定的还贷约定吗？")
                                     : QStringLiteral("您确认删除选定的融资约定吗？")) +
           QStringLiteral("\r注意：删除/修改始终修改删除最后一条，并不是您开始选择的那一条！");
}

Date addLine(Schedule &schedule, const LineDialogInput &input, const LineDialogResult &result,
             Date end)
{
    AgreementLine line;
    // Numbered from the count before appending, so a schedule of 3 lines gets instalment 4.
    line.instalment = schedule.count() + 1;
    writeAnswer(line, input, result);
    schedule.append(std::move(line));
    return later(end, result.date);
}

Date editLastLine(Schedule &schedule, const LineDialogInput &input, const LineDialogResult &result,
                  Date end)
{
    // Needs a non-empty schedule; proposeEditLastLine refuses the empty case before the dialog
    // opens.
    AgreementLine &line = schedule.last();
    line.instalment = schedule.count();
    writeAnswer(line, input, result);
    return later(end, result.date);
}

void deleteLastLine(Schedule &schedule)
{
    // Needs a non-empty schedule; deleteLastLineRefusal reports the empty case first.
    schedule.removeLast();
}

bool lineCommandsEnabledOn(const AgreementLine &selected)
{
    return !selected.isRepaid();
}

LineInterest lineDialogInterest(const LineDialogInput &input, DateTime date)
{
    return lineInterest(input.rateType, input.principal, input.previousDate, date, input.rate,
                        {input.tiered, input.loanAmount});
}

double onlyInterestAmount(double interest)
{
    return asShown(interest);
}

double repayAllAmount(double principal, double interest)
{
    return asShown(principal + interest);
}

std::optional<QString> lineDialogConfirmRefusal(double principal, double interest, double amount)
{
    if (interest > amount)
        return QStringLiteral("归还金额至少需大于等于产生的利息额度！");
    // Any amount from the interest up to 0.01 above principal plus interest passes. With principal
    // 1,000 and interest 10, an amount of 1,010.005 passes (difference 0.005), 1,010.02 is
    // refused, and 500 passes because it covers the interest.
    if (amount - (principal + interest) < 0.01)
        return std::nullopt;
    return QStringLiteral("归还金额不能大于本金+利息的金额！");
}

double asShown(double amount)
{
    // Round-trips through formatAmount's text, so the value keeps only the precision that text
    // shows.
    return formatAmount(amount).toDouble();
}

} // namespace lend
