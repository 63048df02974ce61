// Dates of the next instalment.
#pragma once

#include "core/common/date.h"
#include "core/ledger/ratetype.h"

namespace lend {

// One period after the given date: 1, 10 or 15 calendar days, or the same day of the next
// month, quarter or year. A day the target month lacks steps back to that month's last day,
// so a schedule started on the 31st drifts to the 28th once February is crossed.
// An unknown period code leaves the date as it is.
Date nextDueDate(RateType period, Date date);

} // namespace lend
