// Reading the columns of a query row into the value types of the lists: codes that may be
// empty, and sums that stay empty over no rows, as the grids show them (a blank cell).
#pragma once

#include "core/store/database.h"

#include <optional>

namespace lend {

inline std::optional<int> optionalInt(const Statement &statement, int column)
{
    if (statement.isNull(column))
        return std::nullopt;
    return static_cast<int>(statement.integer(column));
}

// A sum as SQL's Sum() has it: empty until the first value is added.
inline void addTo(std::optional<double> &sum, double value)
{
    sum = sum.value_or(0.0) + value;
}

} // namespace lend
