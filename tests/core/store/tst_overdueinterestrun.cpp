/*
 * Checks OverdueInterestRun, which once a day charges daily interest on unpaid lines whose agreed
 * date lies before today, and adds that interest to each loan's total. The fixture sets the switch
 * and the last run date with setParameters, adds loans and lines, and reads the YCGHLX, YingHTotal
 * and LastDKPdDate columns back. A run first decides its readiness. It then reports the count of
 * overdue lines through the first callback, outside any transaction. Finally it charges every line
 * inside one transaction, calling the second callback for each, and a failure undoes the whole
 * run.
 */
#include "core/store/overdueinterestrun.h"
#include "core/store/parameterstore.h"
#include "tests/support/collectfixture.h"

#include <QTest>

using namespace lend;
using lend::test::CollectFixture;

namespace {

// Builds a moment on the given day, by default 09:00, as seconds after midnight.
DateTime at(int y, int m, int d, int h = 9, int min = 0)
{
    return DateTime(*Date::fromYmd(y, m, d), h * 3600 + min * 60);
}

} // namespace

class TestOverdueInterestRun : public QObject
{
    Q_OBJECT

private slots:
    void chargesByTheDay_data();
    void chargesByTheDay();
    void onlyLinesBeforeTodayAreCharged_data();
    void onlyLinesBeforeTodayAreCharged();
    void secondRunTheSameDayDoesNothing();
    void laterDayRecomputesFromTheAgreedDate();
    void repaidAndPartlyRepaidLinesAreUntouched();
    void switchedOffChangesNothing();
    void linesWithoutRateOrLoanKeepTheirValue();
    void reportsCountAndProgress();
    void countComesBeforeTheTransactionBegins();
    void changesWhileTheCountIsShownAreTakenIntoAccount_data();
    void changesWhileTheCountIsShownAreTakenIntoAccount();
    void failureRollsBackTheWholeRun();
    void texts();
};

void TestOverdueInterestRun::chargesByTheDay_data()
{
    QTest::addColumn<int>("rateType");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("agreedDate");
    QTest::addColumn<DateTime>("now");
    QTest::addColumn<double>("previous");
    QTest::addColumn<double>("expected");

    // 1000 yuan, ten days overdue, daily rate 0.1 % in every rate type.
    const DateTime morning = at(2024, 5, 11, 9);
    // The periods follow the row names: 3 % a month, 1.5 % per fifteen days, 9 % a quarter and 36
    // % a year all come to 0.1 % a day, and 1000 × 10 × 0.1 % = 10.
    QTest::newRow("month 3%") << 1 << 3.0 << "2024-05-01" << morning << 0.0 << 10.0;
    QTest::newRow("fifteen days 1.5%") << 5 << 1.5 << "2024-05-01" << morning << 0.0 << 10.0;
    QTest::newRow("day 0.1%") << 0 << 0.1 << "2024-05-01" << morning << 0.0 << 10.0;
    QTest::newRow("ten days 1%") << 4 << 1.0 << "2024-05-01" << morning << 0.0 << 10.0;
    QTest::newRow("quarter 9%") << 2 << 9.0 << "2024-05-01" << morning << 0.0 << 10.0;
    QTest::newRow("year 36%") << 3 << 36.0 << "2024-05-01" << morning << 0.0 << 10.0;
    // The day count runs to the moment of the run, rounded, halves to even.
    QTest::newRow("afternoon counts one day more")
        << 1 << 3.0 << "2024-05-01" << at(2024, 5, 11, 15) << 0.0 << 11.0;
    // 10.5 days round down to the even 10.
    QTest::newRow("noon, 10.5 days rounds to 10")
        << 1 << 3.0 << "2024-05-01" << at(2024, 5, 11, 12) << 0.0 << 10.0;
    // 9.5 days round up to the even 10.
    QTest::newRow("noon, 9.5 days rounds to 10")
        << 1 << 3.0 << "2024-05-02" << at(2024, 5, 11, 12) << 0.0 << 10.0;
    // Counted from 18:00 the span is 9.625 days, from midnight 10.375; both round to 10.
    QTest::newRow("agreed date with a time")
        << 1 << 3.0 << "2024-05-01 18:00:00" << at(2024, 5, 11, 9) << 0.0 << 10.0;
    // The new 10 replaces the old 4, and the total drops the 4 before adding the 10.
    QTest::newRow("replaces the previous value")
        << 1 << 3.0 << "2024-05-01" << morning << 4.0 << 10.0;
}

void TestOverdueInterestRun::chargesByTheDay()
{
    QFETCH(int, rateType);
    QFETCH(double, rate);
    QFETCH(QString, agreedDate);
    QFETCH(DateTime, now);
    QFETCH(double, previous);
    QFETCH(double, expected);

    CollectFixture f;
    QVERIFY(f.isValid());
    // 1 switches the run on; the last run was on the morning of 05-01, an earlier day.
    f.setParameters(1, QStringLiteral("2024-05-01 08:00:00"));
    const qint64 client = f.addCustomer(QStringLiteral("张三"), QString());
    const qint64 loan = f.addLoan(QStringLiteral("D202404010001"), client, rateType, rate, 5000.0);
    // The fifth argument is the line state, 0 for unpaid; the sixth is the interest already
    // charged.
    const qint64 line =
        f.addLine(loan, QStringLiteral("D202404010001"), agreedDate, 1000.0, 0, previous);

    FixedClock clock(now);
    const auto outcome = OverdueInterestRun(f.db(), clock).run();

    QCOMPARE(outcome.readiness, OverdueInterestRun::Readiness::Due);
    QCOMPARE(outcome.lines, 1);
    QCOMPARE(f.real(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = ?"), line), expected);
    QCOMPARE(f.real(QStringLiteral("SELECT YingHTotal FROM TDKMain WHERE ID = ?"), loan),
             5000.0 + expected - previous);
    // The run stamps the exact moment, and later runs compare that stamp by day.
    QCOMPARE(f.value(QStringLiteral("SELECT LastDKPdDate FROM TPara")), now.toIsoDateTime());
}

void TestOverdueInterestRun::onlyLinesBeforeTodayAreCharged_data()
{
    QTest::addColumn<QString>("agreedDate");
    QTest::addColumn<int>("charged");

    // From 05-10 to 05-11 09:00 is 1.375 days, which gives one day of 0.1 % on 1000.
    QTest::newRow("yesterday") << "2024-05-10" << 1;
    QTest::newRow("today") << "2024-05-11" << 0;
    // A line due at the very start of today is not yet overdue.
    QTest::newRow("today with a time") << "2024-05-11 00:00:00" << 0;
    QTest::newRow("tomorrow") << "2024-05-12" << 0;
}

void TestOverdueInterestRun::onlyLinesBeforeTodayAreCharged()
{
    QFETCH(QString, agreedDate);
    QFETCH(int, charged);

    CollectFixture f;
    f.setParameters(1, QString());
    // Client 1 is never added; the run needs no customer row.
    const qint64 loan = f.addLoan(QStringLiteral("D1"), 1, 1, 3.0, 1000.0);
    const qint64 line = f.addLine(loan, QStringLiteral("D1"), agreedDate, 1000.0, 0, 2.5);

    FixedClock clock(at(2024, 5, 11, 9));
    const auto outcome = OverdueInterestRun(f.db(), clock).run();

    QCOMPARE(outcome.lines, charged);
    // Lines that are not charged keep their earlier 2.5.
    const double expected = charged ? 1000.0 * 1 * 0.1 / 100 : 2.5;
    QCOMPARE(f.real(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = ?"), line), expected);
    // The run is done for the day even when nothing was overdue.
    QCOMPARE(f.value(QStringLiteral("SELECT LastDKPdDate FROM TPara")),
             QStringLiteral("2024-05-11 09:00:00"));
}

void TestOverdueInterestRun::secondRunTheSameDayDoesNothing()
{
    CollectFixture f;
    f.setParameters(1, QString());
    const qint64 loan = f.addLoan(QStringLiteral("D1"), 1, 1, 3.0, 5000.0);
    const qint64 line = f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 1000.0);

    FixedClock clock(at(2024, 5, 11, 9));
    QCOMPARE(OverdueInterestRun(f.db(), clock).run().lines, 1);

    // Still the same day, so the 09:00 stamp counts as today's run.
    clock.set(at(2024, 5, 11, 20));
    OverdueInterestRun again(f.db(), clock);
    QCOMPARE(again.readiness(), OverdueInterestRun::Readiness::AlreadyRunToday);
    bool counted = false;
    const auto outcome = again.run({[&](int) { counted = true; }, {}});
    QCOMPARE(outcome.readiness, OverdueInterestRun::Readiness::AlreadyRunToday);
    QCOMPARE(outcome.lines, 0);
    // The count callback is not called when the run is not due.
    QVERIFY(!counted);
    QCOMPARE(f.real(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = ?"), line), 10.0);
    QCOMPARE(f.real(QStringLiteral("SELECT YingHTotal FROM TDKMain WHERE ID = ?"), loan), 5010.0);
    QCOMPARE(f.value(QStringLiteral("SELECT LastDKPdDate FROM TPara")),
             QStringLiteral("2024-05-11 09:00:00"));
}

void TestOverdueInterestRun::laterDayRecomputesFromTheAgreedDate()
{
    CollectFixture f;
    f.setParameters(1, QString());
    const qint64 loan = f.addLoan(QStringLiteral("D1"), 1, 1, 3.0, 5000.0);
    const qint64 first =
        f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 1000.0);
    const qint64 second =
        f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-06"), 2000.0);

    FixedClock clock(at(2024, 5, 11, 9));
    OverdueInterestRun(f.db(), clock).run();
    // First run: the lines are 10.375 and 5.375 days late, which round to 10 and 5 days; 10 on
    // 1000 and 10 on 2000.
    QCOMPARE(f.real(QStringLiteral("SELECT YingHTotal FROM TDKMain WHERE ID = ?"), loan),
             5000.0 + 10.0 + 10.0);

    // On 05-14 the spans round to 13 and 8 days, giving 13 and 16; they replace the earlier 10s
    // rather than adding to them.
    clock.set(at(2024, 5, 14, 9));
    QCOMPARE(OverdueInterestRun(f.db(), clock).run().lines, 2);
    QCOMPARE(f.real(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = ?"), first), 13.0);
    QCOMPARE(f.real(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = ?"), second), 16.0);
    // The total holds the latest overdue interest of each line once.
    QCOMPARE(f.real(QStringLiteral("SELECT YingHTotal FROM TDKMain WHERE ID = ?"), loan),
             5000.0 + 13.0 + 16.0);
}

void TestOverdueInterestRun::repaidAndPartlyRepaidLinesAreUntouched()
{
    CollectFixture f;
    f.setParameters(1, QString());
    // The last argument marks the loan as given up.
    const qint64 loan = f.addLoan(QStringLiteral("D1"), 1, 1, 3.0, 5000.0, 1);
    // State 2 is partly repaid and state 1 repaid; neither is charged.
    const qint64 partly =
        f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 1000.0, 2, 3.0);
    const qint64 repaid =
        f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 1000.0, 1, 4.0);
    const qint64 open =
        f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 1000.0, 0);

    FixedClock clock(at(2024, 5, 11, 9));
    QCOMPARE(OverdueInterestRun(f.db(), clock).run().lines, 1);
    QCOMPARE(f.real(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = ?"), partly), 3.0);
    QCOMPARE(f.real(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = ?"), repaid), 4.0);
    // A given-up loan is charged like any other.
    QCOMPARE(f.real(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = ?"), open), 10.0);
    QCOMPARE(f.real(QStringLiteral("SELECT YingHTotal FROM TDKMain WHERE ID = ?"), loan), 5010.0);
}

void TestOverdueInterestRun::switchedOffChangesNothing()
{
    CollectFixture f;
    // 0 switches the run off.
    f.setParameters(0, QString());
    const qint64 loan = f.addLoan(QStringLiteral("D1"), 1, 1, 3.0, 5000.0);
    const qint64 line = f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 1000.0);

    FixedClock clock(at(2024, 5, 11, 9));
    OverdueInterestRun run(f.db(), clock);
    QCOMPARE(run.readiness(), OverdueInterestRun::Readiness::SwitchedOff);
    const auto outcome = run.run();
    QCOMPARE(outcome.readiness, OverdueInterestRun::Readiness::SwitchedOff);
    QCOMPARE(outcome.lines, 0);
    // No previous value was given, so the column stays empty.
    QVERIFY(f.value(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = ?"), line).isEmpty());
    QCOMPARE(f.real(QStringLiteral("SELECT YingHTotal FROM TDKMain WHERE ID = ?"), loan), 5000.0);
    QVERIFY(f.value(QStringLiteral("SELECT LastDKPdDate FROM TPara")).isEmpty());

    // Switching on later lets the same day's run go ahead.
    f.setParameters(1, QString());
    // readiness reads the switch again on each call, so the same object sees the change.
    QCOMPARE(run.readiness(), OverdueInterestRun::Readiness::Due);
}

void TestOverdueInterestRun::linesWithoutRateOrLoanKeepTheirValue()
{
    CollectFixture f;
    f.setParameters(1, QString());
    // Rate type 7 is none of the six types charged above.
    const qint64 unknownType = f.addLoan(QStringLiteral("D1"), 1, 7, 3.0, 5000.0);
    const qint64 a =
        f.addLine(unknownType, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 1000.0, 0, 1.0);
    // Loan 999 does not exist.
    const qint64 b =
        f.addLine(999, QStringLiteral("D9"), QStringLiteral("2024-05-01"), 1000.0, 0, 2.0);

    FixedClock clock(at(2024, 5, 11, 9));
    OverdueInterestRun(f.db(), clock).run();
    QCOMPARE(f.real(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = ?"), a), 1.0);
    QCOMPARE(f.real(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = ?"), b), 2.0);
    // With no charge, the loan total stays where it was.
    QCOMPARE(f.real(QStringLiteral("SELECT YingHTotal FROM TDKMain WHERE ID = ?"), unknownType),
             5000.0);
}

void TestOverdueInterestRun::reportsCountAndProgress()
{
    CollectFixture f;
    f.setParameters(1, QString());
    const qint64 loan = f.addLoan(QStringLiteral("D1"), 1, 1, 3.0, 0.0);
    // The three lines due 05-01 are overdue; the 06-01 line is not.
    for (int i = 0; i < 3; ++i)
        f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 1000.0);
    f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-06-01"), 1000.0);

    FixedClock clock(at(2024, 5, 11, 9));
    QList<int> counted;
    QStringList captions;
    const auto outcome = OverdueInterestRun(f.db(), clock)
                             .run({[&](int n) { counted.append(n); },
                                   [&](int k, int n) {
        captions.append(OverdueInterestRun::progressCaption(k, n));
                                   }});
    QCOMPARE(outcome.lines, 3);
    // The count is reported once, before any charge.
    QCOMPARE(counted, QList<int>{3});
    QCOMPARE(captions, QStringList({QStringLiteral("贷款管理：逾期贷款利息更新 1/3"),
                                    QStringLiteral("贷款管理：逾期贷款利息更新 2/3"),
                                    QStringLiteral("贷款管理：逾期贷款利息更新 3/3")}));
    // Starting from a total of 0, three charges of 10.
    QCOMPARE(f.real(QStringLiteral("SELECT YingHTotal FROM TDKMain WHERE ID = ?"), loan), 30.0);
}

void TestOverdueInterestRun::countComesBeforeTheTransactionBegins()
{
    CollectFixture f;
    f.setParameters(1, QString());
    const qint64 loan = f.addLoan(QStringLiteral("D1"), 1, 1, 3.0, 5000.0);
    const qint64 line = f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 1000.0);

    FixedClock clock(at(2024, 5, 11, 9));
    // Start values that the callbacks must overwrite, so a callback that is never called fails the
    // checks.
    bool lockedWhenCounted = true;
    QString chargedWhenCounted = QStringLiteral("<not counted>");
    QString lastRunWhenCounted = QStringLiteral("<not counted>");
    bool lockedWhileCharging = false;
    OverdueInterestRun(f.db(), clock)
        .run({[&](int) {
        // The count comes before the transaction, so nothing is locked and neither the charge nor
        // the run date has been written yet.
        lockedWhenCounted = f.db().inTransaction();
        chargedWhenCounted =
            f.value(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = ?"), line);
        lastRunWhenCounted = f.value(QStringLiteral("SELECT LastDKPdDate FROM TPara"));
              },
              [&](int, int) { lockedWhileCharging = f.db().inTransaction(); }});
    QVERIFY(!lockedWhenCounted);
    QCOMPARE(chargedWhenCounted, QString());
    QCOMPARE(lastRunWhenCounted, QString());
    // Set by the progress callback, which runs inside the transaction.
    QVERIFY(lockedWhileCharging);
    // The transaction is closed by the time run returns.
    QVERIFY(!f.db().inTransaction());
    QCOMPARE(f.real(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = ?"), line), 10.0);
}

// While the count is shown, this program or another one writes to the book.
void TestOverdueInterestRun::changesWhileTheCountIsShownAreTakenIntoAccount_data()
{
    QTest::addColumn<bool>("otherConnection");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("readiness");
    QTest::addColumn<double>("firstCharged");
    QTest::addColumn<double>("dueTotal");
    const QString repay = QStringLiteral("UPDATE TDKYDDetail SET GHStu = 1 WHERE ID = 1");
    // Stamps a run earlier on the same day as the run below.
    const QString runToday =
        QStringLiteral("UPDATE TPara SET LastDKPdDate = '2024-05-11 08:59:00'");
    const int due = int(OverdueInterestRun::Readiness::Due);
    const int doneToday = int(OverdueInterestRun::Readiness::AlreadyRunToday);
    // The run reads the lines again inside its transaction, so the line repaid during the count is
    // not charged and only the second line adds 10.
    QTest::newRow("line repaid here") << false << repay << due << 0.0 << 5010.0;
    QTest::newRow("line repaid elsewhere") << true << repay << due << 0.0 << 5010.0;
    // The stamp written elsewhere turns the run into AlreadyRunToday, and nothing is charged.
    QTest::newRow("run made elsewhere") << true << runToday << doneToday << 0.0 << 5000.0;
    // An unrelated change lets both lines be charged, 10 each.
    QTest::newRow("nothing overdue changed")
        << true << QStringLiteral("UPDATE TBuy SET Name = '李四' WHERE ID = 1") << due << 10.0
        << 5020.0;
}

void TestOverdueInterestRun::changesWhileTheCountIsShownAreTakenIntoAccount()
{
    QFETCH(bool, otherConnection);
    QFETCH(QString, change);
    QFETCH(int, readiness);
    QFETCH(double, firstCharged);
    QFETCH(double, dueTotal);
    CollectFixture f;
    f.setParameters(1, QString());
    // The customer and the first line both get ID 1, the ID that the change statements name.
    QCOMPARE(f.addCustomer(QStringLiteral("张三"), QString()), 1);
    const qint64 loan = f.addLoan(QStringLiteral("D1"), 1, 1, 3.0, 5000.0);
    QCOMPARE(f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 1000.0), 1);
    const qint64 second =
        f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 1000.0);

    FixedClock clock(at(2024, 5, 11, 9));
    QList<int> counted;
    const auto outcome = OverdueInterestRun(f.db(), clock)
                             .run({[&](int n) {
        counted.append(n);
        // The other connection opens the same database file with the fixture key.
        if (otherConnection)
            Database::open(f.folder().databaseFile(), CollectFixture::key()).execScript(change);
        else
            f.db().execScript(change);
                                   },
                                   {}});
    QCOMPARE(counted, QList<int>{2});
    QCOMPARE(int(outcome.readiness), readiness);
    QCOMPARE(f.real(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = 1")), firstCharged);
    // Only a run that is due charges the second line.
    const double secondCharged = readiness == int(OverdueInterestRun::Readiness::Due) ? 10.0 : 0.0;
    QCOMPARE(f.real(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = ?"), second),
             secondCharged);
    QCOMPARE(f.real(QStringLiteral("SELECT YingHTotal FROM TDKMain WHERE ID = ?"), loan), dueTotal);
}

void TestOverdueInterestRun::failureRollsBackTheWholeRun()
{
    CollectFixture f;
    f.setParameters(1, QString());
    const qint64 loan = f.addLoan(QStringLiteral("D1"), 1, 1, 3.0, 5000.0);
    const qint64 first =
        f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 1000.0);
    const qint64 second =
        f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 1000.0);
    // The trigger aborts updates of the second line only, so the run fails after the first line
    // has been charged.
    f.db().execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON TDKYDDetail "
                                     "WHEN NEW.ID = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                          .arg(second));

    FixedClock clock(at(2024, 5, 11, 9));
    // The failure comes out of run as a StoreError.
    QVERIFY_THROWS_EXCEPTION(StoreError, OverdueInterestRun(f.db(), clock).run());
    // The first line's charge, the loan total and the run date are all rolled back.
    QVERIFY(
        f.value(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE ID = ?"), first).isEmpty());
    QCOMPARE(f.real(QStringLiteral("SELECT YingHTotal FROM TDKMain WHERE ID = ?"), loan), 5000.0);
    QVERIFY(f.value(QStringLiteral("SELECT LastDKPdDate FROM TPara")).isEmpty());
}

void TestOverdueInterestRun::texts()
{
    // countMessage puts the count into its text.
    QCOMPARE(
        OverdueInterestRun::countMessage(12),
        QStringLiteral("有12条贷款记录已经逾期未归还，请点确认软件自动按日利息生成逾期利息！"));
    QCOMPARE(OverdueInterestRun::finishedCaption(), QStringLiteral("禾川贷款管理"));
}

QTEST_GUILESS_MAIN(TestOverdueInterestRun)
#include "tst_overdueinterestrun.moc"
