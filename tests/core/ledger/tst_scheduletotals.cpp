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
        const LoanTotals totals = AutoCalc(Schedule());
        QCOMPARE(totals.due, 0.0);
        QCOMPARE(totals.repaid, 0.0);
        QCOMPARE(totals.waiting, 0.0);
    }

    void partlyRepaidCountsAsDueOnly()
    {
        AgreementLine repaid = storedLine(1, 1, d("2011-02-14"), 12000, 4000, 120, Repaid);
        repaid.ycghlx = 12.5;
        AgreementLine partly = storedLine(2, 2, d("2011-03-14"), 8000, 4000, 80, PartlyRepaid);
        partly.ghTotal = 1000;
        const AgreementLine open = storedLine(3, 3, d("2011-04-14"), 4000, 4000, 40, NotRepaid);
        const LoanTotals totals = AutoCalc(Schedule({repaid, partly, open}));
        QCOMPARE(totals.due, 4132.5 + 4080 + 4040);
        QCOMPARE(totals.repaid, 4132.5);
        QCOMPARE(totals.waiting, 4080.0 + 4040);
    }

    void financingCountsConfirmedPrincipal()
    {
        const Schedule schedule({storedLine(1, 1, d("2013-02-09"), 100000, 30000, 1000, Repaid),
                                 storedLine(2, 2, d("2013-03-09"), 70000, 70000, 700, NotRepaid)});
        const FinancingTotals totals = AutoCalcFinancing(schedule, 100000);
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
        QTest::newRow("repaid on the start day") << "2011-01-15" << int(Repaid) << 120.0 << 120.0;
        QTest::newRow("partly repaid counts") << "2011-01-15" << int(PartlyRepaid) << 120.0 << 120.0;
        QTest::newRow("not repaid") << "2011-01-15" << int(NotRepaid) << 120.0 << 0.0;
        QTest::newRow("another day") << "2011-02-15" << int(Repaid) << 120.0 << 0.0;
        QTest::newRow("no interest") << "2011-01-15" << int(Repaid) << 0.009 << 0.0;
    }
    void interestPaidInAdvance()
    {
        QFETCH(QString, firstDate);
        QFETCH(int, state);
        QFETCH(double, interest);
        QFETCH(double, advance);
        AgreementLine first = storedLine(1, 1, *Date::parseIso(firstDate), 12000, 0, interest, state);
        first.ydDate = DateTime(first.ydDate.date(), 3600); // the time of day does not matter
        const Schedule schedule({first, storedLine(2, 2, d("2011-02-15"), 12000, 12000, 120, Repaid)});
        QCOMPARE(IsTQFX(schedule, d("2011-01-15")), advance);
        QCOMPARE(IsTQFX(Schedule(), d("2011-01-15")), 0.0);
    }
};

QTEST_APPLESS_MAIN(TestScheduleTotals)
#include "tst_scheduletotals.moc"
