// A range of calendar days with both ends inclusive, as the date pickers of the lists show it,
// and the ranges behind the due lists' buttons "本日", "本月" and "近月".
#pragma once

#include "core/common/date.h"

namespace lend {

struct DateRange
{
    Date from;
    Date to; // inclusive

    // Stored dates may carry a time of day, so the range ends before the day after `to`.
    Date endExclusive() const { return to.addDays(1); }
    friend bool operator==(const DateRange &, const DateRange &) = default;
};

// "本日": today only.
DateRange dueRangeToday(Date today);
// "本月": the first to the last day of today's month.
DateRange dueRangeThisMonth(Date today);
// "近月": today and the 30 days after it.
DateRange dueRangeNextThirtyDays(Date today);

} // namespace lend
