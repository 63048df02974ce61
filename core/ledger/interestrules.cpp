/*
 * Computes interest for a span of days: periodFactor turns the day count, rate type and rate into
 * the interest of one yuan, and loanInterest, lineInterest and financingInterest multiply it by a
 * principal. Only the loan and line variants may first raise the principal to its tier band with
 * tierPrincipal; financingInterest never does.
 */
#include "core/ledger/interestrules.h"

#include "core/ledger/ratetype.h"

#include <cmath>

namespace lend {

namespace {

// Nearest whole number, halves to the even neighbour (the default IEEE rounding mode).
double roundHalfEven(double value)
{
    return std::nearbyint(value);
}

double wholeYuan(double amount)
{
    return std::trunc(amount);
}

} // namespace

double tierBandWidth(double loanAmount)
{
    const double whole = wholeYuan(loanAmount);
    // Bands follow the truncated loan amount, so 99,999.99 still gets 10,000 while exactly 100,000
    // gets 100,000.
    if (whole < 100'000)
        return 10'000;
    if (whole < 1'000'000)
        return 100'000;
    if (whole < 10'000'000)
        return 1'000'000;
    if (whole < 100'000'000)
        return 10'000'000;
    return 100'000'000;
}

// A principal of 80,000 on a 150,000 loan: the width is 100,000 and 80,000 is not a multiple of
// it, so floor(0.8) + 1 = 1 band gives 100,000. A principal of 200,000.40 rounds to 200,000, sits
// on a boundary and is returned with its fraction; 0 also stays 0.
double tierPrincipal(double principal, double loanAmount)
{
    const double width = tierBandWidth(loanAmount);
    const double rounded = roundHalfEven(principal);
    if (std::fmod(rounded, width) == 0)
        return principal;
    return (std::floor(rounded / width) + 1) * width;
}

double periodFactor(RateType rateType, int days, double ratePercent)
{
    const int divisor = interestDivisor(rateType);
    if (divisor == 0)
        return 0;
    if (rateType == RateType::Day)
        return days * ratePercent / 100;
    // 27 / 30, 81 / 90, 324 / 360 and 9 / 10 are the double nearest to 0.9, like the literal.
    const double periods = static_cast<double>(days) / divisor;
    const bool strict = rateType == RateType::TenDays || rateType == RateType::FifteenDays;
    // With a divisor of 30, 27 days is 0.9 and counts as one whole period, 45 days is 1.5 and
    // rounds to 2, and 75 days is 2.5 and also rounds to 2; for the two strict types exactly 0.9
    // falls through to the day rate.
    const bool wholePeriods = strict ? periods > 0.9 : periods >= 0.9;
    if (wholePeriods)
        return roundHalfEven(periods) * ratePercent / 100;
    return (ratePercent / divisor) * days / 100;
}

double loanInterest(RateType rateType, double principal, Date from, Date to, double ratePercent,
                    TierSetting tier)
{
    const double counted = tier.on ? tierPrincipal(principal, tier.loanAmount) : principal;
    return periodFactor(rateType, to - from, ratePercent) * counted;
}

LineInterest lineInterest(RateType rateType, double principal, DateTime from, DateTime to,
                          double ratePercent, TierSetting tier)
{
    LineInterest result;
    double counted = principal;
    if (tier.on) {
        counted = tierPrincipal(principal, tier.loanAmount);
        result.hint = QStringLiteral("分段计息，依据原始本金：") +
                      QString::number(wholeYuan(tier.loanAmount), 'f', 0) +
                      QStringLiteral(" 本分段本金：") + QString::number(wholeYuan(counted), 'f', 0);
    }
    // The difference is truncated toward zero, so 29.9 days counts as 29.
    const int days = static_cast<int>(std::trunc(to.serialDays() - from.serialDays()));
    result.interest = periodFactor(rateType, days, ratePercent) * counted;
    return result;
}

double financingInterest(RateType rateType, double principal, Date from, Date to,
                         double ratePercent)
{
    return periodFactor(rateType, to - from, ratePercent) * principal;
}

} // namespace lend
