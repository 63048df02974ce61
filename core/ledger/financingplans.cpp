/*
 * Builds the payment lines of a financing record for one of three plans and checks whether the
 * rate type suits the term. financingPlanParams supplies the default of twelve monthly periods
 * from the start date whenever the caller passes no parameters. applyFinancingPlan drops the
 * unconfirmed tail and appends new lines. Through post, a periodic line dated after the agreed end
 * moves the returned end date later. The lump sum appends a single line at the end date and needs
 * no parameters.
 */
#include "core/ledger/financingplans.h"

#include "core/ledger/interestrules.h"
#include "core/ledger/ratetype.h"
#include "core/ledger/scheduledates.h"

namespace lend {

namespace {

AgreementLine makeLine(int instalment, Date date, double principalBefore, double principalDue,
                       double interestDue)
{
    AgreementLine line;
    line.instalment = instalment;
    line.dueDate = DateTime(date);
    line.principalBefore = principalBefore;
    line.principalDue = principalDue;
    line.interestDue = interestDue;
    line.amountDue = interestDue + principalDue;
    return line;
}

double principalLeft(const Schedule &schedule, const PlanTerms &terms)
{
    // With no lines left the whole amount is owed; otherwise the last line's principal after
    // payment.
    return schedule.isEmpty() ? terms.amount : schedule.last().principalAfter();
}

} // namespace

QString financingPlanCaption(FinancingPlan plan)
{
    switch (plan) {
    case FinancingPlan::LumpSum:
        return QStringLiteral("一次支付本息");
    case FinancingPlan::PeriodicInterest:
        return QStringLiteral("逐期付息\r一次归本\r(后付息)");
    case FinancingPlan::PeriodicInterestAdvance:
        return QStringLiteral("逐期付息\r一次归本\r(先付息)");
    }
    return {};
}

std::optional<QString> financingPlanRefusal(FinancingPlan plan, const PlanTerms &terms)
{
    if (plan != FinancingPlan::LumpSum)
        return std::nullopt;
    // The ten- and fifteen-day types count as coming after "年" in these checks.
    const int days = terms.end - terms.start;
    if (days < 29 && terms.rateType != RateType::Day)
        return QStringLiteral("借贷周期小于1月，请使用日利率！");
    if (days < 90 && terms.rateType >= RateType::Quarter)
        return QStringLiteral("借贷周期小于1季度，请使用日/月利率！");
    if (days < 360 && terms.rateType >= RateType::Year)
        return QStringLiteral("借贷周期小于1年，请使用日/月/季利率！");
    return std::nullopt;
}

std::optional<ScheduleParams> financingPlanParams(FinancingPlan plan, const PlanTerms &terms)
{
    // The lump sum has no schedule, so no parameters; applyFinancingPlan never reads them for it.
    if (plan == FinancingPlan::LumpSum)
        return std::nullopt;
    ScheduleParams params;
    params.style = StylePeriodicInterest;
    params.period = RateType::Month;
    params.count = 12;
    params.baseDate = terms.start;
    params.wording = Wording::Financing;
    return params;
}

Date applyFinancingPlan(FinancingPlan plan, const PlanTerms &terms, Schedule &schedule,
                        const std::optional<ScheduleParams> &chosen)
{
    // Parameters chosen by the caller win over the defaults.
    const std::optional<ScheduleParams> params = chosen ? chosen : financingPlanParams(plan, terms);
    schedule.removeOpenTail();
    Date end = terms.end;
    auto post = [&](AgreementLine line) {
        if (line.dueDate.date() > end)
            end = line.dueDate.date();
        schedule.append(std::move(line));
    };

    if (plan == FinancingPlan::LumpSum) {
        const double p = terms.amount;
        // The lump sum uses the full amount, not what remaining lines leave, and skips post, so
        // the end date returned is the agreed one.
        schedule.append(
            makeLine(1, terms.end, p, p,
                     financingInterest(terms.rateType, p, terms.start, terms.end, terms.rate)));
        return end;
    }

    const int n = params->count;
    const RateType p = params->period;
    // The record's rate is converted to one period of length p, and each line's interest uses p
    // with that rate.
    const double r = ratePerPeriod(terms.rateType, terms.rate, p);
    double principal = principalLeft(schedule, terms);
    Date previous = terms.start;
    if (plan == FinancingPlan::PeriodicInterest) {
        for (int k = 1; k <= n; ++k) {
            const Date date = k == 1 ? params->firstDate() : nextDueDate(p, previous);
            const double interest = financingInterest(p, principal, previous, date, r);
            const double paid = k == n ? principal : 0;
            post(makeLine(k, date, principal, paid, interest));
            principal -= paid;
            previous = date;
        }
        return end;
    }

    // The first line is dated on the start date, its interest counted from the start over one
    // period's days.
    post(makeLine(
        1, terms.start, principal, 0,
        financingInterest(p, principal, terms.start, terms.start.addDays(periodDays(p)), r)));
    for (int k = 2; k <= n + 1; ++k) {
        const Date date = nextDueDate(p, previous);
        if (k <= n) {
            post(makeLine(k, date, principal, 0,
                          financingInterest(p, principal, previous, date, r)));
        } else {
            post(makeLine(k, date, principal, principal, 0));
            principal = 0;
        }
        previous = date;
    }
    return end;
}

} // namespace lend
