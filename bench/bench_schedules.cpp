// Speed of the schedule arithmetic: generating a 36-line equal-principal schedule and
// the interest of one span (loanInterest), reported as lines and calls per microsecond of processor
// time (which, unlike wall time, does not depend on what else the machine is doing).
#include "core/ledger/interestrules.h"
#include "core/ledger/loanplans.h"
#include "core/ledger/ratetype.h"

#include <benchmark/benchmark.h>

#include <time.h>

using namespace lend;

namespace {

const Date kStart = *Date::fromYmd(2020, 1, 15);

double cpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Items per microsecond of processor time, as a plain number in the counters column.
void perMicrosecond(benchmark::State &state, const char *name, double items, double began)
{
    state.counters[name] = benchmark::Counter(items / (cpuMicroseconds() - began));
}

void BM_EqualPrincipalWith36Lines(benchmark::State &state)
{
    PlanTerms terms{kStart, kStart.addDays(36 * 30), 360000, RateType::Month,
                    1.5,    state.range(0) == 1};
    std::optional<ScheduleParams> params =
        loanPlanParams(LoanPlan::EqualPrincipal, terms, Schedule());
    params->count = 36;
    double lines = 0;
    const double began = cpuMicroseconds();
    for (auto _ : state) {
        Schedule schedule;
        applyLoanPlan(LoanPlan::EqualPrincipal, terms, schedule, params);
        lines += schedule.count();
        benchmark::DoNotOptimize(schedule.last().interestDue);
    }
    perMicrosecond(state, "lines/us", lines, began);
}

// Every rate type over spans of 1 to 400 days, tiers off or on.
void BM_GetLX(benchmark::State &state)
{
    const TierSetting tier{state.range(0) == 1, 150000};
    double calls = 0;
    double sum = 0;
    int step = 0;
    const double began = cpuMicroseconds();
    for (auto _ : state) {
        const int rateType = step % 6;
        const int days = 1 + step % 400;
        sum += loanInterest(rateTypeFromCode(rateType), 80000 + step % 1000, kStart,
                            kStart.addDays(days), 1.2, tier);
        ++step;
        calls += 1;
    }
    benchmark::DoNotOptimize(sum);
    perMicrosecond(state, "calls/us", calls, began);
}

} // namespace

BENCHMARK(BM_EqualPrincipalWith36Lines)->ArgName("tiered")->Arg(0)->Arg(1);
BENCHMARK(BM_GetLX)->ArgName("tiered")->Arg(0)->Arg(1);
BENCHMARK_MAIN();
