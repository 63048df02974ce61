/*
 * Builds each demo loan and financing record: it draws the amount, the rate type and rate, and a
 * plan whose schedule comes from the ledger. It then plays out the repayment history up to today
 * using the ledger's own confirmation, early-settlement and overdue-interest functions. For a
 * loan, loan() fills the header, then calls generateLoanSchedule, then liveLoanHistory, which
 * picks a Course and drives repayUntil, chargeLateInterest and repayEarly. The finish state and
 * totals are read off the schedule last. financing() follows the same path with a simpler history.
 * Every choice is a draw from the shared DemoRandom, so the order of the calls and draws fixes the
 * output for a given seed; moving or adding a draw changes every later record.
 */
#include "core/store/demoledger.h"

#include "core/ledger/earlyrepayment.h"
#include "core/ledger/financingplans.h"
#include "core/ledger/ratetype.h"
#include "core/ledger/repayment.h"
#include "core/ledger/scheduletotals.h"
#include "core/store/overdueinterestrun.h"

#include <algorithm>
#include <cmath>

namespace lend {

namespace {

// generateLoanSchedule indexes this array with a seven-weight draw, so the entries and the weights
// must stay equal in count and in order.
constexpr LoanPlan kLoanPlans[] = {LoanPlan::LumpSum,
                                   LoanPlan::InterestFirst,
                                   LoanPlan::EqualPrincipal,
                                   LoanPlan::EqualPrincipalAdvance,
                                   LoanPlan::Annuity,
                                   LoanPlan::PeriodicInterest,
                                   LoanPlan::PeriodicInterestAdvance};
// Indexed by the three-weight draw in generateFinancingSchedule; the order here is the order of
// those weights.
constexpr FinancingPlan kFinancingPlans[] = {FinancingPlan::PeriodicInterest,
                                             FinancingPlan::PeriodicInterestAdvance,
                                             FinancingPlan::LumpSum};

// What happens to a loan after it is made.
enum class Course {
    // liveLoanHistory casts a weighted index straight to this enum, so the enumerators follow its
    // weights {72, 10, 5, 4, 6, 3}; moving or adding one shifts every share.
    OnTime,       // every instalment repaid as it falls due (a few of them late)
    Overdue,      // the latest instalments left unpaid
    PartlyRepaid, // the next instalment paid in part
    GivenUp,      // payments stopped months ago and the loan was written off
    EarlyPayOff,  // settled early in full
    EarlyPartly,  // part of the principal paid early, the rest scheduled anew
};

// Scales by a power of ten, rounds half away from zero and scales back: rounded(1.23456, 2) is
// round(123.456) / 100 = 1.23, still held as a binary double.
double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Rates as lenders quote them for each rate type, in percent per period.
double loanRate(DemoRandom &random, RateType rateType)
{
    // Each rate type has its own range and its own number of decimals; FifteenDays and any value
    // not listed fall to the default branch.
    switch (rateType) {
    case RateType::Day:
        return rounded(random.real(0.03, 0.1), 3);
    case RateType::Month:
        return rounded(random.real(0.8, 3.0), 2);
    case RateType::Quarter:
        return rounded(random.real(2.4, 7.5), 2);
    case RateType::Year:
        return rounded(random.real(9.6, 24.0), 1);
    case RateType::TenDays:
        return rounded(random.real(0.3, 0.9), 2);
    case RateType::FifteenDays:
    default:
        return rounded(random.real(0.4, 1.4), 2);
    }
}

double financingRate(DemoRandom &random, RateType rateType)
{
    // Year, TenDays and FifteenDays all share the 6 to 18 range here, unlike loanRate.
    switch (rateType) {
    case RateType::Day:
        return rounded(random.real(0.02, 0.05), 3);
    case RateType::Month:
        return rounded(random.real(0.6, 1.5), 2);
    case RateType::Quarter:
        return rounded(random.real(1.8, 4.5), 2);
    case RateType::Year:
    case RateType::TenDays:
    case RateType::FifteenDays:
    default:
        return rounded(random.real(6.0, 18.0), 1);
    }
}

double loanAmount(DemoRandom &random)
{
    // Three bands with weights 35, 45 and 20. The top band is drawn on a log scale between 300,000
    // and 3,000,000, so the lower part of that band is drawn more often than the upper part. Each
    // band then goes through roundTo with its own step.
    switch (random.weighted({35, 45, 20})) {
    case 0:
        return DemoRandom::roundTo(random.real(5000, 50000), 1000);
    case 1:
        return DemoRandom::roundTo(random.real(50000, 300000), 10000);
    default:
        return DemoRandom::roundTo(std::exp(random.real(std::log(300000.0), std::log(3000000.0))),
                                   10000);
    }
}

// The period chosen in the plan dialog: mostly monthly, otherwise the rate's own period.
RateType loanPlanPeriod(DemoRandom &random, RateType rateType)
{
    // Each vector is indexed by a weighted draw whose weight list must match the vector's length;
    // Day and Month rates mostly get a monthly period (weight 80 of 100).
    switch (rateType) {
    case RateType::Quarter:
        return random.chance(0.5) ? RateType::Quarter : RateType::Month;
    case RateType::Year:
        return std::vector<RateType>{RateType::Month, RateType::Quarter,
                                     RateType::Year}[size_t(random.weighted({50, 30, 20}))];
    case RateType::TenDays:
        return random.chance(0.6) ? RateType::TenDays : RateType::Month;
    case RateType::FifteenDays:
        return random.chance(0.6) ? RateType::FifteenDays : RateType::Month;
    case RateType::Day:
    case RateType::Month:
    default:
        return std::vector<RateType>{RateType::Month, RateType::Quarter, RateType::FifteenDays,
                                     RateType::TenDays,
                                     RateType::Day}[size_t(random.weighted({80, 8, 6, 4, 2}))];
    }
}

int instalmentCount(DemoRandom &random, RateType period)
{
    // The monthly list repeats values to weight the pick: 12 appears three times and 6 and 24
    // twice, out of twelve entries.
    switch (period) {
    case RateType::Day:
        return random.between(7, 30);
    case RateType::Month:
        return random.pick(std::vector<int>{3, 6, 6, 9, 10, 12, 12, 12, 18, 24, 24, 36});
    case RateType::Quarter:
        return random.between(2, 12);
    case RateType::Year:
        return random.between(1, 5);
    case RateType::TenDays:
        return random.between(6, 36);
    case RateType::FifteenDays:
    default:
        return random.between(4, 24);
    }
}

// Terms of the one-payment plans, long enough for the rate type that the plan accepts them.
int lumpSumDays(DemoRandom &random, RateType rateType)
{
    // Only starting terms: generateLoanSchedule adds 30 days at a time until the plan accepts the
    // term.
    switch (rateType) {
    case RateType::Month:
        return random.pick(std::vector<int>{30, 60, 90, 120, 180, 270, 365});
    case RateType::Quarter:
        return random.pick(std::vector<int>{91, 182, 273, 365});
    case RateType::Year:
        return random.pick(std::vector<int>{365, 730});
    case RateType::Day:
    case RateType::TenDays:
    case RateType::FifteenDays:
    default:
        return random.pick(std::vector<int>{15, 30, 45, 60, 90, 180});
    }
}

QString planRemark(const QString &caption)
{
    // Strips carriage returns from the caption before adding the prefix; other line breaks are
    // kept.
    QString plain = caption;
    plain.remove(u'\r');
    return QStringLiteral("还款方式：") + plain;
}

const std::vector<QString> &purposes()
{
    static const std::vector<QString> list{QStringLiteral("资金周转"), QStringLiteral("购置设备"),
                                           QStringLiteral("进货"),     QStringLiteral("装修"),
                                           QStringLiteral("购车"),     QStringLiteral("经营周转"),
                                           QStringLiteral("工程垫资"), QStringLiteral("扩大生产"),
                                           QStringLiteral("子女教育"), QStringLiteral("医疗")};
    return list;
}

const std::vector<QString> &industries()
{
    static const std::vector<QString> list{
        QStringLiteral("批发零售"), QStringLiteral("制造业"),   QStringLiteral("建筑业"),
        QStringLiteral("餐饮住宿"), QStringLiteral("交通运输"), QStringLiteral("农林牧渔"),
        QStringLiteral("居民服务"), QStringLiteral("房地产"),   QStringLiteral("信息技术")};
    return list;
}

// 信用形态 and the pledged assets that go with it.
void chooseSecurity(DemoRandom &random, LoanHeader &h)
{
    // Weights 30, 25, 35 and 10. Only 抵押 and 质押 fill in collateral; 信用 and 保证 leave it as it was.
    switch (random.weighted({30, 25, 35, 10})) {
    case 0:
        h.creditForm = QStringLiteral("信用");
        break;
    case 1:
        h.creditForm = QStringLiteral("保证");
        break;
    case 2:
        h.creditForm = QStringLiteral("抵押");
        h.collateral =
            random.pick(std::vector<QString>{QStringLiteral("住房一套"), QStringLiteral("商铺一间"),
                                             QStringLiteral("厂房"), QStringLiteral("土地使用权")});
        break;
    default:
        h.creditForm = QStringLiteral("质押");
        h.collateral = random.pick(std::vector<QString>{
            QStringLiteral("小型汽车一辆"), QStringLiteral("定期存单"), QStringLiteral("股权")});
        break;
    }
}

int linesBefore(const Schedule &schedule, Date day)
{
    // Counts every line due strictly before `day`, so a line due on `day` itself is not counted.
    int count = 0;
    for (const AgreementLine &line : schedule.lines())
        if (line.dueDate.date() < day)
            ++count;
    return count;
}

} // namespace

// m_lastRun is seven days before today at 8 × 3600 + 55 × 60 seconds, i.e. 08:55.
// chargeLateInterest counts days up to this date.
DemoLedger::DemoLedger(DemoRandom &random, Date today)
    : m_random(random), m_today(today), m_lastRun(today.addDays(-7), 8 * 3600 + 55 * 60)
{
}

DateTime DemoLedger::officeTime(Date day)
{
    // A second of the day between 08:30 and 17:30. Each call takes one draw from the random
    // source.
    return DateTime(day, m_random.between(8 * 3600 + 30 * 60, 17 * 3600 + 30 * 60));
}

LoanRecord DemoLedger::loan(const QString &billId, Date start, qint64 customerId,
                            const QString &customerKind, const QString &clerk)
{
    LoanRecord record;
    LoanHeader &h = record.header;
    h.billId = billId;
    h.clientId = customerId;
    h.enteredAt = officeTime(start);
    h.startDate = DateTime(start);
    h.amount = loanAmount(m_random);
    // The weights 15, 45, 10, 15, 7 and 8 line up with the six rate types in the vector.
    h.rateType =
        std::vector<RateType>{RateType::Day,  RateType::Month,   RateType::Quarter,
                              RateType::Year, RateType::TenDays, RateType::FifteenDays}[size_t(
            m_random.weighted({15, 45, 10, 15, 7, 8}))];
    h.rate = loanRate(m_random, h.rateType);
    h.purpose = m_random.pick(purposes());
    h.industry = m_random.pick(industries());
    h.clientType = customerKind;
    h.clerk = clerk;
    chooseSecurity(m_random, h);
    // The schedule must exist before the history is played on it. The finish state and totals
    // below come after the history so that they include its repayments.
    h.endDate = DateTime(generateLoanSchedule(record));
    liveLoanHistory(record);
    // Finished only when every line is settled; otherwise the header keeps its default state.
    if (everyLineSettled(record.schedule))
        h.finishState = FinishState::Finished;
    const LoanTotals totals = loanTotals(record.schedule);
    h.totalDue = totals.due;
    h.totalRepaid = totals.repaid;
    return record;
}

Date DemoLedger::generateLoanSchedule(LoanRecord &record)
{
    LoanHeader &h = record.header;
    // The && short-circuits, so an Annuity loan takes no tiered-interest draw and uses one draw
    // fewer than the other plans.
    const LoanPlan plan = kLoanPlans[m_random.weighted({10, 7, 21, 10, 21, 21, 10})];
    h.tieredInterest = plan != LoanPlan::Annuity && m_random.chance(0.1);
    h.remark = planRemark(loanPlanCaption(plan));
    const Date start = h.startDate.date();
    PlanTerms terms = h.terms();

    // One-payment plans: the term is pushed out 30 days at a time while loanPlanRefusal still
    // objects, so the loop ends only once the plan accepts the end date.
    if (plan == LoanPlan::LumpSum || plan == LoanPlan::InterestFirst) {
        terms.end = start.addDays(lumpSumDays(m_random, h.rateType));
        while (loanPlanRefusal(plan, terms, record.schedule))
            terms.end = terms.end.addDays(30);
        return applyLoanPlan(plan, terms, record.schedule);
    }

    std::optional<ScheduleParams> params;
    // The end date allows count + 1 spans of 30 days, e.g. 12 instalments give 390 days. The drawn
    // count then replaces the one loanPlanParams derived.
    if (plan == LoanPlan::Annuity) {
        const int count = m_random.pick(std::vector<int>{6, 12, 12, 12, 18, 24, 36});
        terms.end = start.addDays(30 * (count + 1));
        params = loanPlanParams(plan, terms, record.schedule);
        params->count = count;
    } else {
        // The end date is count × periodDays(period) after the start. Period and count are written
        // into the params after loanPlanParams, so they override what it derived.
        const RateType period = loanPlanPeriod(m_random, h.rateType);
        const int count = instalmentCount(m_random, period);
        terms.end = start.addDays(count * periodDays(period));
        params = loanPlanParams(plan, terms, record.schedule);
        params->period = period;
        params->count = count;
    }
    return applyLoanPlan(plan, terms, record.schedule, params);
}

void DemoLedger::liveLoanHistory(LoanRecord &record)
{
    Schedule &schedule = record.schedule;
    // Taken from the fresh schedule before any repayment, so `due` is the number of lines that
    // fell due before today.
    const int due = linesBefore(schedule, m_today);
    switch (static_cast<Course>(m_random.weighted({72, 10, 5, 4, 6, 3}))) {
    case Course::OnTime:
        repayUntil(record, m_today, 0.06);
        return;
    case Course::Overdue:
        if (due > 0) {
            const int paid = due - m_random.between(1, std::min(due, 4));
            repayUntil(record, schedule.at(paid).dueDate.date(), 0.15);
            chargeLateInterest(record);
            return;
        }
        break;
    case Course::PartlyRepaid: {
        // Repays `paid` whole lines, capped at count − 1 so that at least one line is left. The
        // next open line is then paid 20–80 % of its due total, stepped to 100 and kept within
        // 0.01 and 90 %. Example: a due total of 5,000 with a draw of 0.5 gives 2,500.
        const int paid = std::min(m_random.between(0, due), schedule.count() - 1);
        if (paid > 0)
            repayUntil(record, schedule.at(paid - 1).dueDate.date().addDays(1), 0.1);
        const int target = repaymentTargetIndex(schedule);
        if (target >= 0) {
            AgreementLine &line = schedule.at(target);
            const double dueTotal = repaymentDueTotal(line);
            const double amount = std::clamp(
                DemoRandom::roundTo(dueTotal * m_random.real(0.2, 0.8), 100), 0.01, dueTotal * 0.9);
            confirmPartRepayment(line, amount);
            chargeLateInterest(record);
            return;
        }
        break;
    }
    case Course::GivenUp: {
        // Payments stop 90 to 720 days before today. The loan is written off only if its first
        // unpaid line is already past due; otherwise the fallback below applies.
        repayUntil(record, m_today.addDays(-m_random.between(90, 720)), 0.3);
        const int firstUnpaid = repaymentTargetIndex(schedule);
        if (firstUnpaid >= 0 && schedule.at(firstUnpaid).dueDate.date() < m_today) {
            record.header.givenUp = 1;
            chargeLateInterest(record);
            return;
        }
        break;
    }
    case Course::EarlyPayOff:
        if (repayEarly(record, true))
            return;
        break;
    case Course::EarlyPartly:
        if (repayEarly(record, false))
            return;
        break;
    }
    // A course that does not fit the loan (nothing due yet, no time left to settle early)
    // leaves an ordinary loan repaid on time.
    repayUntil(record, m_today, 0.06);
}

// Walks the lines in order and skips repaid ones. It stops at the first line due on or after
// `until`, or at a partly repaid line, so the repaid lines always form one unbroken run from the
// start. The daily rate is worked out once per loan.
void DemoLedger::repayUntil(LoanRecord &record, Date until, double lateShare)
{
    const std::optional<long double> daily =
        OverdueInterestRun::dailyRate(record.header.rateType, record.header.rate);
    for (int i = 0; i < record.schedule.count(); ++i) {
        AgreementLine &line = record.schedule.at(i);
        if (line.isRepaid())
            continue;
        if (line.dueDate.date() >= until || line.state == RepaymentState::PartlyRepaid)
            break;
        // Paid some days late: the daily run had charged late interest meanwhile, and the
        // confirmation marks it repaid with the instalment.
        const int latest = (m_today - line.dueDate.date()) - 1;
        // `latest` is the number of days from the due date to the day before today. A line due 10
        // days ago gives latest = 9, so the late days are drawn from 1 to 9, never more than 40.
        if (latest >= 1 && m_random.chance(lateShare))
            line.lateInterest = OverdueInterestRun::overdueInterest(
                line.amountDue, m_random.between(1, std::min(latest, 40)), *daily);
        confirmFullRepayment(line);
    }
}

// Charges only NotRepaid lines, so a partly repaid line gets none. Interest runs from the due date
// to the last run, e.g. a line due 30 days before the run gets 30 days. The amount replaces any
// late interest already on the line instead of adding to it.
void DemoLedger::chargeLateInterest(LoanRecord &record)
{
    const std::optional<long double> daily =
        OverdueInterestRun::dailyRate(record.header.rateType, record.header.rate);
    for (int i = 0; i < record.schedule.count(); ++i) {
        AgreementLine &line = record.schedule.at(i);
        if (line.state == RepaymentState::NotRepaid && line.dueDate.date() < m_lastRun.date())
            line.lateInterest = OverdueInterestRun::overdueInterest(
                line.amountDue, m_lastRun.serialDays() - line.dueDate.serialDays(), *daily);
    }
}

// The settlement day is drawn from 20 days after the start to the day before today or before the
// last due date, whichever is earlier. Lines due before that day are repaid first, then the
// settlement is begun at an office time on that day.
bool DemoLedger::repayEarly(LoanRecord &record, bool payOff)
{
    LoanHeader &h = record.header;
    Schedule &schedule = record.schedule;
    const Date earliest = h.startDate.date().addDays(20);
    const Date latest = std::min(m_today.addDays(-1), schedule.last().dueDate.date().addDays(-1));
    if (latest <= earliest)
        return false;
    const Date day = earliest.addDays(m_random.between(0, latest - earliest));
    repayUntil(record, day, 0.05);
    const EarlySettlement settlement =
        beginEarlyRepayment(LedgerKind::Loan, h.terms(), schedule, officeTime(day));
    double amount = settlement.maximumAmount();
    // A part payment is the minimum plus 30–70 % of the gap up to the maximum, stepped to 100.
    // Example: minimum 10,000, maximum 60,000, draw 0.5 gives 35,000.
    if (!payOff)
        amount = settlement.minimumAmount() +
                 DemoRandom::roundTo(
                     (amount - settlement.minimumAmount()) * m_random.real(0.3, 0.7), 100);
    // When settleEarly reports true, the schedule is done. Otherwise the remaining principal is
    // rescheduled below and the later lines that are due are repaid up to today.
    if (lend::settleEarly(schedule, settlement, amount))
        return true;
    // The rest of the principal scheduled anew after the payment, monthly.
    const LoanPlan plan =
        m_random.chance(0.5) ? LoanPlan::EqualPrincipal : LoanPlan::PeriodicInterest;
    const PlanTerms terms = h.terms();
    std::optional<ScheduleParams> params = loanPlanParams(plan, terms, schedule);
    params->period = RateType::Month;
    // Months left, rounded and kept within 1 to 24: 200 days from the settlement day to the end
    // gives lround(6.67) = 7 monthly lines.
    params->count = std::clamp(static_cast<int>(std::lround((terms.end - day) / 30.0)), 1, 24);
    h.endDate = DateTime(applyLoanPlan(plan, terms, schedule, params));
    repayUntil(record, m_today, 0.05);
    return true;
}

// Unlike loans, enteredAt is midnight of the start day, so no office-time draw is taken here. The
// amount is drawn on a log scale between 100,000 and 5,000,000.
FinancingRecord DemoLedger::financing(const QString &billId, Date start, qint64 providerId,
                                      const QString &clerk)
{
    FinancingRecord record;
    FinancingHeader &h = record.header;
    h.billId = billId;
    h.clientId = providerId;
    h.enteredAt = DateTime(start);
    h.startDate = DateTime(start);
    h.amount = DemoRandom::roundTo(std::exp(m_random.real(std::log(100000.0), std::log(5000000.0))),
                                   10000);
    // The weighted index is passed as a rate-type code, so the four weights follow the order of
    // those codes.
    h.rateType = rateTypeFromCode(m_random.weighted({5, 60, 5, 30}));
    h.rate = financingRate(m_random, h.rateType);
    h.clerk = clerk;
    h.endDate = DateTime(generateFinancingSchedule(record));

    Schedule &schedule = record.schedule;
    const Date latest = std::min(m_today.addDays(-1), schedule.last().dueDate.date().addDays(-1));
    const Date earliest = start.addDays(30);
    // The 6 % chance is drawn every time, even when the window is empty, which keeps the draw
    // count the same. An early settlement first confirms the lines due before its day, then pays
    // the maximum.
    if (m_random.chance(0.06) && earliest < latest) {
        const Date day = earliest.addDays(m_random.between(0, latest - earliest));
        for (int i = 0; i < schedule.count() && schedule.at(i).dueDate.date() < day; ++i)
            confirmPayment(schedule.at(i));
        const EarlySettlement settlement =
            beginEarlyRepayment(LedgerKind::Financing, h.terms(), schedule, officeTime(day));
        lend::settleEarly(schedule, settlement, settlement.maximumAmount());
    } else {
        // Without early settlement, the lines are confirmed in order until the first one due on or
        // after today.
        for (int i = 0; i < schedule.count() && schedule.at(i).dueDate.date() < m_today; ++i)
            confirmPayment(schedule.at(i));
    }
    if (everyLineSettled(schedule))
        h.finishState = FinishState::Finished;
    // Only repaid principal is stored; unlike a loan, no due total is set.
    h.totalRepaid = financingTotals(schedule, h.amount).repaidPrincipal;
    return record;
}

Date DemoLedger::generateFinancingSchedule(FinancingRecord &record)
{
    FinancingHeader &h = record.header;
    // Weights 50, 30 and 20. LumpSum draws a term of 180, 365 or 730 days and pushes it out 30
    // days at a time until financingPlanRefusal accepts it.
    const FinancingPlan plan = kFinancingPlans[m_random.weighted({50, 30, 20})];
    h.remark = planRemark(financingPlanCaption(plan));
    PlanTerms terms = h.terms();
    if (plan == FinancingPlan::LumpSum) {
        terms.end = terms.start.addDays(m_random.pick(std::vector<int>{180, 365, 730}));
        while (financingPlanRefusal(plan, terms))
            terms.end = terms.end.addDays(30);
        return applyFinancingPlan(plan, terms, record.schedule);
    }
    std::optional<ScheduleParams> params = financingPlanParams(plan, terms);
    // 80 % monthly with 6 to 36 lines, otherwise quarterly with 4, 8 or 12; the end date is count
    // × periodDays(period) after the start.
    params->period = m_random.chance(0.8) ? RateType::Month : RateType::Quarter;
    params->count = params->period == RateType::Month
                        ? m_random.pick(std::vector<int>{6, 12, 12, 24, 36})
                        : m_random.pick(std::vector<int>{4, 8, 12});
    terms.end = terms.start.addDays(params->count * periodDays(params->period));
    return applyFinancingPlan(plan, terms, record.schedule, params);
}

} // namespace lend
