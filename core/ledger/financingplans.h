// The three plans of the financing editor: the business's own payments to a fund provider.
// Like the loan plans they replace the unconfirmed tail; interest never uses tiers.
#pragma once

#include "core/ledger/loanplans.h"

namespace lend {

enum class FinancingPlan {
    LumpSum, // "一次支付本息": principal and all interest in one payment at the end
    PeriodicInterest, // "逐期付息\r一次归本\r(后付息)": interest at each period's end, principal with the last
    PeriodicInterestAdvance, // "逐期付息\r一次归本\r(先付息)": interest at each period's start, principal one period later
};

QString financingPlanCaption(FinancingPlan plan);

std::optional<QString> financingPlanRefusal(FinancingPlan plan, const PlanTerms &terms);
std::optional<ScheduleParams> financingPlanParams(FinancingPlan plan, const PlanTerms &terms);

// Replaces the unconfirmed tail and returns the end date, moved later when a line falls
// after it. The periodic plans number from 1 and count from the financing date even when
// confirmed lines remain; the principal is what the last confirmed line leaves.
Date applyFinancingPlan(FinancingPlan plan, const PlanTerms &terms, Schedule &schedule,
                        const std::optional<ScheduleParams> &chosen = std::nullopt);

} // namespace lend
