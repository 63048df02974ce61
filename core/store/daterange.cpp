/*
 * Builds the due lists' inclusive date ranges from a given today.
 */
#include "core/store/daterange.h"

namespace lend {

DateRange dueRangeToday(Date today)
{
    return {today, today};
}

DateRange dueRangeThisMonth(Date today)
{
    // Day 1 of any month exists, so the optional is dereferenced directly.
    const Date first = *Date::fromYmd(today.year(), today.month(), 1);
    const Date last =
        *Date::fromYmd(today.year(), today.month(), daysInMonth(today.year(), today.month()));
    return {first, last};
}

DateRange dueRangeNextThirtyDays(Date today)
{
    // Both ends count, so this range spans 31 days.
    return {today, today.addDays(30)};
}

} // namespace lend
