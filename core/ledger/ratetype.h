// Rate types of a loan or financing record (column LLType) and the period of a repayment plan.
// The same code is the index of the combo boxes "日", "月", "季", "年", "10日", "15日".
#pragma once

#include <QStringList>

namespace lend {

enum RateTypeCode : int {
    RateDay = 0,
    RateMonth = 1,
    RateQuarter = 2,
    RateYear = 3,
    RateTenDays = 4,
    RateFifteenDays = 5,
};

// The six captions in code order.
QStringList rateTypeCaptions();
bool isKnownRateType(int code);

// Length of one period when interest is counted (1, 30, 90, 360, 10, 15); 0 for an unknown code.
int interestDivisor(int code);

// Length of one period when dates and instalment counts are proposed (1, 30, 91, 365, 10, 15).
// Differs from the interest divisor for quarter and year.
int PeriodDays(int code);

// A rate of the given type as a monthly rate: a month is 30 days, a quarter 3 months,
// a year 12 months, ten days a third of a month, fifteen days half a month.
double toMonthlyRate(int code, double rate);
// A monthly rate as the rate of one period of the given type.
double fromMonthlyRate(int code, double monthlyRate);
// The rate of a loan converted to the period of a plan, always through a monthly rate.
double ratePerPeriod(int rateType, double rate, int period);

} // namespace lend
