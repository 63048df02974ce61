#include "core/ledger/scheduletotals.h"

namespace lend {

LoanTotals AutoCalc(const Schedule &schedule)
{
    LoanTotals totals;
    for (const AgreementLine &line : schedule.lines()) {
        const double amount = line.payTotal + line.ycghlx;
        totals.due += amount;
        if (line.isRepaid())
            totals.repaid += amount;
    }
    totals.waiting = totals.due - totals.repaid;
    return totals;
}

FinancingTotals AutoCalcFinancing(const Schedule &schedule, double amount)
{
    FinancingTotals totals;
    totals.principal = amount;
    for (const AgreementLine &line : schedule.lines())
        if (line.isRepaid())
            totals.repaidPrincipal += line.payBJ;
    totals.waiting = amount - totals.repaidPrincipal;
    return totals;
}

double IsTQFX(const Schedule &schedule, Date loanStart)
{
    if (schedule.isEmpty())
        return 0;
    const AgreementLine &first = schedule.at(0);
    if (first.ydDate.date() != loanStart || first.ghStu == NotRepaid || first.payLX < 0.01)
        return 0;
    return first.payLX;
}

} // namespace lend
