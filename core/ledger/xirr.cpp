#include "core/ledger/xirr.h"

#include <algorithm>
#include <cmath>

namespace lend {

namespace {

constexpr double kDaysPerYear = 365.0;
// The highest rate looked for, 10^14 % a year: beyond it a rate says nothing to anyone.
constexpr double kHighestRate = 1e12;

struct Term
{
    double years; // from the first date
    double amount;
};

// Net present value at `rate` and its derivative in the rate.
struct Value
{
    double npv = 0;
    double slope = 0;
};

Value valueAt(const std::vector<Term> &terms, double rate)
{
    Value v;
    const double base = 1 + rate;
    for (const Term &t : terms) {
        const double discount = std::pow(base, -t.years);
        v.npv += t.amount * discount;
        v.slope -= t.years * t.amount * discount / base;
    }
    return v;
}

// Scale of the payments, so that "nothing left" means the same for 100 yuan and 100 million.
double scaleOf(const std::vector<Term> &terms)
{
    double scale = 0;
    for (const Term &t : terms)
        scale = std::max(scale, std::fabs(t.amount));
    return scale;
}

std::optional<double> newton(const std::vector<Term> &terms, double scale)
{
    double rate = 0.1;
    for (int i = 0; i < 100; ++i) {
        const Value v = valueAt(terms, rate);
        if (!std::isfinite(v.npv) || !std::isfinite(v.slope) || v.slope == 0)
            return std::nullopt;
        double next = rate - v.npv / v.slope;
        // Never step to or below -100 %: go half way towards it instead.
        if (next <= -1)
            next = (rate - 1) / 2;
        if (std::fabs(next - rate) <= 1e-12 * (1 + std::fabs(rate))) {
            if (std::fabs(valueAt(terms, next).npv) <= 1e-9 * scale)
                return next;
            return std::nullopt;
        }
        rate = next;
    }
    return std::nullopt;
}

// Looks for a change of sign on a grid of rates from just above -100 % to 10^14 %, then
// halves the bracket until it is as narrow as a double allows.
std::optional<double> bisection(const std::vector<Term> &terms)
{
    static constexpr double kGrid[] = {-0.999999, -0.99, -0.9, -0.5, -0.2, 0,   0.05,
                                       0.1,       0.2,   0.5,  1,    2,    5,   10,
                                       100,       1000,  1e4,  1e6,  1e9,  kHighestRate};
    double low = kGrid[0];
    double lowValue = valueAt(terms, low).npv;
    for (double high : kGrid) {
        const double highValue = valueAt(terms, high).npv;
        if (std::isfinite(lowValue) && std::isfinite(highValue) &&
            (lowValue == 0 || (lowValue < 0) != (highValue < 0))) {
            if (lowValue == 0)
                return low;
            for (int i = 0; i < 300 && high - low > 1e-15 * (1 + std::fabs(low)); ++i) {
                const double middle = low + (high - low) / 2;
                const double middleValue = valueAt(terms, middle).npv;
                if (middleValue == 0)
                    return middle;
                if ((middleValue < 0) == (lowValue < 0)) {
                    low = middle;
                    lowValue = middleValue;
                } else {
                    high = middle;
                }
            }
            return low + (high - low) / 2;
        }
        low = high;
        lowValue = highValue;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> xirr(const std::vector<CashFlow> &flows)
{
    if (flows.empty())
        return std::nullopt;
    bool in = false;
    bool out = false;
    Date first = flows.front().date;
    Date last = first;
    for (const CashFlow &f : flows) {
        if (!std::isfinite(f.amount))
            return std::nullopt;
        in = in || f.amount > 0;
        out = out || f.amount < 0;
        first = std::min(first, f.date);
        last = std::max(last, f.date);
    }
    if (!in || !out || first == last)
        return std::nullopt;
    std::vector<Term> terms;
    terms.reserve(flows.size());
    for (const CashFlow &f : flows)
        terms.push_back({(f.date - first) / kDaysPerYear, f.amount});
    if (const auto rate = newton(terms, scaleOf(terms)); rate && *rate <= kHighestRate)
        return rate;
    return bisection(terms);
}

double valueOn(const std::vector<CashFlow> &flows, double rate, Date at)
{
    double value = 0;
    for (const CashFlow &f : flows)
        value += f.amount * std::pow(1 + rate, (at - f.date) / kDaysPerYear);
    return value;
}

} // namespace lend
