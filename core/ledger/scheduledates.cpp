/*
 * Computes the next due date of a plan period. Day, ten-day and fifteen-day periods add fixed day
 * counts, while month, quarter and year step whole calendar months and clamp the day to the target
 * month's length.
 */
#include "core/ledger/scheduledates.h"

#include "core/ledger/ratetype.h"

#include <algorithm>

namespace lend {

namespace {

// The day is clamped to a valid one, so the dereferenced fromYmd result assumes a month from 1 to
// 12.
Date sameDayInMonth(int year, int month, int day)
{
    // The day carried forward falls back to the month's last day (31 → 30 → 29 → 28).
    return *Date::fromYmd(year, month, std::min(day, daysInMonth(year, month)));
}

} // namespace

Date nextDueDate(RateType period, Date date)
{
    const int year = date.year();
    const int month = date.month();
    const int day = date.day();
    switch (period) {
    case RateType::Day:
        return date.addDays(1);
    case RateType::TenDays:
        return date.addDays(10);
    case RateType::FifteenDays:
        return date.addDays(15);
    case RateType::Month:
        // Jan 31 gives Feb 28, or Feb 29 in a leap year; the clamped day carries forward, so Feb
        // 28 then gives Mar 28.
        return month == 12 ? sameDayInMonth(year + 1, 1, day)
                           : sameDayInMonth(year, month + 1, day);
    case RateType::Quarter:
        // Nov 30 plus a quarter wraps into February of the next year, clamped to 28 or 29.
        return month + 3 > 12 ? sameDayInMonth(year + 1, month + 3 - 12, day)
                              : sameDayInMonth(year, month + 3, day);
    case RateType::Year:
        return sameDayInMonth(year + 1, month, day);
    // A code outside the six returns the date unchanged.
    default:
        return date;
    }
}

} // namespace lend
