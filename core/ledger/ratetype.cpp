#include "core/ledger/ratetype.h"

namespace lend {

namespace {

struct RateTypeRow
{
    const char16_t *caption;
    int divisor;
    int periodDays;
};

constexpr RateTypeRow kRows[] = {
    {u"日", 1, 1},
    {u"月", 30, 30},
    {u"季", 90, 91},
    {u"年", 360, 365},
    {u"10日", 10, 10},
    {u"15日", 15, 15},
};

} // namespace

QStringList rateTypeCaptions()
{
    QStringList captions;
    for (const auto &row : kRows)
        captions << QString::fromUtf16(row.caption);
    return captions;
}

bool isKnownRateType(int code)
{
    return code >= RateDay && code <= RateFifteenDays;
}

int interestDivisor(int code)
{
    return isKnownRateType(code) ? kRows[code].divisor : 0;
}

int PeriodDays(int code)
{
    return isKnownRateType(code) ? kRows[code].periodDays : 0;
}

// The factors are applied as the exact multiplications and divisions of the rate table
// (× 30, ÷ 3, ...) so that e.g. 0.6 per ten days gives exactly 0.6 × 3 per month.
double toMonthlyRate(int code, double rate)
{
    switch (code) {
    case RateDay: return rate * 30;
    case RateMonth: return rate;
    case RateQuarter: return rate / 3;
    case RateYear: return rate / 12;
    case RateTenDays: return rate * 3;
    case RateFifteenDays: return rate * 2;
    default: return 0;
    }
}

double fromMonthlyRate(int code, double monthlyRate)
{
    switch (code) {
    case RateDay: return monthlyRate / 30;
    case RateMonth: return monthlyRate;
    case RateQuarter: return monthlyRate * 3;
    case RateYear: return monthlyRate * 12;
    case RateTenDays: return monthlyRate / 3;
    case RateFifteenDays: return monthlyRate / 2;
    default: return 0;
    }
}

double ratePerPeriod(int rateType, double rate, int period)
{
    return fromMonthlyRate(period, toMonthlyRate(rateType, rate));
}

} // namespace lend
