/*
 * Sums the editors show, computed afresh from the lines on each call.
 */
#include "core/ledger/scheduletotals.h"

namespace lend {

LoanTotals loanTotals(const Schedule &schedule)
{
    LoanTotals totals;
    for (const AgreementLine &line : schedule.lines()) {
        // Example: a repaid line of 1000 and an open one of 1000 with 20 late interest give due
        // 2020, repaid 1000, waiting 1020.
        const double amount = line.amountDue + line.lateInterest;
        totals.due += amount;
        if (line.isRepaid())
            totals.repaid += amount;
    }
    totals.waiting = totals.due - totals.repaid;
    return totals;
}

FinancingTotals financingTotals(const Schedule &schedule, double amount)
{
    FinancingTotals totals;
    totals.principal = amount;
    for (const AgreementLine &line : schedule.lines())
        if (line.isRepaid())
            totals.repaidPrincipal += line.principalDue;
    totals.waiting = amount - totals.repaidPrincipal;
    return totals;
}

double advanceInterest(const Schedule &schedule, Date loanStart)
{
    if (schedule.isEmpty())
        return 0;
    const AgreementLine &first = schedule.at(0);
    // Only the day of the due date is compared with loanStart; interest under 0.01 counts as none.
    if (first.dueDate.date() != loanStart || first.state == RepaymentState::NotRepaid ||
        first.interestDue < 0.01)
        return 0;
    return first.interestDue;
}

} // namespace lend
