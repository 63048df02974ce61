// Amounts are yuan held as unrounded doubles; they are rounded only when shown or typed.
#pragma once

#include <QString>

namespace lend {

// The "0.00" display: the exact binary value rounded to two decimals, halves away from zero.
QString formatAmount(double yuan);
// Any fixed number of decimals with the same rounding ("0.00000" for rates is 5).
QString formatFixed(double value, int decimals);
// Shortest text that reads back to the same double (for machine-readable output).
QString shortestText(double value);

} // namespace lend
