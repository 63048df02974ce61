// Interest of a span of days (loanInterest) and the tiered principal (分档计息).
// Nothing here rounds money: amounts are rounded only when shown or typed.
#pragma once

#include "core/common/date.h"
#include "core/ledger/ratetype.h"

#include <QString>

namespace lend {

// The loan's tiered-interest flag (FDJX) with the loan amount its bands are chosen from.
struct TierSetting
{
    bool on = false;
    double loanAmount = 0; // TDKMain.Total, not the remaining principal
};

// Width of a tier band, chosen from the whole yuan of the loan amount
// (below 100,000: 10,000; below 1,000,000: 100,000; ... ; from 100,000,000: 100,000,000).
double tierBandWidth(double loanAmount);

// The principal raised to the top of its band: 80,000 of a 150,000 loan counts as 100,000.
// A principal whose whole yuan (halves to even) sits on a band boundary stays as it is,
// fraction included.
double tierPrincipal(double principal, double loanAmount);

// Interest of one yuan for d days at r percent per period of the rate type: whole periods
// once 0.9 of a period has passed (strictly more than 0.9 for ten and fifteen days),
// halves of periods to the even neighbour, otherwise by the day; 0 for an unknown type.
double periodFactor(RateType rateType, int days, double ratePercent);

// The loan editor's loanInterest: days between the two calendar days.
double loanInterest(RateType rateType, double principal, Date from, Date to, double ratePercent,
                    TierSetting tier = {});

// The agreement-line dialog's loanInterest: the day count is the whole part of the difference of the
// full date-times, and with tiers on it explains the principal it used in a hint.
struct LineInterest
{
    double interest = 0;
    QString hint; // empty unless tiers are on
};
LineInterest lineInterest(RateType rateType, double principal, DateTime from, DateTime to,
                          double ratePercent, TierSetting tier);

// The financing editor's loanInterest: the same formula, the principal always as given.
double financingInterest(RateType rateType, double principal, Date from, Date to,
                         double ratePercent);

} // namespace lend
