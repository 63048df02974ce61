// The seven repayment plans of the loan editor. Each replaces the open tail of a schedule
// (the lines after the last repaid one) with newly generated lines; nothing is stored here.
//
// A window runs a plan in three steps: loanPlanRefusal (a message means stop, nothing
// changed), loanPlanParams (the dialog's starting state, for plans that ask), then
// applyLoanPlan with what the user confirmed.
#pragma once

#include "core/ledger/ratetype.h"
#include "core/ledger/schedule.h"
#include "core/ledger/scheduleparams.h"

#include <QString>

#include <optional>

namespace lend {

enum class LoanPlan {
    LumpSum,       // "一次归还本息": principal and the whole term's interest at the end date
    InterestFirst, // "一次性先付息": the whole term's interest at the start, principal at the end
    EqualPrincipal, // "等额本金-后付": equal principal parts, each period's interest at its end
    EqualPrincipalAdvance, // "等额本金-先付": one period's interest in advance, then equal principal parts
    Annuity,               // "等额本息": equal monthly payments (annuity)
    PeriodicInterest, // "分期付息-后息": interest at each period's end, principal with the last
    PeriodicInterestAdvance, // "分期付息-先息": interest at each period's start, principal one period later
};

QString loanPlanCaption(LoanPlan plan);

// The loan header fields a plan reads: dates cut to whole days, the amount, rate and tiers.
struct PlanTerms
{
    Date start;
    Date end;
    double amount = 0;
    RateType rateType = RateType::Day;
    double rate = 0; // percent per period of the rate type
    bool tiered = false;
};

// A check that stops the plan before anything changes, with its message.
std::optional<QString> loanPlanRefusal(LoanPlan plan, const PlanTerms &terms,
                                       const Schedule &schedule);

// The dialog's starting state, or nothing for the plans that ask no parameters.
// Where repaid lines stay, the dialog proposes from the last repaid line's date, so the
// new lines continue after it instead of starting before it.
std::optional<ScheduleParams> loanPlanParams(LoanPlan plan, const PlanTerms &terms,
                                             const Schedule &schedule);

// Replaces the open tail with the plan's lines and returns the loan's end date, moved later
// when a generated line falls after it. Plans that ask take the confirmed parameters
// (nothing: the dialog's defaults). Throws PlanError, with the open tail already removed and
// no line added, when the count is 0 for a plan that divides by it or the annuity has no
// value (rate 0).
Date applyLoanPlan(LoanPlan plan, const PlanTerms &terms, Schedule &schedule,
                   const std::optional<ScheduleParams> &chosen = std::nullopt);

} // namespace lend
