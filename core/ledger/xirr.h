// The effective annual rate of a dated list of payments (XIRR): the yearly rate at which the
// payments' values, discounted day by day (actual/365) to the first date, sum to nothing.
#pragma once

#include "core/common/date.h"

#include <optional>
#include <vector>

namespace lend {

// One payment: positive when money comes in, negative when it goes out; yuan, unrounded.
struct CashFlow
{
    Date date;
    double amount = 0;

    bool operator==(const CashFlow &) const = default;
};

// The rate r (0.1268 for 12.68 % a year) with sum(amount / (1 + r)^(days from the first date /
// 365)) = 0, found by Newton's method from 10 % with bisection where Newton does not settle.
// Nothing when there is no such rate between -100 % and 10^14 % (all payments one way, fewer
// than two dates, a non-finite amount).
std::optional<double> xirr(const std::vector<CashFlow> &flows);

// The payments' value on `at`, each compounded (or discounted) at `rate` a year over its
// actual/365 distance to that day.
double valueOn(const std::vector<CashFlow> &flows, double rate, Date at);

} // namespace lend
