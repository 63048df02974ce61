/*
 * Checks the totals computed from a schedule: the due, repaid and waiting sums of a loan, the
 * principal figures of a financing, and the interest counted as paid in advance on the start day.
 * Each slot builds a Schedule from storedLine rows and compares the returned structs with
 * hand-summed amounts.
 */
#include "core/ledger/scheduletotals.h"
#include "support/dates.h"
#include "support/schedulestext.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

class TestScheduleTotals : public QObject
{
    Q_OBJECT
private slots:
    void emptyScheduleHasZeroTotals()
    {
        // With no lines, every loan total is zero.
        const LoanTotals totals = loanTotals(Schedule());
        QCOMPARE(totals.due, 0.0);
        QCOMPARE(totals.repaid, 0.0);
        QCOMPARE(totals.waiting, 0.0);
    }

    void partlyRepaidCountsAsDueOnly()
    {
        AgreementLine repaid =
            storedLine(1, 1, d("2011-02-14"), 12000, 4000, 120, RepaymentState::Repaid);
        repaid.lateInterest = 12.5;
        AgreementLine partly =
            storedLine(2, 2, d("2011-03-14"), 8000, 4000, 80, RepaymentState::PartlyRepaid);
        partly.amountRepaid = 1000;
        const AgreementLine open =
            storedLine(3, 3, d("2011-04-14"), 4000, 4000, 40, RepaymentState::NotRepaid);
        // Due adds amount, interest and late interest over every line, so the repaid line gives
        // 4000 + 120 + 12.5 = 4132.5. Repaid counts only fully repaid lines, so the 1000 received
        // on the partly repaid line is left out. That line still counts in full as waiting.
        const LoanTotals totals = loanTotals(Schedule({repaid, partly, open}));
        QCOMPARE(totals.due, 4132.5 + 4080 + 4040);
        QCOMPARE(totals.repaid, 4132.5);
        QCOMPARE(totals.waiting, 4080.0 + 4040);
    }

    void financingCountsConfirmedPrincipal()
    {
        const Schedule schedule(
            {storedLine(1, 1, d("2013-02-09"), 100000, 30000, 1000, RepaymentState::Repaid),
             storedLine(2, 2, d("2013-03-09"), 70000, 70000, 700, RepaymentState::NotRepaid)});
        // The principal passed in comes straight back. Repaid principal is the repaid line's
        // 30000, and waiting is the open line's 70000.
        const FinancingTotals totals = financingTotals(schedule, 100000);
        QCOMPARE(totals.principal, 100000.0);
        QCOMPARE(totals.repaidPrincipal, 30000.0);
        QCOMPARE(totals.waiting, 70000.0);
    }

    void interestPaidInAdvance_data()
    {
        QTest::addColumn<QString>("firstDate");
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("interest");
        QTest::addColumn<double>("advance");
        // Interest counts only when the first line is dated on the start day and is at least
        // partly repaid. An open line, another date, or interest under a cent yields 0.
        QTest::newRow("repaid on the start day")
            << "2011-01-15" << int(RepaymentState::Repaid) << 120.0 << 120.0;
        QTest::newRow("partly repaid counts")
            << "2011-01-15" << int(RepaymentState::PartlyRepaid) << 120.0 << 120.0;
        QTest::newRow("not repaid")
            << "2011-01-15" << int(RepaymentState::NotRepaid) << 120.0 << 0.0;
        QTest::newRow("another day") << "2011-02-15" << int(RepaymentState::Repaid) << 120.0 << 0.0;
        QTest::newRow("no interest") << "2011-01-15" << int(RepaymentState::Repaid) << 0.009 << 0.0;
    }
    void interestPaidInAdvance()
    {
        QFETCH(QString, firstDate);
        QFETCH(int, state);
        QFETCH(double, interest);
        QFETCH(double, advance);
        AgreementLine first = storedLine(1, 1, *Date::parseIso(firstDate), 12000, 0, interest,
                                         static_cast<RepaymentState>(state));
        first.dueDate = DateTime(first.dueDate.date(), 3600); // the time of day does not matter
        const Schedule schedule(
            {first, storedLine(2, 2, d("2011-02-15"), 12000, 12000, 120, RepaymentState::Repaid)});
        QCOMPARE(advanceInterest(schedule, d("2011-01-15")), advance);
        // An empty schedule gives 0.
        QCOMPARE(advanceInterest(Schedule(), d("2011-01-15")), 0.0);
    }
};

QTEST_APPLESS_MAIN(TestScheduleTotals)
#include "tst_scheduletotals.moc"
