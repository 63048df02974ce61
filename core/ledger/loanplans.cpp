/*
 * Generates the seven repayment plans of the loan editor into a Schedule. applyLoanPlan removes
 * the open tail and dispatches to one generator per plan. Each generator computes every line's
 * interest through loanInterest and appends lines built by makeLine. Most generators append
 * through a LineWriter, which pushes the end date out to the latest line. The continuing plans use
 * continueAfter to pick up the principal, date and numbering after the kept lines. The advance
 * plans and the annuity always start from the full amount at the loan start.
 */
#include "core/ledger/loanplans.h"

#include "core/ledger/interestrules.h"
#include "core/ledger/planerror.h"
#include "core/ledger/ratetype.h"
#include "core/ledger/scheduledates.h"

#include <cmath>

namespace lend {

namespace {

const QString kCountZero = QStringLiteral("分期数为0，不能生成还款约定！");

// amountDue is set to the sum of the two parts; annuity overwrites principalDue and amountDue
// afterwards.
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

// Appends generated lines and moves the end date past the latest of them.
class LineWriter
{
public:
    // Holds a reference to the schedule, so the writer must not outlive it; the end date starts at
    // the loan's end and only ever moves later.
    LineWriter(Schedule &schedule, Date end) : m_schedule(schedule), m_end(end) {}
    void post(AgreementLine line)
    {
        if (line.dueDate.date() > m_end)
            m_end = line.dueDate.date();
        m_schedule.append(std::move(line));
    }
    Date end() const { return m_end; }

private:
    Schedule &m_schedule;
    Date m_end;
};

TierSetting tierOf(const PlanTerms &terms)
{
    return {terms.tiered, terms.amount};
}

// These five plans get a dialog; lump sum and interest-first compute from the terms alone.
bool needsParams(LoanPlan plan)
{
    return plan == LoanPlan::EqualPrincipal || plan == LoanPlan::EqualPrincipalAdvance ||
           plan == LoanPlan::Annuity || plan == LoanPlan::PeriodicInterest ||
           plan == LoanPlan::PeriodicInterestAdvance;
}

// Principal and previous date where the new lines continue: after the last remaining line,
// or from the loan start when none remains.
struct Continuation
{
    double principal;
    Date previous;
    int remaining;
};

// remaining is the number of kept lines, so new instalments continue the numbering: two kept lines
// make the first new line instalment 3.
Continuation continueAfter(const Schedule &schedule, const PlanTerms &terms)
{
    if (schedule.isEmpty())
        return {terms.amount, terms.start, 0};
    return {schedule.last().principalAfter(), schedule.last().dueDate.date(), schedule.count()};
}

// Adds one line at the end date carrying the whole principal and the interest from start to end,
// numbered 1.
Date lumpSum(const PlanTerms &terms, Schedule &schedule)
{
    const double p = terms.amount;
    const double interest =
        loanInterest(terms.rateType, p, terms.start, terms.end, terms.rate, tierOf(terms));
    schedule.append(makeLine(1, terms.end, p, p, interest));
    return terms.end;
}

// Puts the whole term's interest on a line at the start with no principal, then the principal with
// no interest on a line at the end.
Date interestFirst(const PlanTerms &terms, Schedule &schedule)
{
    const double p = terms.amount;
    const double interest =
        loanInterest(terms.rateType, p, terms.start, terms.end, terms.rate, tierOf(terms));
    schedule.append(makeLine(1, terms.start, p, 0, interest));
    schedule.append(makeLine(2, terms.end, p, p, 0));
    return terms.end;
}

Date equalPrincipal(const PlanTerms &terms, Schedule &schedule, const ScheduleParams &params)
{
    const int n = params.count;
    // The count is checked before dividing by it, so the throw comes before any line is added.
    if (n == 0)
        throw PlanError(kCountZero);
    const RateType p = params.period;
    // ratePerPeriod converts the terms' rate to percent per period of p, and loanInterest is
    // called with that period as its rate type.
    const double r = ratePerPeriod(terms.rateType, terms.rate, p);
    auto [principal, previous, remaining] = continueAfter(schedule, terms);
    const double part = principal / n;
    LineWriter writer(schedule, terms.end);
    for (int k = 1; k <= n; ++k) {
        const double owed = principal - (k - 1) * part;
        // Only the first line takes the dialog's first date; each later one steps one period of p
        // from the previous line.
        const Date date = k == 1 ? params.firstDate() : nextDueDate(p, previous);
        const double interest = loanInterest(p, owed, previous, date, r, tierOf(terms));
        writer.post(makeLine(remaining + k, date, owed, part, interest));
        previous = date;
    }
    return writer.end();
}

Date equalPrincipalAdvance(const PlanTerms &terms, Schedule &schedule, const ScheduleParams &params)
{
    const int n = params.count;
    if (n == 0)
        throw PlanError(kCountZero);
    const RateType p = params.period;
    const double r = ratePerPeriod(terms.rateType, terms.rate, p);
    const double principal = terms.amount;
    const double part = principal / n;
    LineWriter writer(schedule, terms.end);
    // The advance line, dated at the start with no principal, charges interest over periodDays(p)
    // days from the start. This plan relies on loanPlanRefusal having stopped schedules with a
    // repaid line, since it always numbers its lines from 1.
    const double advance = loanInterest(p, principal, terms.start,
                                        terms.start.addDays(periodDays(p)), r, tierOf(terms));
    writer.post(makeLine(1, terms.start, principal, 0, advance));
    Date previous = terms.start;
    for (int k = 2; k <= n + 1; ++k) {
        const double owed = principal - (k - 2) * part;
        const Date date = nextDueDate(p, previous);
        const double interest =
            k <= n ? loanInterest(p, owed, previous, date, r, tierOf(terms)) : 0;
        writer.post(makeLine(k, date, owed, part, interest));
        previous = date;
    }
    return writer.end();
}

Date annuity(const PlanTerms &terms, Schedule &schedule, const ScheduleParams &params)
{
    const int n = params.count;
    double principal = terms.amount;
    const double i = toMonthlyRate(terms.rateType, terms.rate) / 100;
    const double growth = std::pow(1 + i, n);
    // For 12,000 at 1 % a month over 12 months, growth is about 1.126825 and the payment is about
    // 1,066.19.
    const double payment = principal * i * growth / (growth - 1);
    // A count of 0 makes growth 1 and divides by zero; a rate of 0 with a positive count gives 0 /
    // 0. Either non-finite payment throws before any line is written.
    if (!std::isfinite(payment))
        throw PlanError(n == 0 ? kCountZero
                               : QStringLiteral("利率为0，无法计算等额本息的每期还款额！"));
    LineWriter writer(schedule, terms.end);
    Date previous = terms.start;
    for (int k = 1; k <= n; ++k) {
        const Date date = k == 1 ? params.firstDate() : nextDueDate(RateType::Month, previous);
        // The monthly rate goes back in as a percent over the actual dates, with no tier setting
        // because tiered terms are refused for this plan.
        const double interest = loanInterest(RateType::Month, principal, previous, date, i * 100);
        AgreementLine line = makeLine(k, date, principal, 0, interest);
        // Every line but the last pays the fixed payment less its interest. The last line takes
        // whatever principal remains, so any drift lands there and the principal ends at 0.
        if (k < n) {
            line.principalDue = payment - interest;
            line.amountDue = payment;
        } else {
            line.principalDue = principal;
            line.amountDue = interest + principal;
        }
        principal -= line.principalDue;
        writer.post(std::move(line));
        previous = date;
    }
    return writer.end();
}

Date periodicInterest(const PlanTerms &terms, Schedule &schedule, const ScheduleParams &params)
{
    const int n = params.count;
    const RateType p = params.period;
    const double r = ratePerPeriod(terms.rateType, terms.rate, p);
    auto [principal, previous, remaining] = continueAfter(schedule, terms);
    LineWriter writer(schedule, terms.end);
    for (int k = 1; k <= n; ++k) {
        const Date date = k == 1 ? params.firstDate() : nextDueDate(p, previous);
        const double interest = loanInterest(p, principal, previous, date, r, tierOf(terms));
        // The principal stays the same on every line, and only line n repays it. With a count of 0
        // the loop adds nothing and no error is raised.
        writer.post(makeLine(remaining + k, date, principal, k == n ? principal : 0, interest));
        previous = date;
    }
    return writer.end();
}

Date periodicInterestAdvance(const PlanTerms &terms, Schedule &schedule,
                             const ScheduleParams &params)
{
    const int n = params.count;
    const RateType p = params.period;
    const double r = ratePerPeriod(terms.rateType, terms.rate, p);
    const double principal = terms.amount;
    LineWriter writer(schedule, terms.end);
    const double advance = loanInterest(p, principal, terms.start,
                                        terms.start.addDays(periodDays(p)), r, tierOf(terms));
    writer.post(makeLine(1, terms.start, principal, 0, advance));
    Date previous = terms.start;
    for (int k = 2; k <= n + 1; ++k) {
        const Date date = nextDueDate(p, previous);
        // Works like the equal-principal advance plan, except that lines up to n charge interest
        // on the full amount and line n + 1 repays the whole principal alone.
        if (k <= n)
            writer.post(makeLine(k, date, principal, 0,
                                 loanInterest(p, principal, previous, date, r, tierOf(terms))));
        else
            writer.post(makeLine(k, date, principal, principal, 0));
        previous = date;
    }
    return writer.end();
}

} // namespace

QString loanPlanCaption(LoanPlan plan)
{
    switch (plan) {
    case LoanPlan::LumpSum:
        return QStringLiteral("一次归还本息");
    case LoanPlan::InterestFirst:
        return QStringLiteral("一次性先付息");
    case LoanPlan::EqualPrincipal:
        return QStringLiteral("等额本金-后付");
    case LoanPlan::EqualPrincipalAdvance:
        return QStringLiteral("等额本金-先付");
    case LoanPlan::Annuity:
        return QStringLiteral("等额本息");
    case LoanPlan::PeriodicInterest:
        return QStringLiteral("分期付息-后息");
    case LoanPlan::PeriodicInterestAdvance:
        return QStringLiteral("分期付息-先息");
    }
    // Reached only for values outside the enumerators.
    return {};
}

std::optional<QString> loanPlanRefusal(LoanPlan plan, const PlanTerms &terms,
                                       const Schedule &schedule)
{
    switch (plan) {
    case LoanPlan::LumpSum:
    case LoanPlan::InterestFirst: {
        const int days = terms.end - terms.start;
        // A month or quarter rate needs 29 days, a quarter rate 90 and a year rate 360; a day rate
        // is never refused. For example, 60 days at a quarter rate passes the first check and is
        // refused by the second.
        if (days < 29 && (terms.rateType == RateType::Month || terms.rateType == RateType::Quarter))
            return QStringLiteral("借贷周期小于1月，请使用日利率！");
        if (days < 90 && terms.rateType == RateType::Quarter)
            return QStringLiteral("借贷周期小于1季度，请使用日/月利率！");
        if (days < 360 && terms.rateType == RateType::Year)
            return QStringLiteral("借贷周期小于1年，请使用日/月/季利率！");
        return std::nullopt;
    }
    case LoanPlan::EqualPrincipalAdvance:
        if (schedule.hasRepaidLine())
            return QStringLiteral("已经存在归还记录，不能自动生成先付息记录！");
        return std::nullopt;
    case LoanPlan::PeriodicInterestAdvance:
        if (schedule.hasRepaidLine())
            return QStringLiteral("已经存在归还记录，不能自动生成先付息记录！\r"
                                  "可按后付息方式生成约定后，修改最后1条约定的利息金额！");
        return std::nullopt;
    case LoanPlan::Annuity:
        // Refused because annuity computes its interest without a tier setting.
        if (terms.tiered)
            return QStringLiteral("等额本息不支持分档计息！");
        return std::nullopt;
    case LoanPlan::EqualPrincipal:
    case LoanPlan::PeriodicInterest:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ScheduleParams> loanPlanParams(LoanPlan plan, const PlanTerms &terms,
                                             const Schedule &schedule)
{
    if (!needsParams(plan))
        return std::nullopt;
    ScheduleParams params;
    params.wording = Wording::Loan;
    // The annuity dialog is fixed at 12 monthly instalments, the first proposed 30 days after the
    // start, with the period locked.
    if (plan == LoanPlan::Annuity) {
        params.style = StyleAnnuity;
        params.period = RateType::Month;
        params.count = 12;
        params.baseDate = terms.start.addDays(30);
        params.periodLocked = true;
        return params;
    }
    params.style = plan == LoanPlan::EqualPrincipal ? StyleEqualPrincipal : StylePeriodicInterest;
    // An unrecognised rate type falls back to a day period.
    params.period = isKnownRateType(terms.rateType) ? terms.rateType : RateType::Day;
    const bool continues = plan == LoanPlan::EqualPrincipal || plan == LoanPlan::PeriodicInterest;
    const int lastRepaid = schedule.lastRepaidIndex();
    // Only the two continuing plans start from the last repaid line's date. The advance plans, and
    // every plan when no line is repaid (index -1), start from the loan start.
    params.baseDate =
        continues && lastRepaid >= 0 ? schedule.at(lastRepaid).dueDate.date() : terms.start;
    params.count =
        selectableCount(defaultInstalmentCount(params.baseDate, terms.end, params.period));
    return params;
}

Date applyLoanPlan(LoanPlan plan, const PlanTerms &terms, Schedule &schedule,
                   const std::optional<ScheduleParams> &chosen)
{
    // loanPlanParams always returns a value for the five plans needsParams accepts, so the
    // dereferences below are set even when nothing was chosen. It reads the schedule before the
    // tail is removed.
    const std::optional<ScheduleParams> params =
        chosen ? chosen : loanPlanParams(plan, terms, schedule);
    // The tail is removed before any line is generated, so continuing plans see only the kept
    // lines, and a PlanError leaves the tail already removed.
    schedule.removeOpenTail();
    switch (plan) {
    case LoanPlan::LumpSum:
        return lumpSum(terms, schedule);
    case LoanPlan::InterestFirst:
        return interestFirst(terms, schedule);
    case LoanPlan::EqualPrincipal:
        return equalPrincipal(terms, schedule, *params);
    case LoanPlan::EqualPrincipalAdvance:
        return equalPrincipalAdvance(terms, schedule, *params);
    case LoanPlan::Annuity:
        return annuity(terms, schedule, *params);
    case LoanPlan::PeriodicInterest:
        return periodicInterest(terms, schedule, *params);
    case LoanPlan::PeriodicInterestAdvance:
        return periodicInterestAdvance(terms, schedule, *params);
    }
    // Reached only for values outside the enumerators; the end date is returned unchanged.
    return terms.end;
}

} // namespace lend
