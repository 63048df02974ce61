// The legal rate check of a loan: the nominal annual rate of its rate type and rate, the
// effective annual rate of its schedule (the money handed over at the start against every
// line's PayTotal on its date, so interest taken at the start only reduces what was lent), and
// the cap the courts protect. A financing record gets the first two from the business's side.
#pragma once

#include "core/ledger/lprhistory.h"
#include "core/ledger/records.h"
#include "core/ledger/xirr.h"

#include <QString>

#include <optional>
#include <vector>

namespace lend {

// The rate of one period of the rate type as a rate a year, in percent: a day is 1/360 of a
// year, a month 1/12, a quarter 1/4, ten days 1/36, fifteen days 1/24; 0 for an unknown code.
double nominalAnnualRate(RateType rateType, double rate);

// The lender's payments: the amount out on the start day, each line's PayTotal in on its day
// (time of day dropped); lines of the same day are summed with the amount lent.
std::vector<CashFlow> scheduleCashFlows(Date start, double amount, const Schedule &schedule);

// All rates in percent a year.
struct RateCheck
{
    double annualRate = 0;                     // nominal, from rate type and rate
    std::optional<double> effectiveAnnualRate; // XIRR of the schedule; nothing without one
    std::optional<double> legalCap;            // 4 x LPR (24 before 2020-08-20); nothing unknown
    // The part of the payments a loan at exactly the cap would not need, in yuan at the last
    // payment's day: the payments' value there compounded at the cap. 0 unless aboveCap.
    double interestAboveCap = 0;
    bool aboveCap = false; // effective rate above the cap (by more than rounding)
};

// The check of a loan made on `start` (the contract day) with these payments (the lender's:
// the amount lent out, the lines' amounts in).
RateCheck checkRate(RateType rateType, double rate, Date start,
                    const std::vector<CashFlow> &payments, const LprHistory &history);
RateCheck checkLoanRate(const LoanRecord &loan, const LprHistory &history);

// checkRate's aboveCap for a loan that has an effective rate, told without solving for the
// rate where that is certain: money lent out on `start` and paid back later in payments none of
// which is negative have one effective rate, and their value falls as the rate rises, so the
// rate is above the cap exactly when the payments are still worth more than nothing at the cap
// (and below 10^14 % when worth less than nothing there). Nothing whenever only checkRate can
// tell: a rate close to the cap, other payments, no cap known.
std::optional<bool> aboveCapWithoutSolving(Date start, const std::vector<CashFlow> &payments,
                                           const LprHistory &history);

// A financing record seen by the business: the money received at the start and every payment
// to the provider; its effective rate is the yearly cost of the borrowing.
struct FinancingRates
{
    double annualRate = 0;
    std::optional<double> effectiveAnnualRate;
};
FinancingRates financingRates(const FinancingRecord &record);

// The plain warning shown beside the rates when the effective rate is above the cap; nothing
// otherwise. It names both rates and the interest above the cap.
std::optional<QString> rateCapWarning(const RateCheck &check);

} // namespace lend
