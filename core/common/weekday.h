// Day of the week as the collection calendar numbers its columns: Monday first.
#pragma once

#include "core/common/date.h"

namespace lend {

// Monday = 0 ... Sunday = 6, for every date, before 1980 included.
int weekdayIndex(Date date);

} // namespace lend
