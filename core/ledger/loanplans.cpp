#include "core/ledger/loanplans.h"

#include "core/ledger/interestrules.h"
#include "core/ledger/planerror.h"
#include "core/ledger/ratetype.h"
#include "core/ledger/scheduledates.h"

#include <cmath>

namespace lend {

namespace {

const QString kCountZero = QStringLiteral("分期数为0，不能生成还款约定！");

AgreementLine makeLine(int sortIdx, Date date, double bjLift, double payBJ, double payLX)
{
    AgreementLine line;
    line.sortIdx = sortIdx;
    line.ydDate = DateTime(date);
    line.bjLift = bjLift;
    line.payBJ = payBJ;
    line.payLX = payLX;
    line.payTotal = payLX + payBJ;
    return line;
}

// Appends generated lines and moves the end date past the latest of them.
class LineWriter
{
public:
    LineWriter(Schedule &schedule, Date end) : m_schedule(schedule), m_end(end) {}
    void post(AgreementLine line)
    {
        if (line.ydDate.date() > m_end)
            m_end = line.ydDate.date();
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

bool needsParams(LoanPlan plan)
{
    return plan == LoanPlan::Button1 || plan == LoanPlan::Button7 || plan == LoanPlan::Button5
           || plan == LoanPlan::Button11 || plan == LoanPlan::Button12;
}

// Principal and previous date where the new lines continue: after the last remaining line,
// or from the loan start when none remains.
struct Continuation
{
    double principal;
    Date previous;
    int remaining;
};

Continuation continueAfter(const Schedule &schedule, const PlanTerms &terms)
{
    if (schedule.isEmpty())
        return {terms.amount, terms.start, 0};
    return {schedule.last().principalAfter(), schedule.last().ydDate.date(), schedule.count()};
}

Date lumpSum(const PlanTerms &terms, Schedule &schedule)
{
    const double p = terms.amount;
    const double interest = GetLX(terms.rateType, p, terms.start, terms.end, terms.rate, tierOf(terms));
    schedule.append(makeLine(1, terms.end, p, p, interest));
    return terms.end;
}

Date interestFirst(const PlanTerms &terms, Schedule &schedule)
{
    const double p = terms.amount;
    const double interest = GetLX(terms.rateType, p, terms.start, terms.end, terms.rate, tierOf(terms));
    schedule.append(makeLine(1, terms.start, p, 0, interest));
    schedule.append(makeLine(2, terms.end, p, p, 0));
    return terms.end;
}

Date equalPrincipal(const PlanTerms &terms, Schedule &schedule, const ScheduleParams &params)
{
    const int n = params.count;
    if (n == 0)
        throw PlanError(kCountZero);
    const int p = params.period;
    const double r = ratePerPeriod(terms.rateType, terms.rate, p);
    auto [principal, previous, remaining] = continueAfter(schedule, terms);
    const double part = principal / n;
    LineWriter writer(schedule, terms.end);
    for (int k = 1; k <= n; ++k) {
        const double owed = principal - (k - 1) * part;
        const Date date = k == 1 ? params.firstDate() : GetNextDate(p, previous);
        const double interest = GetLX(p, owed, previous, date, r, tierOf(terms));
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
    const int p = params.period;
    const double r = ratePerPeriod(terms.rateType, terms.rate, p);
    const double principal = terms.amount;
    const double part = principal / n;
    LineWriter writer(schedule, terms.end);
    const double advance = GetLX(p, principal, terms.start, terms.start.addDays(PeriodDays(p)), r,
                                 tierOf(terms));
    writer.post(makeLine(1, terms.start, principal, 0, advance));
    Date previous = terms.start;
    for (int k = 2; k <= n + 1; ++k) {
        const double owed = principal - (k - 2) * part;
        const Date date = GetNextDate(p, previous);
        const double interest = k <= n ? GetLX(p, owed, previous, date, r, tierOf(terms)) : 0;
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
    const double payment = principal * i * growth / (growth - 1);
    if (!std::isfinite(payment))
        throw PlanError(n == 0 ? kCountZero
                               : QStringLiteral("利率为0，无法计算等额本息的每期还款额！"));
    LineWriter writer(schedule, terms.end);
    Date previous = terms.start;
    for (int k = 1; k <= n; ++k) {
        const Date date = k == 1 ? params.firstDate() : GetNextDate(RateMonth, previous);
        const double interest = GetLX(RateMonth, principal, previous, date, i * 100);
        AgreementLine line = makeLine(k, date, principal, 0, interest);
        if (k < n) {
            line.payBJ = payment - interest;
            line.payTotal = payment;
        } else {
            line.payBJ = principal;
            line.payTotal = interest + principal;
        }
        principal -= line.payBJ;
        writer.post(std::move(line));
        previous = date;
    }
    return writer.end();
}

Date periodicInterest(const PlanTerms &terms, Schedule &schedule, const ScheduleParams &params)
{
    const int n = params.count;
    const int p = params.period;
    const double r = ratePerPeriod(terms.rateType, terms.rate, p);
    auto [principal, previous, remaining] = continueAfter(schedule, terms);
    LineWriter writer(schedule, terms.end);
    for (int k = 1; k <= n; ++k) {
        const Date date = k == 1 ? params.firstDate() : GetNextDate(p, previous);
        const double interest = GetLX(p, principal, previous, date, r, tierOf(terms));
        writer.post(makeLine(remaining + k, date, principal, k == n ? principal : 0, interest));
        previous = date;
    }
    return writer.end();
}

Date periodicInterestAdvance(const PlanTerms &terms, Schedule &schedule, const ScheduleParams &params)
{
    const int n = params.count;
    const int p = params.period;
    const double r = ratePerPeriod(terms.rateType, terms.rate, p);
    const double principal = terms.amount;
    LineWriter writer(schedule, terms.end);
    const double advance = GetLX(p, principal, terms.start, terms.start.addDays(PeriodDays(p)), r,
                                 tierOf(terms));
    writer.post(makeLine(1, terms.start, principal, 0, advance));
    Date previous = terms.start;
    for (int k = 2; k <= n + 1; ++k) {
        const Date date = GetNextDate(p, previous);
        if (k <= n)
            writer.post(makeLine(k, date, principal, 0, GetLX(p, principal, previous, date, r, tierOf(terms))));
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
    case LoanPlan::Button6: return QStringLiteral("一次归还本息");
    case LoanPlan::Button13: return QStringLiteral("一次性先付息");
    case LoanPlan::Button1: return QStringLiteral("等额本金-后付");
    case LoanPlan::Button7: return QStringLiteral("等额本金-先付");
    case LoanPlan::Button5: return QStringLiteral("等额本息");
    case LoanPlan::Button11: return QStringLiteral("分期付息-后息");
    case LoanPlan::Button12: return QStringLiteral("分期付息-先息");
    }
    return {};
}

std::optional<QString> loanPlanRefusal(LoanPlan plan, const PlanTerms &terms, const Schedule &schedule)
{
    switch (plan) {
    case LoanPlan::Button6:
    case LoanPlan::Button13: {
        const int days = terms.end - terms.start;
        if (days < 29 && (terms.rateType == RateMonth || terms.rateType == RateQuarter))
            return QStringLiteral("借贷周期小于1月，请使用日利率！");
        if (days < 90 && terms.rateType == RateQuarter)
            return QStringLiteral("借贷周期小于1季度，请使用日/月利率！");
        if (days < 360 && terms.rateType == RateYear)
            return QStringLiteral("借贷周期小于1年，请使用日/月/季利率！");
        return std::nullopt;
    }
    case LoanPlan::Button7:
        if (schedule.hasRepaidLine())
            return QStringLiteral("已经存在归还记录，不能自动生成先付息记录！");
        return std::nullopt;
    case LoanPlan::Button12:
        if (schedule.hasRepaidLine())
            return QStringLiteral("已经存在归还记录，不能自动生成先付息记录！\r"
                                  "可按后付息方式生成约定后，修改最后1条约定的利息金额！");
        return std::nullopt;
    case LoanPlan::Button5:
        if (terms.tiered)
            return QStringLiteral("等额本息不支持分档计息！");
        return std::nullopt;
    case LoanPlan::Button1:
    case LoanPlan::Button11: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ScheduleParams> loanPlanParams(LoanPlan plan, const PlanTerms &terms, const Schedule &schedule)
{
    if (!needsParams(plan))
        return std::nullopt;
    ScheduleParams params;
    params.wording = Wording::Loan;
    if (plan == LoanPlan::Button5) {
        params.style = StyleAnnuity;
        params.period = RateMonth;
        params.count = 12;
        params.baseDate = terms.start.addDays(30);
        params.periodLocked = true;
        return params;
    }
    params.style = plan == LoanPlan::Button1 ? StyleEqualPrincipal : StylePeriodicInterest;
    params.period = isKnownRateType(terms.rateType) ? terms.rateType : RateDay;
    const bool continues = plan == LoanPlan::Button1 || plan == LoanPlan::Button11;
    const int lastRepaid = schedule.lastRepaidIndex();
    params.baseDate = continues && lastRepaid >= 0 ? schedule.at(lastRepaid).ydDate.date() : terms.start;
    params.count = selectableCount(defaultInstalmentCount(params.baseDate, terms.end, params.period));
    return params;
}

Date applyLoanPlan(LoanPlan plan, const PlanTerms &terms, Schedule &schedule,
                   const std::optional<ScheduleParams> &chosen)
{
    const std::optional<ScheduleParams> params =
        chosen ? chosen : loanPlanParams(plan, terms, schedule);
    schedule.removeOpenTail();
    switch (plan) {
    case LoanPlan::Button6: return lumpSum(terms, schedule);
    case LoanPlan::Button13: return interestFirst(terms, schedule);
    case LoanPlan::Button1: return equalPrincipal(terms, schedule, *params);
    case LoanPlan::Button7: return equalPrincipalAdvance(terms, schedule, *params);
    case LoanPlan::Button5: return annuity(terms, schedule, *params);
    case LoanPlan::Button11: return periodicInterest(terms, schedule, *params);
    case LoanPlan::Button12: return periodicInterestAdvance(terms, schedule, *params);
    }
    return terms.end;
}

} // namespace lend
