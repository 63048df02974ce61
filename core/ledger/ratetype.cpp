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
    {u"日", 1, 1},     {u"月", 30, 30},   {u"季", 90, 91},
    {u"年", 360, 365}, {u"10日", 10, 10}, {u"15日", 15, 15},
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
    return code >= rateTypeCode(RateType::Day) && code <= rateTypeCode(RateType::FifteenDays);
}

int interestDivisor(RateType type)
{
    return isKnownRateType(type) ? kRows[rateTypeCode(type)].divisor : 0;
}

int periodDays(RateType type)
{
    return isKnownRateType(type) ? kRows[rateTypeCode(type)].periodDays : 0;
}

// The factors are applied as the exact multiplications and divisions of the rate table
// (× 30, ÷ 3, ...) so that e.g. 0.6 per ten days gives exactly 0.6 × 3 per month.
double toMonthlyRate(RateType type, double rate)
{
    switch (type) {
    case RateType::Day:
        return rate * 30;
    case RateType::Month:
        return rate;
    case RateType::Quarter:
        return rate / 3;
    case RateType::Year:
        return rate / 12;
    case RateType::TenDays:
        return rate * 3;
    case RateType::FifteenDays:
        return rate * 2;
    }
    return 0; // a code outside the six
}

double fromMonthlyRate(RateType type, double monthlyRate)
{
    switch (type) {
    case RateType::Day:
        return monthlyRate / 30;
    case RateType::Month:
        return monthlyRate;
    case RateType::Quarter:
        return monthlyRate * 3;
    case RateType::Year:
        return monthlyRate * 12;
    case RateType::TenDays:
        return monthlyRate / 3;
    case RateType::FifteenDays:
        return monthlyRate / 2;
    }
    return 0; // a code outside the six
}

double ratePerPeriod(RateType rateType, double rate, RateType period)
{
    return fromMonthlyRate(period, toMonthlyRate(rateType, rate));
}

} // namespace lend
