/*
 * Works out the legal rate check of a loan and the rates of a financing record. scheduleCashFlows
 * nets the amount lent against each schedule line's amount due, one flow per day. checkRate gets
 * the nominal rate from nominalAnnualRate, the cap from legalCapOn and the effective rate from
 * xirr on those flows. It then compares the effective rate with the cap and measures the excess
 * with valueOn. aboveCapWithoutSolving gives the same yes or no from the flows' value at the cap
 * alone, and rateCapWarning turns a RateCheck into the displayed text.
 */
#include "core/ledger/ratecheck.h"

#include "core/common/money.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace lend {

namespace {

// Rates within this distance of the cap count as equal to it: what the percent display with
// two decimals cannot tell apart is no warning.
constexpr double kRateTolerance = 1e-6;
// The highest rate the solver looks for (10^14 % a year), as a fraction.
constexpr double kHighestSolvedRate = 1e12;

} // namespace

// Multiplies by the number of such periods in a 360-day year: for example, 0.05 a day gives 18 a
// year and 1.5 a month gives 18.
double nominalAnnualRate(RateType rateType, double rate)
{
    switch (rateType) {
    case RateType::Day:
        return rate * 360;
    case RateType::Month:
        return rate * 12;
    case RateType::Quarter:
        return rate * 4;
    case RateType::Year:
        return rate;
    case RateType::TenDays:
        return rate * 36;
    case RateType::FifteenDays:
        return rate * 24;
    }
    return 0; // a code outside the six
}

std::vector<CashFlow> scheduleCashFlows(Date start, double amount, const Schedule &schedule)
{
    // The map sums flows falling on the same day and keeps them in date order. For example, 1000
    // lent on Jan 1 with a 100 line also due Jan 1 gives a single flow of -900.
    std::map<Date, double> byDay;
    // The lent amount goes out, so it enters negative; day sums of exactly zero are dropped below.
    byDay[start] -= amount;
    for (const AgreementLine &line : schedule.lines())
        byDay[line.dueDate.date()] += line.amountDue;
    std::vector<CashFlow> flows;
    for (const auto &[date, sum] : byDay)
        if (sum != 0)
            flows.push_back({date, sum});
    return flows;
}

RateCheck checkRate(RateType rateType, double rate, Date start,
                    const std::vector<CashFlow> &payments, const LprHistory &history)
{
    RateCheck check;
    // The nominal rate and the cap are filled in before any early return, so they are shown even
    // when no effective rate can be found.
    check.annualRate = nominalAnnualRate(rateType, rate);
    check.legalCap = legalCapOn(start, history);
    const std::optional<double> effective = xirr(payments);
    if (!effective)
        return check;
    // xirr yields a fraction a year; it is scaled to percent to compare with the cap.
    check.effectiveAnnualRate = *effective * 100;
    if (!check.legalCap)
        return check;
    // With the cap at 14.8, an effective 14.8000005 is within kRateTolerance and is not counted as
    // above.
    check.aboveCap = *check.effectiveAnnualRate > *check.legalCap + kRateTolerance;
    if (check.aboveCap) {
        // The latest payment day is the day on which the excess interest is measured.
        Date last = payments.front().date;
        for (const CashFlow &f : payments)
            last = std::max(last, f.date);
        // A positive value here is what the borrower paid beyond a loan compounding at exactly the
        // cap; a negative value is clamped to 0.
        check.interestAboveCap = std::max(0.0, valueOn(payments, *check.legalCap / 100, last));
    }
    return check;
}

std::optional<bool> aboveCapWithoutSolving(Date start, const std::vector<CashFlow> &payments,
                                           const LprHistory &history)
{
    const std::optional<double> cap = legalCapOn(start, history);
    if (!cap)
        return std::nullopt;
    double atStart = 0;
    double scale = 0;
    bool later = false;
    for (const CashFlow &f : payments) {
        // The argument that value falls as the rate rises needs every flow on or after start,
        // finite, and nothing paid out after start; otherwise only the solver can tell.
        if (f.date < start || !std::isfinite(f.amount) || (f.date > start && f.amount < 0))
            return std::nullopt;
        if (f.date == start)
            atStart += f.amount;
        later = later || (f.date > start && f.amount > 0);
        scale = std::max(scale, std::fabs(f.amount));
    }
    // There must be money coming back later and a net outflow on the start day, or the value has
    // no single crossing to test.
    if (!later || atStart >= 0)
        return std::nullopt;
    // The payments' value on the start day at a yearly rate; values within the solver's own
    // "nothing left" of zero are left to checkRate.
    const auto valueAt = [&](double rate) {
        // log1p and exp together give (1 + rate) to the power of -t, with t in 365-day years, and
        // stay finite even at kHighestSolvedRate.
        const double logBase = std::log1p(rate);
        double value = 0;
        for (const CashFlow &f : payments)
            value += f.amount * std::exp(-((f.date - start) / 365.0) * logBase);
        return value;
    };
    // The margin grows with the largest flow: a largest flow of 10000 gives 0.01.
    const double margin = 1e-6 * scale;
    // Evaluating at the cap plus kRateTolerance makes a rate within tolerance count as not above,
    // as in checkRate.
    const double atCap = valueAt((*cap + kRateTolerance) / 100);
    // The value is already below zero at the cap, so the rate that brings it to zero lies below
    // the cap.
    if (atCap < -margin)
        return false;
    // The value is positive at the cap and negative at the highest solved rate, so the rate lies
    // between them and above the cap.
    if (atCap > margin && valueAt(kHighestSolvedRate) < -margin)
        return true;
    return std::nullopt;
}

RateCheck checkLoanRate(const LoanRecord &loan, const LprHistory &history)
{
    const LoanHeader &h = loan.header;
    // The time of day is dropped so the start flow and the lines fall on whole days.
    const Date start = h.startDate.date();
    return checkRate(h.rateType, h.rate, start, scheduleCashFlows(start, h.amount, loan.schedule),
                     history);
}

// The business's flows are the lender's with the signs turned: the same rate solves both.
FinancingRates financingRates(const FinancingRecord &record)
{
    const FinancingHeader &h = record.header;
    const Date start = h.startDate.date();
    FinancingRates rates;
    rates.annualRate = nominalAnnualRate(h.rateType, h.rate);
    // A financing record has no cap check; its effective rate comes from the same flow convention
    // as a loan.
    if (const auto effective = xirr(scheduleCashFlows(start, h.amount, record.schedule)))
        rates.effectiveAnnualRate = *effective * 100;
    return rates;
}

std::optional<QString> rateCapWarning(const RateCheck &check)
{
    if (!check.aboveCap)
        return std::nullopt;
    // checkRate sets aboveCap only after both the effective rate and the cap hold values, and the
    // dereferences below rely on that.
    return QStringLiteral("实际年化利率 %1% 超过法定保护上限 %2%，约 %3 "
                          "元利息超出上限，超出部分不受法律保护。")
        .arg(formatFixed(*check.effectiveAnnualRate, 2), formatFixed(*check.legalCap, 2),
             formatAmount(check.interestAboveCap));
}

} // namespace lend
