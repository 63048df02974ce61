/*
 * Tests financing plans on a 100000 term of 365 days. financingPlanParams gives the default
 * parameters for a plan's dialog, and none for LumpSum. applyFinancingPlan rewrites the schedule
 * from PlanTerms and optional ScheduleParams and returns the end date. financingPlanRefusal
 * refuses a lump sum when the term is shorter than the period of the rate type. The helpers build
 * the terms, and chosen overrides the period and count of the periodic-interest defaults.
 */
#include "core/ledger/financingplans.h"
#include "support/dates.h"
#include "support/schedulestext.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

// rateType is a numeric code passed to rateTypeFromCode. The refusal rows use 0 for day, 1 for
// month, 2 for quarter, 3 for year, 4 for ten days and 5 for fifteen days.
PlanTerms borrowed(Date start = d("2013-01-10"), int rateType = 1, double rate = 1)
{
    return {start, start.addDays(365), 100000, rateTypeFromCode(rateType), rate, false};
}

ScheduleParams chosen(int period, int count, Date base)
{
    // The defaults for PeriodicInterest are used as the base for every plan tested with chosen
    // parameters.
    ScheduleParams p = *financingPlanParams(FinancingPlan::PeriodicInterest, borrowed(base));
    p.period = rateTypeFromCode(period);
    p.count = count;
    return p;
}

} // namespace

class TestFinancingPlans : public QObject
{
    Q_OBJECT
private slots:
    void workedExamples_data()
    {
        QTest::addColumn<int>("plan");
        QTest::addColumn<QStringList>("lines");
        // In the advance plan, interest lines start on the start date, and a final principal-only
        // line follows one period after the last, so three periods give four lines.
        QTest::newRow("periodic interest in advance")
            << int(FinancingPlan::PeriodicInterestAdvance)
            << QStringList{"1 2013-01-10 100000.00 0.00 1000.00 1000.00",
                           "2 2013-02-10 100000.00 0.00 1000.00 1000.00",
                           "3 2013-03-10 100000.00 0.00 1000.00 1000.00",
                           "4 2013-04-10 100000.00 100000.00 0.00 100000.00"};
        // In the "after" plan the lines fall a day before each month's anniversary, and the last
        // line carries principal plus interest: 100000 + 1000 = 101000.
        QTest::newRow("periodic interest after")
            << int(FinancingPlan::PeriodicInterest)
            << QStringList{"1 2013-02-09 100000.00 0.00 1000.00 1000.00",
                           "2 2013-03-09 100000.00 0.00 1000.00 1000.00",
                           "3 2013-04-09 100000.00 100000.00 1000.00 101000.00"};
    }
    void workedExamples()
    {
        QFETCH(int, plan);
        QFETCH(QStringList, lines);
        Schedule schedule;
        applyFinancingPlan(FinancingPlan(plan), borrowed(), schedule,
                           chosen(1, 3, d("2013-01-10")));
        QCOMPARE(scheduleText(schedule), lines);
    }

    void dialogDefaults()
    {
        const auto p = financingPlanParams(FinancingPlan::PeriodicInterestAdvance, borrowed());
        QCOMPARE(p->count, 12);
        QCOMPARE(p->period, RateType::Month);
        QCOMPARE(p->style, int(StylePeriodicInterest));
        QCOMPARE(p->wording, Wording::Financing);
        QCOMPARE(scheduleDialogTexts(p->wording).caption, QStringLiteral("融资约定生成参数设置"));
        QVERIFY(!financingPlanParams(FinancingPlan::LumpSum, borrowed()));
    }

    void monthEndDates()
    {
        Schedule after;
        // From 2013-01-31 the "after" plan gives 2 March, 2 April and 2 May, while the advance
        // plan below gives 28 February and 28 March.
        applyFinancingPlan(FinancingPlan::PeriodicInterest, borrowed(d("2013-01-31")), after);
        QCOMPARE(after.at(0).dueDate.date(), d("2013-03-02"));
        QCOMPARE(after.at(1).dueDate.date(), d("2013-04-02"));
        QCOMPARE(after.at(2).dueDate.date(), d("2013-05-02"));
        Schedule advance;
        applyFinancingPlan(FinancingPlan::PeriodicInterestAdvance, borrowed(d("2013-01-31")),
                           advance);
        QCOMPARE(advance.at(1).dueDate.date(), d("2013-02-28"));
        QCOMPARE(advance.at(2).dueDate.date(), d("2013-03-28"));
        // The default count of 12 plus the final principal line gives 13 lines.
        QCOMPARE(advance.count(), 13);
    }

    void countZero()
    {
        Schedule after(
            {storedLine(5, 1, d("2013-02-09"), 100000, 100000, 1000, RepaymentState::NotRepaid)});
        // A count of 0 clears the "after" schedule and records the stored line's id 5 as removed.
        // The advance plan still gets one line.
        applyFinancingPlan(FinancingPlan::PeriodicInterest, borrowed(), after,
                           chosen(1, 0, d("2013-01-10")));
        QVERIFY(after.isEmpty());
        QCOMPARE(after.removedIds(), std::vector<qint64>{5});
        Schedule advance;
        applyFinancingPlan(FinancingPlan::PeriodicInterestAdvance, borrowed(), advance,
                           chosen(1, 0, d("2013-01-10")));
        QCOMPARE(advance.count(), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("rateType");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("message");
        // Only LumpSum is refused. Each row pairs a rate type with a term shorter than its period
        // and expects the matching message. An empty message means the term is long enough.
        QTest::newRow("year, 200 days") << 3 << 200 << "借贷周期小于1年，请使用日/月/季利率！";
        QTest::newRow("year, 20 days") << 3 << 20 << "借贷周期小于1月，请使用日利率！";
        QTest::newRow("ten days, 200 days") << 4 << 200 << "借贷周期小于1年，请使用日/月/季利率！";
        QTest::newRow("fifteen days, 60 days") << 5 << 60 << "借贷周期小于1季度，请使用日/月利率！";
        QTest::newRow("month, 28 days") << 1 << 28 << "借贷周期小于1月，请使用日利率！";
        QTest::newRow("day, 5 days") << 0 << 5 << QString();
        QTest::newRow("quarter, 90 days") << 2 << 90 << QString();
    }
    void refusals()
    {
        QFETCH(int, rateType);
        QFETCH(int, days);
        QFETCH(QString, message);
        PlanTerms terms = borrowed(d("2013-01-10"), rateType);
        terms.end = terms.start.addDays(days);
        QCOMPARE(financingPlanRefusal(FinancingPlan::LumpSum, terms).value_or(QString()), message);
        // The periodic plan is accepted for every one of these terms.
        QVERIFY(!financingPlanRefusal(FinancingPlan::PeriodicInterest, terms));
    }

    void lumpSumWithoutTiers()
    {
        Schedule schedule;
        // A 12 % yearly rate over one year gives a single line with 100000 of principal and 12000
        // of interest.
        PlanTerms terms = borrowed(d("2013-01-10"), 3, 12);
        applyFinancingPlan(FinancingPlan::LumpSum, terms, schedule);
        QCOMPARE(scheduleText(schedule),
                 QStringList{"1 2014-01-10 100000.00 100000.00 12000.00 112000.00"});
    }

    void confirmedLinesKeepPrincipalAndRestartNumbering()
    {
        // The repaid first line paid off 40000, so the plan is rebuilt on the 60000 left at 1 %,
        // which is 600 a month. Numbering starts again from 1 after the kept line.
        Schedule schedule(
            {storedLine(1, 1, d("2013-02-09"), 100000, 40000, 1000, RepaymentState::Repaid),
             storedLine(2, 2, d("2013-03-09"), 60000, 0, 600, RepaymentState::NotRepaid)});
        applyFinancingPlan(FinancingPlan::PeriodicInterest, borrowed(), schedule,
                           chosen(1, 2, d("2013-01-10")));
        QCOMPARE(scheduleText(schedule).mid(1),
                 (QStringList{"1 2013-02-09 60000.00 0.00 600.00 600.00",
                              "2 2013-03-09 60000.00 60000.00 600.00 60600.00"}));
    }

    void tenDayRateConvertsForQuarterPlan()
    {
        // 0.6 per ten days is 1.8 a month and 5.4 a quarter
        Schedule schedule;
        applyFinancingPlan(FinancingPlan::PeriodicInterest, borrowed(d("2013-01-10"), 4, 0.6),
                           schedule, chosen(2, 1, d("2013-01-10")));
        // 100000 * 5.4 / 100 = 5400 for the single quarter.
        QCOMPARE(schedule.at(0).interestDue, 5400.0);
    }

    void endDateExtends()
    {
        Schedule schedule;
        // Thirteen monthly interest lines from 2013-01-10 put the principal line at 2014-02-10,
        // and that date is returned, beyond the one-year end.
        const Date end = applyFinancingPlan(FinancingPlan::PeriodicInterestAdvance, borrowed(),
                                            schedule, chosen(1, 13, d("2013-01-10")));
        QCOMPARE(end, d("2014-02-10"));
    }
};

QTEST_APPLESS_MAIN(TestFinancingPlans)
#include "tst_financingplans.moc"
