"""Independent reference of the interest, date and schedule rules of the
lending ledger, used to cross-check `lendctl schedule`.

Written from the business rules alone (not from the C++ code) so that the
two implementations can catch each other's mistakes.  Standard library only.

Amounts are Python floats (IEEE double), never rounded.  Dates are
datetime.date values (the rules only ever work on whole days here).
"""

from __future__ import annotations

import calendar
import datetime as dt
from dataclasses import dataclass, field

# Rate type / period codes.
DAY, MONTH, QUARTER, YEAR, TEN_DAYS, FIFTEEN_DAYS = range(6)

PERIOD_NAMES = {
    "day": DAY,
    "month": MONTH,
    "quarter": QUARTER,
    "year": YEAR,
    "10days": TEN_DAYS,
    "15days": FIFTEEN_DAYS,
}

# Length of a period when interest is counted (divisor N of GetLX).
INTEREST_DIVISOR = {DAY: 1, MONTH: 30, QUARTER: 90, YEAR: 360, TEN_DAYS: 10, FIFTEEN_DAYS: 15}

# Length of a period when dates and instalment counts are proposed.
PERIOD_DAYS = {DAY: 1, MONTH: 30, QUARTER: 91, YEAR: 365, TEN_DAYS: 10, FIFTEEN_DAYS: 15}

# Messages shown when a plan refuses to run.
MSG_UNDER_MONTH = "借贷周期小于1月，请使用日利率！"
MSG_UNDER_QUARTER = "借贷周期小于1季度，请使用日/月利率！"
MSG_UNDER_YEAR = "借贷周期小于1年，请使用日/月/季利率！"
MSG_ANNUITY_TIERED = "等额本息不支持分档计息！"


class Refused(Exception):
    """A plan declined to run and showed this message; nothing changed."""


class CalcError(Exception):
    """A plan could not compute (count 0, annuity at rate 0)."""


# ---------------------------------------------------------------- rates


def monthly_rate(rate: float, rate_type: int) -> float:
    """Rate per month from a rate per period of `rate_type` (a month is 30
    days, a quarter 3 months, a year 12 months)."""
    if rate_type == DAY:
        return rate * 30
    if rate_type == MONTH:
        return rate
    if rate_type == QUARTER:
        return rate / 3
    if rate_type == YEAR:
        return rate / 12
    if rate_type == TEN_DAYS:
        return rate * 3
    if rate_type == FIFTEEN_DAYS:
        return rate * 2
    raise ValueError(rate_type)


def rate_per_period(monthly: float, period: int) -> float:
    """Rate per plan period from a monthly rate."""
    if period == DAY:
        return monthly / 30
    if period == MONTH:
        return monthly
    if period == QUARTER:
        return monthly * 3
    if period == YEAR:
        return monthly * 12
    if period == TEN_DAYS:
        return monthly / 3
    if period == FIFTEEN_DAYS:
        return monthly / 2
    raise ValueError(period)


def convert_rate(rate: float, rate_type: int, period: int) -> float:
    return rate_per_period(monthly_rate(rate, rate_type), period)


# ---------------------------------------------------------------- interest


def tier_band(loan_amount: float) -> int:
    whole = int(loan_amount)  # fraction cut off
    if whole < 100_000:
        return 10_000
    if whole < 1_000_000:
        return 100_000
    if whole < 10_000_000:
        return 1_000_000
    if whole < 100_000_000:
        return 10_000_000
    return 100_000_000


def tier_principal(principal: float, loan_amount: float) -> float:
    """Principal raised to the top of its band; a principal whose whole-yuan
    value (halves to even) is a multiple of the band stays unchanged."""
    band = tier_band(loan_amount)
    whole = round(principal)  # Python rounds halves to the even neighbour
    if whole % band == 0:
        return principal
    return float((int(whole / band) + 1) * band)  # div truncates toward zero


def interest(rate_type: int, principal: float, start: dt.date, end: dt.date,
             rate: float, tiered: bool = False, loan_amount: float = 0.0) -> float:
    """GetLX: interest on `principal` from `start` to `end` at `rate` percent
    per period of `rate_type`."""
    p = tier_principal(principal, loan_amount) if tiered else principal
    d = (end - start).days
    if rate_type == DAY:
        factor = d * rate / 100
    elif rate_type in (MONTH, QUARTER, YEAR, TEN_DAYS, FIFTEEN_DAYS):
        n = INTEREST_DIVISOR[rate_type]
        q = d / n
        whole_periods = q >= 0.9 if rate_type in (MONTH, QUARTER, YEAR) else q > 0.9
        if whole_periods:
            factor = round(q) * rate / 100
        else:
            factor = (rate / n) * d / 100
    else:
        factor = 0.0
    return factor * p


# ---------------------------------------------------------------- dates


def next_date(period: int, date: dt.date) -> dt.date:
    """GetNextDate: one period later; the day of the given date is carried
    forward and pulled back to the last day of a shorter month."""
    if period == DAY:
        return date + dt.timedelta(days=1)
    if period == TEN_DAYS:
        return date + dt.timedelta(days=10)
    if period == FIFTEEN_DAYS:
        return date + dt.timedelta(days=15)
    y, m, d = date.year, date.month, date.day
    if period == MONTH:
        m += 1
    elif period == QUARTER:
        m += 3
    elif period == YEAR:
        y += 1
    else:
        raise ValueError(period)
    if m > 12:
        m -= 12
        y += 1
    # At most three steps back: 31 -> 30 -> 29 -> 28 always exists.
    for _ in range(4):
        if d <= calendar.monthrange(y, m)[1]:
            return dt.date(y, m, d)
        d -= 1
    raise AssertionError("no valid day")


# ---------------------------------------------------------------- schedules


@dataclass
class Line:
    sort_idx: int
    date: dt.date
    bj_lift: float
    pay_bj: float
    pay_lx: float
    pay_total: float


@dataclass
class Schedule:
    lines: list[Line] = field(default_factory=list)
    end: dt.date | None = None


@dataclass
class Request:
    plan: str
    amount: float
    start: dt.date
    end: dt.date
    rate_type: int
    rate: float
    tiered: bool = False
    period: int | None = None  # explicit period, else the dialog default
    count: int | None = None  # explicit count, else the dialog default


def dialog_count(count: int) -> int:
    """The parameter dialog lists counts 1..999; anything else selects
    nothing, and nothing selected reads back as 0."""
    return count if 1 <= count <= 999 else 0


def loan_dialog(req: Request) -> tuple[int, int, dt.date]:
    """Period, count and first date of the four dialog loan plans."""
    period = req.period if req.period is not None else req.rate_type
    if req.count is not None:
        count = req.count
    else:
        count = round((req.end - req.start).days / PERIOD_DAYS[req.rate_type])
    return period, dialog_count(count), req.start + dt.timedelta(days=PERIOD_DAYS[period])


def financing_dialog(req: Request) -> tuple[int, int, dt.date]:
    period = req.period if req.period is not None else MONTH
    count = req.count if req.count is not None else 12
    return period, dialog_count(count), req.start + dt.timedelta(days=PERIOD_DAYS[period])


class _Builder:
    """Collects lines and moves the end date forward past later lines."""

    def __init__(self, end: dt.date):
        self.schedule = Schedule(end=end)

    def add(self, sort_idx, date, bj_lift, pay_bj, pay_lx, pay_total, extends_end=True):
        self.schedule.lines.append(Line(sort_idx, date, bj_lift, pay_bj, pay_lx, pay_total))
        if extends_end and date > self.schedule.end:
            self.schedule.end = date


def _loan_term_check(req: Request) -> None:
    d = (req.end - req.start).days
    if d < 29 and req.rate_type in (MONTH, QUARTER):
        raise Refused(MSG_UNDER_MONTH)
    if d < 90 and req.rate_type == QUARTER:
        raise Refused(MSG_UNDER_QUARTER)
    if d < 360 and req.rate_type == YEAR:
        raise Refused(MSG_UNDER_YEAR)


def _financing_term_check(req: Request) -> None:
    d = (req.end - req.start).days
    if d < 29 and req.rate_type != DAY:
        raise Refused(MSG_UNDER_MONTH)
    if d < 90 and req.rate_type >= QUARTER:
        raise Refused(MSG_UNDER_QUARTER)
    if d < 360 and req.rate_type >= YEAR:
        raise Refused(MSG_UNDER_YEAR)


def _lx(req: Request, period, principal, start, end, rate, tiered=None):
    use_tiers = req.tiered if tiered is None else tiered
    return interest(period, principal, start, end, rate, use_tiers, req.amount)


def lump_sum(req: Request) -> Schedule:
    """Lump sum 一次归还本息: one line at the end date."""
    _loan_term_check(req)
    b = _Builder(req.end)
    p = req.amount
    lx = _lx(req, req.rate_type, p, req.start, req.end, req.rate)
    b.add(1, req.end, p, p, lx, lx + p, extends_end=False)
    return b.schedule


def interest_first(req: Request) -> Schedule:
    """Interest first 一次性先付息: whole-term interest at the start, principal at
    the end."""
    _loan_term_check(req)
    b = _Builder(req.end)
    p = req.amount
    lx = _lx(req, req.rate_type, p, req.start, req.end, req.rate)
    b.add(1, req.start, p, 0.0, lx, lx, extends_end=False)
    b.add(2, req.end, p, p, 0.0, p, extends_end=False)
    return b.schedule


def equal_principal(req: Request) -> Schedule:
    """Equal principal, interest after: 等额本金-后付."""
    period, n, first = loan_dialog(req)
    r = convert_rate(req.rate, req.rate_type, period)
    if n == 0:
        raise CalcError("count 0")
    b = _Builder(req.end)
    p = req.amount
    d = req.start
    part = p / n
    for k in range(1, n + 1):
        lift = p - (k - 1) * part
        date = first if k == 1 else next_date(period, d)
        lx = _lx(req, period, lift, d, date, r)
        b.add(k, date, lift, part, lx, lx + part)
        d = date
    return b.schedule


def equal_principal_advance(req: Request) -> Schedule:
    """Equal principal, interest in advance: 等额本金-先付: one period's interest at the start, then equal
    principal parts; the last line carries no interest."""
    period, n, _first = loan_dialog(req)
    r = convert_rate(req.rate, req.rate_type, period)
    if n == 0:
        raise CalcError("count 0")
    b = _Builder(req.end)
    p = req.amount
    part = p / n
    s = req.start
    lx = _lx(req, period, p, s, s + dt.timedelta(days=PERIOD_DAYS[period]), r)
    b.add(1, s, p, 0.0, lx, lx, extends_end=False)
    d = s
    for k in range(2, n + 2):
        lift = p - (k - 2) * part
        date = next_date(period, d)
        lx = _lx(req, period, lift, d, date, r) if k <= n else 0.0
        b.add(k, date, lift, part, lx, lx + part)
        d = date
    return b.schedule


def annuity(req: Request) -> Schedule:
    """Annuity 等额本息: equal monthly payments; the last line takes the
    principal left."""
    if req.tiered:
        raise Refused(MSG_ANNUITY_TIERED)
    if req.period is not None and req.period != MONTH:
        raise ValueError("the annuity plan's period is month")
    base = req.start + dt.timedelta(days=30)
    n = dialog_count(req.count if req.count is not None else 12)
    first = base + dt.timedelta(days=PERIOD_DAYS[MONTH])
    p = req.amount
    i = monthly_rate(req.rate / 100, req.rate_type)  # monthly fraction
    growth = (1 + i) ** n
    denominator = growth - 1
    if denominator == 0:
        raise CalcError("rate 0 or count 0")
    payment = p * i * growth / denominator
    b = _Builder(req.end)
    d = req.start
    for k in range(1, n + 1):
        date = first if k == 1 else next_date(MONTH, d)
        lx = interest(MONTH, p, d, date, i * 100)
        if k < n:
            pay_bj, total = payment - lx, payment
        else:
            pay_bj, total = p, lx + p
        b.add(k, date, p, pay_bj, lx, total)
        p -= pay_bj
        d = date
    return b.schedule


def periodic_interest(req: Request) -> Schedule:
    """Periodic interest, paid after: 分期付息-后息: interest at the end of each period, principal
    with the last line."""
    period, n, first = loan_dialog(req)
    r = convert_rate(req.rate, req.rate_type, period)
    b = _Builder(req.end)
    p = req.amount
    d = first
    for k in range(1, n + 1):
        if k == 1:
            date = d
            lx = _lx(req, period, p, req.start, date, r)
        else:
            date = next_date(period, d)
            lx = _lx(req, period, p, d, date, r)
        pay_bj = p if k == n else 0.0
        b.add(k, date, p, pay_bj, lx, lx + pay_bj)
        d = date
    return b.schedule


def periodic_interest_advance(req: Request) -> Schedule:
    """Periodic interest, paid in advance: 分期付息-先息: interest at the start of each period,
    principal alone one period after the last interest line."""
    period, n, _first = loan_dialog(req)
    r = convert_rate(req.rate, req.rate_type, period)
    return _interest_in_advance(req, period, n, r, req.tiered, line1_extends=False)


def _interest_in_advance(req, period, n, r, tiered, line1_extends):
    b = _Builder(req.end)
    p = req.amount
    s = req.start
    lx = _lx(req, period, p, s, s + dt.timedelta(days=PERIOD_DAYS[period]), r, tiered)
    b.add(1, s, p, 0.0, lx, lx, extends_end=line1_extends)
    d = s
    for k in range(2, n + 2):
        date = next_date(period, d)
        if k <= n:
            lx, pay_bj = _lx(req, period, p, d, date, r, tiered), 0.0
        else:
            lx, pay_bj = 0.0, p
        b.add(k, date, p, pay_bj, lx, lx + pay_bj)
        p -= pay_bj
        d = date
    return b.schedule


def fin_lump_sum(req: Request) -> Schedule:
    """Financing lump sum 一次支付本息 (never tiered)."""
    _financing_term_check(req)
    b = _Builder(req.end)
    p = req.amount
    lx = interest(req.rate_type, p, req.start, req.end, req.rate)
    b.add(1, req.end, p, p, lx, lx + p, extends_end=False)
    return b.schedule


def fin_periodic_interest(req: Request) -> Schedule:
    """Financing periodic interest, paid after: 逐期付息一次归本(后付息)."""
    period, n, first = financing_dialog(req)
    r = convert_rate(req.rate, req.rate_type, period)
    b = _Builder(req.end)
    p = req.amount
    s = req.start
    d = s
    for k in range(1, n + 1):
        date = first if k == 1 else next_date(period, d)
        lx = interest(period, p, s if k == 1 else d, date, r)
        pay_bj = p if k == n else 0.0
        b.add(k, date, p, pay_bj, lx, lx + pay_bj)
        p -= pay_bj
        d = date
    return b.schedule


def fin_periodic_interest_advance(req: Request) -> Schedule:
    """Financing periodic interest, paid in advance: 逐期付息一次归本(先付息)."""
    period, n, _first = financing_dialog(req)
    r = convert_rate(req.rate, req.rate_type, period)
    return _interest_in_advance(req, period, n, r, False, line1_extends=True)


PLANS = {
    "lump-sum": lump_sum,
    "interest-first": interest_first,
    "equal-principal": equal_principal,
    "equal-principal-advance": equal_principal_advance,
    "annuity": annuity,
    "periodic-interest": periodic_interest,
    "periodic-interest-advance": periodic_interest_advance,
    "fin-lump-sum": fin_lump_sum,
    "fin-periodic-interest": fin_periodic_interest,
    "fin-periodic-interest-advance": fin_periodic_interest_advance,
}

# Plans that take their period and count from the parameter dialog.
DIALOG_PLANS = {
    "equal-principal", "equal-principal-advance", "annuity", "periodic-interest",
    "periodic-interest-advance", "fin-periodic-interest", "fin-periodic-interest-advance",
}


def run(req: Request) -> dict:
    """Outcome in the shape of `lendctl schedule --format json`:
    {"lines": [...], "end": ...}, {"refused": msg} or {"error": msg}."""
    try:
        schedule = PLANS[req.plan](req)
    except Refused as refusal:
        return {"refused": str(refusal)}
    except CalcError as error:
        return {"error": str(error)}
    return {
        "lines": [
            {
                "SortIdx": line.sort_idx,
                "YDDate": line.date.isoformat(),
                "BJLift": line.bj_lift,
                "PayBJ": line.pay_bj,
                "PayLX": line.pay_lx,
                "PayTotal": line.pay_total,
            }
            for line in schedule.lines
        ],
        "end": schedule.end.isoformat(),
    }
