#!/usr/bin/env python3
"""Cross-check `lendctl schedule` against the independent reference in
reference.py on random cases.

    python3 tools/crosscheck/crosscheck.py --lendctl build/program/lendctl -n 2000 --seed 1

Every case runs lendctl with --format json and compares the outcome with the
reference: the kind of outcome (lines, refusal, calculation error, usage
error), refusal messages exactly, every line field, amounts within a relative
tolerance, dates exactly, and the end date.  Prints a summary and every
mismatch with the command line that reproduces it.  Exit status 0 when all
cases agree, 1 otherwise.
"""

from __future__ import annotations

import argparse
import calendar
import datetime as dt
import json
import math
import os
import random
import shlex
import subprocess
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import rates  # noqa: E402
import reference as ref  # noqa: E402

RATE_TYPE_NAMES = {v: k for k, v in ref.PERIOD_NAMES.items()}
PLANS = list(ref.PLANS)
LOAN_PLANS_WITH_TIERS = {
    "lump-sum", "interest-first", "equal-principal", "equal-principal-advance",
    "annuity", "periodic-interest", "periodic-interest-advance",
}
INTERESTING_TERMS = [1, 9, 10, 14, 15, 26, 27, 28, 29, 30, 31, 44, 45, 59, 60, 61, 75,
                     80, 81, 89, 90, 91, 135, 136, 180, 182, 270, 273, 323, 324, 359,
                     360, 364, 365, 366, 540, 730, 999, 1000]
BAND_EDGES = [9_999, 10_000, 99_999, 100_000, 150_000, 999_999, 1_000_000,
              9_999_999, 10_000_000, 45_000, 200_000.40]
AMOUNT_FIELDS = ("BJLift", "PayBJ", "PayLX", "PayTotal")


# ---------------------------------------------------------------- cases


def _edge(plan, amount, start, days, rate_type, rate=1.0, tiered=False, period=None, count=None):
    begin = dt.date.fromisoformat(start)
    return ref.Request(plan, amount, begin, begin + dt.timedelta(days=days),
                       ref.PERIOD_NAMES[rate_type], rate, tiered,
                       None if period is None else ref.PERIOD_NAMES[period], count)


# Fixed cases run before the random ones: refusals by term and rate type,
# default counts at halves and beyond 999, month-end drift, tiered bands.
EDGE_CASES = [
    *[_edge(plan, 100_000, "2011-01-15", days, rt)
      for plan in ("lump-sum", "interest-first", "fin-lump-sum")
      for rt in ref.PERIOD_NAMES
      for days in (20, 28, 29, 60, 89, 90, 200, 359, 360)],
    *[_edge(plan, 12_000, "2011-01-15", days, rt)
      for plan in ("equal-principal", "periodic-interest", "periodic-interest-advance",
                   "equal-principal-advance")
      for rt, days in (("quarter", 91), ("month", 45), ("month", 75), ("month", 10),
                       ("day", 999), ("day", 1000), ("year", 182), ("year", 183))],
    _edge("equal-principal", 12_000, "2011-01-01", 365, "month"),
    _edge("fin-periodic-interest", 100_000, "2013-01-31", 365, "month"),
    _edge("fin-periodic-interest-advance", 100_000, "2013-01-31", 365, "month"),
    _edge("fin-periodic-interest", 100_000, "2013-01-31", 365, "10days", 0.6, period="quarter"),
    _edge("annuity", 12_000, "2011-01-15", 90, "month", count=1),
    _edge("annuity", 12_000, "2011-01-31", 90, "day", 0.05, count=999),
    _edge("annuity", 12_000, "2011-01-15", 90, "month", 0.0),
    _edge("annuity", 12_000, "2011-01-15", 90, "month", 0.0, tiered=True),
    *[_edge("equal-principal", amount, "2012-02-29", 730, "month", 1.5, True)
      for amount in BAND_EDGES],
    *[_edge("periodic-interest-advance", amount, "2011-12-31", 400, "quarter", 2.0, True)
      for amount in BAND_EDGES],
]


def random_start(rng: random.Random) -> dt.date:
    year = rng.randint(2000, 2030)
    month = rng.randint(1, 12)
    last = calendar.monthrange(year, month)[1]
    if rng.random() < 0.5:
        day = rng.randint(28, last)  # month ends drift in short months
    else:
        day = rng.randint(1, last)
    return dt.date(year, month, day)


def random_amount(rng: random.Random) -> float:
    roll = rng.random()
    if roll < 0.15:
        return float(rng.choice(BAND_EDGES))
    if roll < 0.3:
        return float(rng.randint(1, 5000) * 10_000)
    cents = rng.randint(100_000, 5_000_000_000)
    if roll < 0.6:
        cents = int(math.exp(rng.uniform(math.log(100_000), math.log(5_000_000_000))))
    return round(cents / 100, 2)


def random_rate(rng: random.Random) -> float:
    roll = rng.random()
    if roll < 0.05:
        return 0.0
    if roll < 0.35:
        return rng.choice([0.05, 0.1, 0.5, 0.6, 1.0, 1.5, 2.0, 3.0, 5.0])
    return round(rng.uniform(0, 5), rng.choice([2, 4]))


def random_term(rng: random.Random) -> int:
    if rng.random() < 0.35:
        return rng.choice(INTERESTING_TERMS)
    if rng.random() < 0.5:
        return rng.randint(1, 120)
    return rng.randint(1, 1000)


def random_case(rng: random.Random) -> ref.Request:
    plan = rng.choice(PLANS)
    rate_type = rng.randrange(6)
    start = random_start(rng)
    end = start + dt.timedelta(days=random_term(rng))
    tiered = rng.random() < 0.3
    period = None
    count = None
    if plan in ref.DIALOG_PLANS or rng.random() < 0.1:
        if rng.random() < 0.3:
            period = ref.MONTH if plan == "annuity" else rng.randrange(6)
        if rng.random() < 0.3:
            count = rng.randint(1, 36) if rng.random() < 0.7 else rng.randint(1, 999)
    return ref.Request(plan, random_amount(rng), start, end, rate_type,
                       random_rate(rng), tiered, period, count)


def amount_text(value: float) -> str:
    return f"{value:.2f}"


def rate_text(value: float) -> str:
    return f"{value:.4f}".rstrip("0").rstrip(".") or "0"


def command_line(lendctl: str, req: ref.Request) -> list[str]:
    args = [lendctl, "schedule", "--plan", req.plan,
            "--amount", amount_text(req.amount),
            "--start", req.start.isoformat(), "--end", req.end.isoformat(),
            "--rate-type", RATE_TYPE_NAMES[req.rate_type],
            "--rate", rate_text(req.rate)]
    if req.tiered:
        args.append("--tiered")
    if req.period is not None:
        args += ["--period", RATE_TYPE_NAMES[req.period]]
    if req.count is not None:
        args += ["--count", str(req.count)]
    return args + ["--format", "json"]


# ---------------------------------------------------------------- running


def expected_outcome(req: ref.Request) -> dict:
    # The command line tool reads --tiered for loans only.
    if req.plan not in LOAN_PLANS_WITH_TIERS:
        req = ref.Request(**{**req.__dict__, "tiered": False})
    return ref.run(req)


def actual_outcome(args: list[str]) -> tuple[dict, int, str]:
    proc = subprocess.run(args, capture_output=True, text=True)
    if proc.returncode == 2:
        return {"usage": proc.stderr.strip()}, 2, proc.stdout
    try:
        return json.loads(proc.stdout), proc.returncode, proc.stdout
    except json.JSONDecodeError:
        return {"unreadable": proc.stdout + proc.stderr}, proc.returncode, proc.stdout


def kind(outcome: dict) -> str:
    for name in ("lines", "refused", "error", "usage", "unreadable"):
        if name in outcome:
            return name
    return "unknown"


class Spread:
    """Largest relative difference seen between agreeing amounts."""
    worst = 0.0
    unequal = 0
    compared = 0


def close(a: float, b: float, rel_tol: float) -> bool:
    same = math.isclose(a, b, rel_tol=rel_tol, abs_tol=0.0)
    if same:
        Spread.compared += 1
        if a != b:
            Spread.unequal += 1
            Spread.worst = max(Spread.worst, abs(a - b) / max(abs(a), abs(b)))
    return same


def rate_differences(req: ref.Request, expected: dict, actual: dict) -> list[str]:
    """The rate figures of lendctl against rates.py on the reference's own lines."""
    want = rates.check(req.plan in LOAN_PLANS_WITH_TIERS, req.start, req.amount,
                       req.rate_type, req.rate, expected["lines"])
    out = []
    for key, value in want.items():
        if key not in actual:
            out.append(f"{key}: expected {value!r}, missing")
        elif not rates.same_rate(value, actual[key], 1e-7):
            out.append(f"{key}: expected {value!r}, got {actual[key]!r}")
    return out


def differences(expected: dict, actual: dict, rc: int, rel_tol: float) -> list[str]:
    want, got = kind(expected), kind(actual)
    if want != got:
        return [f"outcome: expected {want} {expected.get(want, '')!s:.200}, got {got} "
                f"{actual.get(got, '')!s:.200}"]
    if want in ("refused", "error") and rc != 1:
        return [f"exit status: expected 1, got {rc}"]
    if want == "lines" and rc != 0:
        return [f"exit status: expected 0, got {rc}"]
    if want == "refused" and expected["refused"] != actual["refused"]:
        return [f"message: expected {expected['refused']!r}, got {actual['refused']!r}"]
    if want != "lines":
        return []
    out = []
    if expected["end"] != actual.get("end"):
        out.append(f"end: expected {expected['end']}, got {actual.get('end')}")
    exp_lines, act_lines = expected["lines"], actual["lines"]
    if len(exp_lines) != len(act_lines):
        out.append(f"line count: expected {len(exp_lines)}, got {len(act_lines)}")
    for i, (e, a) in enumerate(zip(exp_lines, act_lines), start=1):
        for name in ("SortIdx", "YDDate"):
            if e[name] != a.get(name):
                out.append(f"line {i} {name}: expected {e[name]}, got {a.get(name)}")
        for name in AMOUNT_FIELDS:
            if not close(float(e[name]), float(a.get(name, math.nan)), rel_tol):
                out.append(f"line {i} {name}: expected {e[name]!r}, got {a.get(name)!r}")
    return out


# ---------------------------------------------------------------- GetLX, GetNextDate


def interest_case(rng: random.Random) -> tuple[list[str], float]:
    """One direct interest question, with day counts around the whole-period
    thresholds and halves, negative spans and tiered principals."""
    rate_type = rng.randrange(6)
    start = random_start(rng)
    divisor = ref.INTEREST_DIVISOR[rate_type]
    roll = rng.random()
    if roll < 0.4:
        days = round(divisor * rng.choice([0.9, 1.5, 2.5, 4.5, 0.5, 1, 2])) + rng.randint(-1, 1)
    elif roll < 0.5:
        days = rng.randint(-40, 0)
    else:
        days = rng.randint(1, 1000)
    end = start + dt.timedelta(days=days)
    principal = random_amount(rng) if rng.random() < 0.7 else round(rng.uniform(0, 300_000), 2)
    if rng.random() < 0.1:
        principal = rng.choice([200_000.40, 200_000.5, 150_000, 80_000, 3_000, 10_000.5, 9_999.5])
    rate = random_rate(rng)
    tiered = rng.random() < 0.4
    loan_amount = random_amount(rng) if rng.random() < 0.7 else float(rng.choice(BAND_EDGES))
    args = ["interest", "--rate-type", RATE_TYPE_NAMES[rate_type],
            "--principal", amount_text(principal), "--from", start.isoformat(),
            "--to", end.isoformat(), "--rate", rate_text(rate)]
    if tiered:
        args += ["--tiered", "--loan-amount", amount_text(loan_amount)]
    expected = ref.interest(rate_type, float(amount_text(principal)), start, end,
                            float(rate_text(rate)), tiered, float(amount_text(loan_amount)))
    return args, expected


def next_date_case(rng: random.Random) -> tuple[list[str], str]:
    period = rng.randrange(6)
    date = random_start(rng)
    return (["next-date", "--period", RATE_TYPE_NAMES[period], "--date", date.isoformat()],
            ref.next_date(period, date).isoformat())


def check_helpers(lendctl: str, rng: random.Random, interest_n: int, next_n: int,
                  rel_tol: float) -> list[tuple[list[str], list[str]]]:
    mismatches = []
    for _ in range(interest_n):
        args, expected = interest_case(rng)
        args = [lendctl] + args
        proc = subprocess.run(args, capture_output=True, text=True)
        try:
            got = float(proc.stdout.strip())
        except ValueError:
            got = math.nan
        if proc.returncode != 0 or not close(expected, got, rel_tol):
            mismatches.append((args, [f"interest: expected {expected!r}, got "
                                      f"{proc.stdout.strip() or proc.stderr.strip()!r}"]))
    for _ in range(next_n):
        args, expected = next_date_case(rng)
        args = [lendctl] + args
        proc = subprocess.run(args, capture_output=True, text=True)
        if proc.returncode != 0 or proc.stdout.strip() != expected:
            mismatches.append((args, [f"next date: expected {expected}, got "
                                      f"{proc.stdout.strip() or proc.stderr.strip()!r}"]))
    return mismatches


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--lendctl", default="build/program/lendctl")
    parser.add_argument("-n", "--cases", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--rel-tol", type=float, default=1e-9)
    parser.add_argument("--max-diffs", type=int, default=6,
                        help="field differences shown per mismatching case")
    parser.add_argument("--interest-cases", type=int, default=1000,
                        help="direct `lendctl interest` questions besides the schedules")
    parser.add_argument("--next-date-cases", type=int, default=300,
                        help="direct `lendctl next-date` questions besides the schedules")
    opts = parser.parse_args()

    rng = random.Random(opts.seed)
    by_plan = Counter()
    by_kind = Counter()
    mismatches = []
    line_total = 0
    rate_total = 0
    cases = EDGE_CASES + [random_case(rng) for _ in range(opts.cases)]
    for req in cases:
        args = command_line(opts.lendctl, req)
        # The reference works on the values exactly as they are written on
        # the command line.
        req.amount = float(amount_text(req.amount))
        req.rate = float(rate_text(req.rate))
        expected = expected_outcome(req)
        actual, rc, _ = actual_outcome(args)
        by_plan[req.plan] += 1
        by_kind[kind(expected)] += 1
        line_total += len(expected.get("lines", []))
        diffs = differences(expected, actual, rc, opts.rel_tol)
        if not diffs and kind(expected) == "lines":
            diffs = rate_differences(req, expected, actual)
            rate_total += 1
        if diffs:
            mismatches.append((args, diffs))

    schedule_mismatches = len(mismatches)
    mismatches += check_helpers(opts.lendctl, rng, opts.interest_cases,
                                opts.next_date_cases, opts.rel_tol)
    print(f"seed {opts.seed}: {len(EDGE_CASES)} fixed and {opts.cases} random schedule cases, {line_total} expected lines, "
          f"{schedule_mismatches} mismatching")
    print(f"  rate figures (nominal, XIRR, legal cap) compared on {rate_total} schedules")
    print(f"  {opts.interest_cases} interest and {opts.next_date_cases} next-date cases, "
          f"{len(mismatches) - schedule_mismatches} mismatching")
    print(f"amounts compared {Spread.compared}, not bit-identical {Spread.unequal}, "
          f"largest relative difference {Spread.worst:.3g}")
    print("cases by plan: " + ", ".join(f"{p} {by_plan[p]}" for p in PLANS))
    print("expected outcomes: " + ", ".join(f"{k} {v}" for k, v in sorted(by_kind.items())))
    for args, diffs in mismatches:
        print()
        print("MISMATCH: " + shlex.join(args))
        for line in diffs[:opts.max_diffs]:
            print("  " + line)
        if len(diffs) > opts.max_diffs:
            print(f"  ... {len(diffs) - opts.max_diffs} more differences")
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
