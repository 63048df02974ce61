"""The legal rate check of a schedule, written from its definition alone:

- the nominal annual rate: the rate of one period times the periods in a year
  (360 days, 12 months, 4 quarters, 1 year, 36 ten-day and 24 fifteen-day
  periods);
- the effective annual rate (XIRR): the money lent goes out on the start day,
  every line's PayTotal comes in on its day, payments of one day are netted,
  and the rate r solves sum(amount / (1 + r) ** (days / 365)) = 0, days
  counted from the first payment; found here by bisection on a bracket where
  the sum changes sign;
- the legal cap: four times the one-year LPR published last on or before the
  contract (start) day, for contracts from 2020-08-20 on; 24 % a year before.
"""

from __future__ import annotations

import datetime as dt
import math

PUBLISHED_LPR = [
    ("2019-08-20", 4.25), ("2019-09-20", 4.20), ("2019-11-20", 4.15),
    ("2020-02-20", 4.05), ("2020-04-20", 3.85), ("2021-12-20", 3.80),
    ("2022-01-20", 3.70), ("2022-08-22", 3.65), ("2023-06-20", 3.55),
    ("2023-08-21", 3.45), ("2024-07-22", 3.35), ("2024-10-21", 3.10),
    ("2025-05-20", 3.00),
]
CAP_RULE_START = dt.date(2020, 8, 20)
PERIODS_PER_YEAR = {0: 360, 1: 12, 2: 4, 3: 1, 4: 36, 5: 24}
# Rates are looked for between just above -100 % and 10^12 a year (10^14 %).
LOWEST, HIGHEST = -0.999999, 1e12


def nominal_annual_rate(rate_type: int, rate: float) -> float:
    return rate * PERIODS_PER_YEAR.get(rate_type, 0)


def legal_cap(day: dt.date, lpr=PUBLISHED_LPR) -> float | None:
    if day < CAP_RULE_START:
        return 24.0
    in_force = [rate for published, rate in lpr if dt.date.fromisoformat(published) <= day]
    return 4 * in_force[-1] if in_force else None


def cash_flows(start: dt.date, amount: float, lines: list[dict]) -> list[tuple[dt.date, float]]:
    by_day: dict[dt.date, float] = {start: -amount}
    for line in lines:
        day = dt.date.fromisoformat(line["YDDate"][:10])
        by_day[day] = by_day.get(day, 0.0) + float(line["PayTotal"])
    return sorted((day, value) for day, value in by_day.items() if value != 0)


def _discount(rate: float, years: float) -> float:
    """1 / (1 + rate) ** years, going to 0 or infinity as floats do rather than failing."""
    try:
        return math.exp(-years * math.log1p(rate))
    except OverflowError:
        return math.inf


def _npv(flows, rate: float) -> float:
    first = flows[0][0]
    return sum(value * _discount(rate, (day - first).days / 365) for day, value in flows)


def xirr(flows) -> float | None:
    """The yearly rate as a fraction, or None when there is none."""
    if len({day for day, _ in flows}) < 2:
        return None
    if not any(v > 0 for _, v in flows) or not any(v < 0 for _, v in flows):
        return None
    # Walk up from the lowest rate, a factor of ten at a time, until the sign changes.
    points = [LOWEST, -0.9, -0.5, 0.0] + [10.0 ** k for k in range(-2, 13)]
    low, low_value = points[0], _npv(flows, points[0])
    for high in points[1:]:
        high_value = _npv(flows, high)
        if low_value == 0:
            return low
        if math.isfinite(low_value) and math.isfinite(high_value) and \
                (low_value < 0) != (high_value < 0):
            for _ in range(2000):
                middle = (low + high) / 2
                if middle in (low, high):
                    break
                value = _npv(flows, middle)
                if (value < 0) == (low_value < 0):
                    low, low_value = middle, value
                else:
                    high = middle
            return (low + high) / 2
        low, low_value = high, high_value
    return None


def check(plan_is_loan: bool, start: dt.date, amount: float, rate_type: int, rate: float,
          lines: list[dict]) -> dict:
    """The figures `lendctl schedule --format json` prints, in percent a year."""
    effective = xirr(cash_flows(start, amount, lines))
    out = {"annualRate": nominal_annual_rate(rate_type, rate),
           "effectiveAnnualRate": None if effective is None else effective * 100}
    if plan_is_loan:
        out["legalCap"] = legal_cap(start)
    return out


def same_rate(expected: float | None, actual: float | None, rel_tol: float) -> bool:
    if expected is None or actual is None:
        return expected is None and actual is None
    return math.isclose(expected, actual, rel_tol=rel_tol, abs_tol=1e-9)
