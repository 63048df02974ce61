#include "core/common/weekday.h"

namespace lend {

int weekdayIndex(Date date)
{
    // 1980-01-06 was a Sunday, so the day after it (a Monday) gives (1 - 1) mod 7 = 0. Dates
    // before that Sunday give negative remainders, which are moved into 0..6.
    static const Date sunday = *Date::fromYmd(1980, 1, 6);
    const int index = (date - sunday - 1) % 7;
    return index < 0 ? index + 7 : index;
}

} // namespace lend
