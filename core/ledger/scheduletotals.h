// Totals the editors show under their schedules, and interest paid in advance.
#pragma once

#include "core/ledger/schedule.h"

namespace lend {

// Loan totals: 应还总额, 已还总额 and 等待归还. Late interest counts with each line's amount;
// a partly repaid line counts as due only, its part payment is not yet "repaid".
struct LoanTotals
{
    double due = 0;     // Σ PayTotal + YCGHLX over all lines
    double repaid = 0;  // the same over repaid lines
    double waiting = 0; // due − repaid
};
LoanTotals loanTotals(const Schedule &schedule);

// Financing totals count principal only: 应还本金 is the amount borrowed, 已还本金 the
// principal of confirmed lines, 等待支付 the difference.
struct FinancingTotals
{
    double principal = 0;
    double repaidPrincipal = 0;
    double waiting = 0;
};
FinancingTotals financingTotals(const Schedule &schedule, double amount);

// Interest paid in advance when the loan was made: the first line's interest when that line
// is dated on the start day and is not open, otherwise 0.
double advanceInterest(const Schedule &schedule, Date loanStart);

} // namespace lend
