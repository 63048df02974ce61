/*
 * Tests CollectionNotice, which builds the amount and collection-history texts for one loan line,
 * and CollectionNoticeStore, which loads a line with its customer and saves a new notice. The pure
 * checks call amountText, breakdownText and historyWithNotice directly. The store checks build
 * rows with CollectFixture, then load or save through the store and read the result back. The
 * clock passed to save sets both the date prefix of the new history line and the stored
 * latest-notice time.
 */
#include "core/store/collectionnotice.h"
#include "core/store/collectionnoticestore.h"
#include "tests/support/collectfixture.h"

#include <QTest>

using namespace lend;
using lend::test::CollectFixture;

class TestCollectionNotice : public QObject
{
    Q_OBJECT

private slots:
    void amountsAndBreakdown_data();
    void amountsAndBreakdown();
    void historyKeepsTheNewestLinesThatFit_data();
    void historyKeepsTheNewestLinesThatFit();
    void loadsTheLineWithItsCustomer();
    void customerWithoutRowLeavesMobileEmpty();
    void savesTwoNoticesNewestFirst();
    void savingAMissingLineFails();
};

void TestCollectionNotice::amountsAndBreakdown_data()
{
    QTest::addColumn<double>("interestDue");
    QTest::addColumn<double>("interestRepaid");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("breakdown");

    // Principal 1000 due, 400 repaid; overdue interest 12.345 on the line.
    QTest::newRow("interest due: no overdue interest")
        << 50.0 << 20.0 << "630.00"
        << QStringLiteral("其中应还本金：600.00应还利息：30.00应还延期利息：0.00");
    // With no interest due, the 12.345 of overdue interest is added: 600 + 12.345 = 612.345, shown
    // as 612.35.
    QTest::newRow("no interest due: overdue interest counts")
        << 0.0 << 0.0 << "612.35"
        << QStringLiteral("其中应还本金：600.00应还利息：0.00应还延期利息：12.35");
    // Interest of 0.4 is treated as none, so overdue interest still counts: 600 + 0.4 + 12.345 =
    // 612.745, shown as 612.75, and the breakdown lists both parts.
    QTest::newRow("interest below half a yuan reads as none")
        << 0.4 << 0.0 << "612.75"
        << QStringLiteral("其中应还本金：600.00应还利息：0.40应还延期利息：12.35");
}

void TestCollectionNotice::amountsAndBreakdown()
{
    QFETCH(double, interestDue);
    QFETCH(double, interestRepaid);
    QFETCH(QString, amount);
    QFETCH(QString, breakdown);

    CollectionNotice notice;
    // Only these five amounts feed the two texts; 1000 − 400 leaves 600 of principal in every row.
    notice.principalDue = 1000.0;
    notice.principalRepaid = 400.0;
    notice.interestDue = interestDue;
    notice.interestRepaid = interestRepaid;
    notice.overdueInterest = 12.345;
    QCOMPARE(notice.amountText(), amount);
    QCOMPARE(notice.breakdownText(), breakdown);
}

void TestCollectionNotice::historyKeepsTheNewestLinesThatFit_data()
{
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("expected");

    const QString older = QStringLiteral("24-05-01 电话未接");
    // A first notice is a single line: the date as yy-MM-dd, a blank, then the remark.
    QTest::newRow("first notice") << QString() << QStringLiteral("已电话催收")
                                  << QStringLiteral("24-05-11 已电话催收");
    QTest::newRow("newest first") << older << QStringLiteral("上门催收")
                                  << QStringLiteral("24-05-11 上门催收\r\n") + older;
    // A trailing CR LF in the stored history is dropped, so no empty line follows the older entry.
    QTest::newRow("history with a trailing line end")
        << older + QStringLiteral("\r\n") << QStringLiteral("上门催收")
        << QStringLiteral("24-05-11 上门催收\r\n") + older;

    // Nine lines of 26 characters fill 9 × 26 + 8 × 2 = 250 characters exactly.
    QStringList nine;
    // Each line is the 9-character date prefix plus 17 characters, 26 in all.
    for (int i = 0; i < 9; ++i)
        nine.append(QStringLiteral("24-04-%1 ").arg(10 + i) + QString(17, QChar(u'催')));
    const QString remark(17, QChar(u'新'));
    const QString newLine = QStringLiteral("24-05-11 ") + remark;
    // Adding the new 26-character line would give 10 × 26 + 9 × 2 = 278 characters, so the oldest
    // line goes and the result is again 250.
    QTest::newRow("oldest line dropped to fit")
        << nine.join(QStringLiteral("\r\n")) << remark
        << (QStringList{newLine} + nine.mid(0, 8)).join(QStringLiteral("\r\n"));
    // The remark alone overflows, so it is cut to 241 characters (9 + 241 = 250) and no older line
    // fits.
    QTest::newRow("overlong remark cut to the column")
        << older << QString(300, QChar(u'长'))
        << (QStringLiteral("24-05-11 ") + QString(241, QChar(u'长')));
    // CR and LF each become a blank, so the remark stays on one history line with two blanks in
    // the middle.
    QTest::newRow("line breaks in the remark stay in one line")
        << QString() << QStringLiteral("甲\r\n乙") << QStringLiteral("24-05-11 甲  乙");
}

void TestCollectionNotice::historyKeepsTheNewestLinesThatFit()
{
    QFETCH(QString, history);
    QFETCH(QString, remark);
    QFETCH(QString, expected);

    const QString result =
        CollectionNotice::historyWithNotice(history, *Date::fromYmd(2024, 5, 11), remark);
    QCOMPARE(result, expected);
    // The capacity bound is checked for every row, including the rows that drop lines or cut the
    // remark.
    QVERIFY(result.size() <= CollectionNotice::kHistoryCapacity);
}

void TestCollectionNotice::loadsTheLineWithItsCustomer()
{
    CollectFixture f;
    const qint64 client =
        f.addCustomer(QStringLiteral("O'Brien 赵六"), QStringLiteral("13912345678"));
    const qint64 loan = f.addLoan(QStringLiteral("D1"), client, 1, 2.0, 1000.0);
    const qint64 line = f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 1050.0);
    // Sets 1000 of principal and 50 of interest with nothing repaid, which the amount text shows
    // as 1050.00.
    f.setLineAmounts(line, 1000.0, 0.0, 50.0, 0.0);

    const auto notice = CollectionNoticeStore(f.db()).load(line);
    QVERIFY(notice);
    QCOMPARE(notice->clientName, QStringLiteral("O'Brien 赵六"));
    QCOMPARE(notice->mobile, QStringLiteral("13912345678"));
    QCOMPARE(notice->agreedDateText(), QStringLiteral("2024-05-01"));
    QCOMPARE(notice->amountText(), QStringLiteral("1050.00"));
    // An id with no line gives an empty result rather than an error.
    QVERIFY(!CollectionNoticeStore(f.db()).load(line + 100));
}

void TestCollectionNotice::customerWithoutRowLeavesMobileEmpty()
{
    CollectFixture f;
    // Client 77 has no customer row; the notice still loads, with an empty name and mobile.
    const qint64 loan = f.addLoan(QStringLiteral("D1"), 77, 1, 2.0, 1000.0);
    const qint64 line = f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 100.0);
    const auto notice = CollectionNoticeStore(f.db()).load(line);
    QVERIFY(notice);
    QVERIFY(notice->clientName.isEmpty());
    QVERIFY(notice->mobile.isEmpty());
}

void TestCollectionNotice::savesTwoNoticesNewestFirst()
{
    CollectFixture f;
    const qint64 line = f.addLine(1, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 100.0);
    const qint64 other = f.addLine(1, QStringLiteral("D1"), QStringLiteral("2024-06-01"), 100.0);
    CollectionNoticeStore store(f.db());

    // 9 × 3600 seconds puts the first notice at nine o'clock.
    FixedClock clock(DateTime(*Date::fromYmd(2024, 5, 11), 9 * 3600));
    store.save(line, QStringLiteral("电话未接"), clock);
    // The second notice comes the next day at 16:05 (16 × 3600 + 5 × 60 seconds) and goes above
    // the first.
    clock.set(DateTime(*Date::fromYmd(2024, 5, 12), 16 * 3600 + 5 * 60));
    const QString history = store.save(line, QStringLiteral("承诺周五还款"), clock);

    const QString expected = QStringLiteral("24-05-12 承诺周五还款\r\n24-05-11 电话未接");
    QCOMPARE(history, expected);
    const auto notice = store.load(line);
    QCOMPARE(notice->history, expected);
    // Saving also stamps the line's latest-notice time from the clock.
    QCOMPARE(notice->latestNotice->toIsoDateTime(), QStringLiteral("2024-05-12 16:05:00"));
    // Another line of the same loan keeps an empty history, so save touches only the line it is
    // given.
    QVERIFY(store.load(other)->history.isEmpty());
    QCOMPARE(CollectionNotice::emptyRemarkMessage(), QStringLiteral("请输入催款说明！"));
}

void TestCollectionNotice::savingAMissingLineFails()
{
    CollectFixture f;
    FixedClock clock(DateTime(*Date::fromYmd(2024, 5, 11), 0));
    // Saving to a line id that does not exist throws StoreError instead of returning a history.
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             CollectionNoticeStore(f.db()).save(42, QStringLiteral("x"), clock));
}

QTEST_GUILESS_MAIN(TestCollectionNotice)
#include "tst_collectionnotice.moc"
