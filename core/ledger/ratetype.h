// Rate types of a loan or financing record (column LLType) and the period of a repayment plan.
// The same code is the index of the combo boxes "日", "月", "季", "年", "10日", "15日".
#pragma once

#include <QStringList>

namespace lend {

// A value read from the database may lie outside the six codes; the rules below treat such
// a type as unknown (no divisor, no period).
enum class RateType {
    Day = 0,
    Month = 1,
    Quarter = 2,
    Year = 3,
    TenDays = 4,
    FifteenDays = 5,
};

// The stored code (LLType, combo index) and back; a code is taken as it is, known or not.
constexpr int rateTypeCode(RateType type)
{
    return static_cast<int>(type);
}
constexpr RateType rateTypeFromCode(int code)
{
    return static_cast<RateType>(code);
}

// The six captions in code order.
QStringList rateTypeCaptions();
bool isKnownRateType(int code);
inline bool isKnownRateType(RateType type)
{
    return isKnownRateType(rateTypeCode(type));
}

// Length of one period when interest is counted (1, 30, 90, 360, 10, 15); 0 for an unknown code.
int interestDivisor(RateType type);

// Length of one period when dates and instalment counts are proposed (1, 30, 91, 365, 10, 15).
// Differs from the interest divisor for quarter and year.
int periodDays(RateType type);

// A rate of the given type as a monthly rate: a month is 30 days, a quarter 3 months,
// a year 12 months, ten days a third of a month, fifteen days half a month.
double toMonthlyRate(RateType type, double rate);
// A monthly rate as the rate of one period of the given type.
double fromMonthlyRate(RateType type, double monthlyRate);
// The rate of a loan converted to the period of a plan, always through a monthly rate.
double ratePerPeriod(RateType rateType, double rate, RateType period);

} // namespace lend
