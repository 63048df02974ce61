/*
 * Drives applyLoanPlan for each repayment plan, mostly on a 12,000 loan at 1 % a month from
 * 2011-01-15 to 2011-04-15, and compares the resulting schedule as text. Each text line gives
 * instalment, due date, principal before, principal due, interest and amount due. loanPlanRefusal
 * is asked first, and loanPlanParams proposes the period, count and base date the plan dialog
 * starts from. applyLoanPlan replaces the open tail of a schedule, keeps its repaid lines, and
 * returns an end date that only moves later. Choices it cannot carry out are reported as a
 * PlanError.
 */
#include "core/ledger/loanplans.h"
#include "core/ledger/planerror.h"
#include "support/dates.h"
#include "support/schedulestext.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

PlanTerms loan12000(int rateType = 1, double rate = 1)
{
    return {d("2011-01-15"), d("2011-04-15"), 12000, rateTypeFromCode(rateType), rate, false};
}

// Builds a dialog choice by hand: the period code, the instalment count, and the base date the
// first instalment is counted from.
ScheduleParams params(int period, int count, Date base)
{
    ScheduleParams p;
    p.period = rateTypeFromCode(period);
    p.count = count;
    p.baseDate = base;
    return p;
}

// Two repaid instalments of a 12,000 loan, 4,000 principal each, then an open tail.
Schedule repaidTwoOfThree()
{
    return Schedule({storedLine(1, 1, d("2011-02-14"), 12000, 4000, 120, RepaymentState::Repaid),
                     storedLine(2, 2, d("2011-03-14"), 8000, 4000, 80, RepaymentState::Repaid),
                     storedLine(3, 3, d("2011-04-14"), 4000, 4000, 40, RepaymentState::NotRepaid)});
}

} // namespace

class TestLoanPlans : public QObject
{
    Q_OBJECT
private slots:
    void workedExamples_data()
    {
        QTest::addColumn<int>("plan");
        QTest::addColumn<QStringList>("lines");
        // Equal principal splits 12,000 into three parts of 4,000 and charges 1 % on what is left
        // each month: 120, 80, 40. The first date is 30 days after the start, and each later one
        // is a calendar month on.
        QTest::newRow("equal principal")
            << int(LoanPlan::EqualPrincipal)
            << QStringList{"1 2011-02-14 12000.00 4000.00 120.00 4120.00",
                           "2 2011-03-14 8000.00 4000.00 80.00 4080.00",
                           "3 2011-04-14 4000.00 4000.00 40.00 4040.00"};
        // In advance, the first month's interest is paid on the start date, each later line pays
        // the next month's interest with its principal, and the last line pays principal only.
        QTest::newRow("equal principal, interest in advance")
            << int(LoanPlan::EqualPrincipalAdvance)
            << QStringList{"1 2011-01-15 12000.00 0.00 120.00 120.00",
                           "2 2011-02-15 12000.00 4000.00 120.00 4120.00",
                           "3 2011-03-15 8000.00 4000.00 80.00 4080.00",
                           "4 2011-04-15 4000.00 4000.00 0.00 4000.00"};
        // 90 days make three months, so the lump sum at the end carries 3 × 120 = 360.
        QTest::newRow("lump sum") << int(LoanPlan::LumpSum)
                                  << QStringList{"1 2011-04-15 12000.00 12000.00 360.00 12360.00"};
        // Interest first takes all three months of interest on the start date and repays the
        // principal alone at the end.
        QTest::newRow("interest first")
            << int(LoanPlan::InterestFirst)
            << QStringList{"1 2011-01-15 12000.00 0.00 360.00 360.00",
                           "2 2011-04-15 12000.00 12000.00 0.00 12000.00"};
        QTest::newRow("periodic interest")
            << int(LoanPlan::PeriodicInterest)
            << QStringList{"1 2011-02-14 12000.00 0.00 120.00 120.00",
                           "2 2011-03-14 12000.00 0.00 120.00 120.00",
                           "3 2011-04-14 12000.00 12000.00 120.00 12120.00"};
        QTest::newRow("periodic interest in advance")
            << int(LoanPlan::PeriodicInterestAdvance)
            << QStringList{"1 2011-01-15 12000.00 0.00 120.00 120.00",
                           "2 2011-02-15 12000.00 0.00 120.00 120.00",
                           "3 2011-03-15 12000.00 0.00 120.00 120.00",
                           "4 2011-04-15 12000.00 12000.00 0.00 12000.00"};
    }
    void workedExamples()
    {
        QFETCH(int, plan);
        QFETCH(QStringList, lines);
        Schedule schedule;
        const PlanTerms terms = loan12000();
        // Each worked plan must be allowed on an empty schedule before it is applied.
        QVERIFY(!loanPlanRefusal(LoanPlan(plan), terms, schedule));
        const Date end = applyLoanPlan(LoanPlan(plan), terms, schedule);
        QCOMPARE(scheduleText(schedule), lines);
        QCOMPARE(end, terms.end);
    }

    void dialogDefaults()
    {
        // A 90-day term at a month rate proposes three monthly instalments, the first due 30 days
        // after the start.
        const auto p = loanPlanParams(LoanPlan::EqualPrincipal, loan12000(), {});
        QVERIFY(p);
        QCOMPARE(p->period, RateType::Month);
        QCOMPARE(p->count, 3);
        QCOMPARE(p->firstDate(), d("2011-02-14"));
        QCOMPARE(p->style, int(StyleEqualPrincipal));
        QCOMPARE(loanPlanParams(LoanPlan::PeriodicInterest, loan12000(), {})->style,
                 int(StylePeriodicInterest));
        // A lump sum gets no params, so it has nothing to choose in the dialog.
        QVERIFY(!loanPlanParams(LoanPlan::LumpSum, loan12000(), {}));
        // An annuity at a ten-day rate of 3 % is still proposed as 12 monthly instalments, with
        // the period locked and the first due 60 days after the start.
        const auto annuity = loanPlanParams(LoanPlan::Annuity, loan12000(4, 3), {});
        QCOMPARE(annuity->period, RateType::Month);
        QCOMPARE(annuity->count, 12);
        QVERIFY(annuity->periodLocked);
        QCOMPARE(annuity->firstDate(), d("2011-03-16"));
    }

    void defaultCount_data()
    {
        QTest::addColumn<int>("rateType");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("count");
        // The count is the term in days over the period's proposal days, rounded half to even: 91
        // over 91 is 1, 45 over 30 is 1.5 → 2, and 75 over 30 is 2.5 → 2.
        QTest::newRow("91-day quarter") << 2 << 91 << 1;
        QTest::newRow("45 days month, 1.5 -> 2") << 1 << 45 << 2;
        QTest::newRow("75 days month, 2.5 -> 2") << 1 << 75 << 2;
        QTest::newRow("a year of days") << 0 << 365 << 365;
        // A count above 999 is not offered, so the proposal count is 0.
        QTest::newRow("over 999 selects nothing") << 0 << 1200 << 0;
    }
    void defaultCount()
    {
        QFETCH(int, rateType);
        QFETCH(int, days);
        QFETCH(int, count);
        const PlanTerms terms{d("2011-01-01"),
                              d("2011-01-01").addDays(days),
                              1000,
                              rateTypeFromCode(rateType),
                              1,
                              false};
        QCOMPARE(loanPlanParams(LoanPlan::EqualPrincipal, terms, {})->count, count);
    }

    void annuityWorkedExample()
    {
        Schedule schedule;
        // Without explicit params the annuity takes its defaults: 12 monthly instalments from
        // 2011-03-16, well past the terms' end.
        const Date end = applyLoanPlan(LoanPlan::Annuity, loan12000(), schedule);
        QCOMPARE(schedule.count(), 12);
        // The level payment P·r·(1+r)^n / ((1+r)^n − 1), with r = 1 % and n = 12, is about
        // 1,066.19; amountDue keeps it unrounded.
        const double payment = 12000 * 0.01 * std::pow(1.01, 12) / (std::pow(1.01, 12) - 1);
        QCOMPARE(schedule.at(0).amountDue, payment);
        // The first instalment, 60 days after the start, carries two months of interest (240), so
        // only 826.19 goes to principal. After that, interest is 1 % of what is left: 111.74 on
        // 11,173.81.
        QCOMPARE(lineText(schedule.at(0)),
                 QStringLiteral("1 2011-03-16 12000.00 826.19 240.00 1066.19"));
        QCOMPARE(lineText(schedule.at(1)),
                 QStringLiteral("2 2011-04-16 11173.81 954.45 111.74 1066.19"));
        // The last line takes all remaining principal, so the principal column sums to exactly
        // 12,000.
        QCOMPARE(lineText(schedule.at(11)),
                 QStringLiteral("12 2012-02-16 1188.18 1188.18 11.88 1200.07"));
        double principal = 0;
        for (const auto &line : schedule.lines())
            principal += line.principalDue;
        QCOMPARE(principal, 12000.0);
        QCOMPARE(end, d("2012-02-16")); // the end date follows the last instalment
    }

    void refusals_data()
    {
        QTest::addColumn<int>("plan");
        QTest::addColumn<int>("rateType");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("tiered");
        QTest::addColumn<bool>("repaidLine");
        QTest::addColumn<QString>("message");
        const QString month = "借贷周期小于1月，请使用日利率！";
        const QString quarter = "借贷周期小于1季度，请使用日/月利率！";
        const QString year = "借贷周期小于1年，请使用日/月/季利率！";
        // A year rate is refused for a term shorter than a year, a quarter rate for one shorter
        // than a quarter, and a month rate for one under a month. A quarter rate over 20 days gets
        // the month message, since a month is the shortest period it falls short of.
        QTest::newRow("year rate, 200 days")
            << int(LoanPlan::LumpSum) << 3 << 200 << false << false << year;
        QTest::newRow("year rate, 60 days")
            << int(LoanPlan::LumpSum) << 3 << 60 << false << false << year;
        QTest::newRow("year rate, 20 days")
            << int(LoanPlan::InterestFirst) << 3 << 20 << false << false << year;
        QTest::newRow("quarter rate, 60 days")
            << int(LoanPlan::LumpSum) << 2 << 60 << false << false << quarter;
        QTest::newRow("quarter rate, 20 days")
            << int(LoanPlan::LumpSum) << 2 << 20 << false << false << month;
        QTest::newRow("month rate, 20 days")
            << int(LoanPlan::InterestFirst) << 1 << 20 << false << false << month;
        // 29 days at a month rate are not refused.
        QTest::newRow("month rate, 29 days")
            << int(LoanPlan::LumpSum) << 1 << 29 << false << false << QString();
        // Ten- and fifteen-day rate types are never refused for a short term.
        QTest::newRow("ten days never")
            << int(LoanPlan::LumpSum) << 4 << 5 << false << false << QString();
        QTest::newRow("fifteen days never")
            << int(LoanPlan::LumpSum) << 5 << 5 << false << false << QString();
        QTest::newRow("annuity with tiers")
            << int(LoanPlan::Annuity) << 1 << 90 << true << false << "等额本息不支持分档计息！";
        // Plans that take interest at the start are refused once any line is repaid, and the
        // periodic variant's message is longer; equal principal stays allowed.
        QTest::newRow("advance after a repayment")
            << int(LoanPlan::EqualPrincipalAdvance) << 1 << 90 << false << true
            << "已经存在归还记录，不能自动生成先付息记录！";
        QTest::newRow("interest in advance after a repayment")
            << int(LoanPlan::PeriodicInterestAdvance) << 1 << 90 << false << true
            << "已经存在归还记录，不能自动生成先付息记录！\r可按后付息方式生成约定后，修改最后1条约定的利息金额！";
        QTest::newRow("equal principal after a repayment")
            << int(LoanPlan::EqualPrincipal) << 1 << 90 << false << true << QString();
    }
    void refusals()
    {
        QFETCH(int, plan);
        QFETCH(int, rateType);
        QFETCH(int, days);
        QFETCH(bool, tiered);
        QFETCH(bool, repaidLine);
        QFETCH(QString, message);
        const PlanTerms terms{
            d("2011-01-15"), d("2011-01-15").addDays(days), 12000, rateTypeFromCode(rateType), 1,
            tiered};
        const Schedule schedule = repaidLine ? repaidTwoOfThree() : Schedule();
        QCOMPARE(loanPlanRefusal(LoanPlan(plan), terms, schedule).value_or(QString()), message);
    }

    void equalPrincipalContinuesAfterRepaidLines()
    {
        Schedule schedule = repaidTwoOfThree();
        schedule.append(storedLine(4, 4, d("2011-05-14"), 0, 0, 10, RepaymentState::PartlyRepaid));
        const PlanTerms terms = loan12000();
        const auto p = loanPlanParams(LoanPlan::EqualPrincipal, terms, schedule);
        // The proposal starts after the last fully repaid line, so the first new date is 30 days
        // after 2011-03-14.
        QCOMPARE(p->baseDate, d("2011-03-14")); // proposes after the last repaid line
        QCOMPARE(p->firstDate(), d("2011-04-13"));
        ScheduleParams chosen = *p;
        chosen.count = 2;
        // The principal left is 12,000 less the 8,000 repaid, split into two parts of 2,000.
        // Interest is 1 % of 4,000 and then of 2,000, and numbering continues at 3.
        const Date end = applyLoanPlan(LoanPlan::EqualPrincipal, terms, schedule, chosen);
        QCOMPARE(scheduleText(schedule).mid(2),
                 (QStringList{"3 2011-04-13 4000.00 2000.00 40.00 2040.00",
                              "4 2011-05-13 2000.00 2000.00 20.00 2020.00"}));
        QCOMPARE(end, d("2011-05-13"));
        // the removed open lines, the partly repaid one included, are deleted on save
        QCOMPARE(schedule.removedIds(), (std::vector<qint64>{4, 3}));
    }

    void periodicInterestContinuesAfterRepaidLines()
    {
        Schedule schedule = repaidTwoOfThree();
        // Periodic interest charges 1 % on the 4,000 still owed each month and repays it all with
        // the last of the two lines.
        ScheduleParams chosen = *loanPlanParams(LoanPlan::PeriodicInterest, loan12000(), schedule);
        chosen.count = 2;
        applyLoanPlan(LoanPlan::PeriodicInterest, loan12000(), schedule, chosen);
        QCOMPARE(scheduleText(schedule).mid(2),
                 (QStringList{"3 2011-04-13 4000.00 0.00 40.00 40.00",
                              "4 2011-05-13 4000.00 4000.00 40.00 4040.00"}));
    }

    void wholeAmountPlansIgnoreRepaidLines()
    {
        Schedule schedule = repaidTwoOfThree();
        // A lump sum works on the whole loan amount and numbers from 1, after the kept repaid
        // lines, rather than on the 4,000 left.
        applyLoanPlan(LoanPlan::LumpSum, loan12000(), schedule);
        QCOMPARE(schedule.count(), 3);
        QCOMPARE(lineText(schedule.at(2)),
                 QStringLiteral("1 2011-04-15 12000.00 12000.00 360.00 12360.00"));
    }

    void endDateMovesLaterOnly()
    {
        Schedule schedule;
        ScheduleParams chosen = params(1, 6, d("2011-01-15"));
        // Six monthly instalments from 2011-01-15 end on 2011-07-14, past the terms' end, so the
        // end moves there.
        const Date end = applyLoanPlan(LoanPlan::EqualPrincipal, loan12000(), schedule, chosen);
        QCOMPARE(end, d("2011-07-14"));
        Schedule shorter;
        // A single instalment due 2011-02-14 falls before 2011-04-15, so the end stays where it
        // was.
        QCOMPARE(applyLoanPlan(LoanPlan::EqualPrincipal, loan12000(), shorter,
                               params(1, 1, d("2011-01-15"))),
                 d("2011-04-15"));
    }

    void monthEndStartDrifts()
    {
        Schedule schedule;
        const PlanTerms terms{d("2011-01-01"), d("2011-06-01"), 5000, RateType::Month, 1, false};
        // The first date, 30 days after 2011-01-01, is the 31st. Each later date is a calendar
        // month after the one before it, so February clamps to the 28th and the day stays at 28
        // from then on.
        applyLoanPlan(LoanPlan::PeriodicInterest, terms, schedule, params(1, 4, terms.start));
        QStringList dates;
        for (const auto &line : schedule.lines())
            dates << line.dueDate.date().toIso();
        QCOMPARE(dates, (QStringList{"2011-01-31", "2011-02-28", "2011-03-28", "2011-04-28"}));
    }

    void tieredInterestFollowsBands()
    {
        Schedule schedule;
        PlanTerms terms{d("2011-01-15"), d("2011-04-15"), 150000, RateType::Month, 1, true};
        applyLoanPlan(LoanPlan::EqualPrincipal, terms, schedule, params(1, 3, terms.start));
        // 150,000 counts as 200,000; 100,000 stays; 50,000 counts as 100,000
        QCOMPARE(schedule.at(0).interestDue, 2000.0);
        QCOMPARE(schedule.at(1).interestDue, 1000.0);
        QCOMPARE(schedule.at(2).interestDue, 1000.0);
    }

    void countZero_data()
    {
        QTest::addColumn<int>("plan");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("linesAdded");
        // With a count of 0, the plans that divide principal by the count fail. Periodic interest
        // adds no line, and its advance variant still adds its start-date interest line.
        QTest::newRow("equal principal fails") << int(LoanPlan::EqualPrincipal) << true << 0;
        QTest::newRow("equal principal in advance fails")
            << int(LoanPlan::EqualPrincipalAdvance) << true << 0;
        QTest::newRow("annuity fails") << int(LoanPlan::Annuity) << true << 0;
        QTest::newRow("periodic interest adds nothing")
            << int(LoanPlan::PeriodicInterest) << false << 0;
        QTest::newRow("periodic interest in advance adds its interest line")
            << int(LoanPlan::PeriodicInterestAdvance) << false << 1;
    }
    void countZero()
    {
        QFETCH(int, plan);
        QFETCH(bool, fails);
        QFETCH(int, linesAdded);
        Schedule schedule(
            {storedLine(7, 1, d("2011-02-14"), 12000, 12000, 120, RepaymentState::NotRepaid)});
        ScheduleParams chosen = params(1, 0, d("2011-01-15"));
        bool failed = false;
        try {
            // The open line with id 7 is dropped before any failure is thrown, so every row
            // records its removal whether or not the call throws.
            applyLoanPlan(LoanPlan(plan), loan12000(), schedule, chosen);
        } catch (const PlanError &error) {
            failed = true;
            QVERIFY(!error.message().isEmpty());
        }
        QCOMPARE(failed, fails);
        QCOMPARE(schedule.count(), linesAdded);
        QCOMPARE(schedule.removedIds(), std::vector<qint64>{7}); // the open tail stays removed
    }

    void annuityWithoutInterestFails()
    {
        Schedule schedule;
        // An annuity with a zero rate throws and leaves the empty schedule empty.
        QVERIFY_THROWS_EXCEPTION(PlanError,
                                 applyLoanPlan(LoanPlan::Annuity, loan12000(1, 0), schedule));
        QVERIFY(schedule.isEmpty());
    }

    void zeroRateElsewhereGivesZeroInterest()
    {
        Schedule schedule;
        // Other plans accept a zero rate and build all their lines with no interest.
        applyLoanPlan(LoanPlan::EqualPrincipal, loan12000(1, 0), schedule,
                      params(1, 3, d("2011-01-15")));
        QCOMPARE(schedule.at(0).interestDue, 0.0);
        QCOMPARE(schedule.count(), 3);
    }

    void rateConvertedThroughMonthlyRate()
    {
        // 0.05 a day is 1.5 a month and 4.5 a quarter
        Schedule schedule;
        const PlanTerms terms{d("2011-01-01"), d("2011-07-01"), 10000, RateType::Day, 0.05, false};
        // 0.05 a day becomes 4.5 % a quarter through the 30-day month. The first date is the
        // 91-day quarter step from 2011-01-01, 2011-04-02, and its interest is 4.5 % of 10,000 =
        // 450.
        applyLoanPlan(LoanPlan::PeriodicInterest, terms, schedule, params(2, 2, terms.start));
        QCOMPARE(schedule.at(0).dueDate.date(), d("2011-04-02"));
        QCOMPARE(schedule.at(0).interestDue, 450.0);
    }
};

QTEST_APPLESS_MAIN(TestLoanPlans)
#include "tst_loanplans.moc"
