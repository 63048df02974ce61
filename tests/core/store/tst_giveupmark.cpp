/*
 * Tests GiveUpMark, which marks a loan record as given up or back to normal. For each starting
 * state, the test checks the confirmation question shown for a named customer and the toggled
 * state. It then writes that state with setState into a fresh CollectFixture and reads the SZStu
 * column of TDKMain back. A second test checks that only the chosen loan row changes, and checks
 * the message shown when the list is empty.
 */
#include "core/store/giveupmark.h"
#include "tests/support/collectfixture.h"

#include <QTest>

using namespace lend;
using lend::test::CollectFixture;

class TestGiveUpMark : public QObject
{
    Q_OBJECT

private slots:
    void togglesWithItsQuestion_data();
    void togglesWithItsQuestion();
    void onlyTheChosenLoanChanges();
};

// State 2 toggles to 0 and gets the "cancel given up" question, so any state other than 0 is
// treated as given up.
void TestGiveUpMark::togglesWithItsQuestion_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("question");
    QTest::newRow("normal to given up")
        << 0 << 1
        << QStringLiteral("你确认将顾客[王五]的贷款记录标记为已放弃吗？\r"
                          "一旦标记为已放弃，未确认为收回的回款约定将不再纳入提醒！");
    QTest::newRow("given up to normal")
        << 1 << 0
        << QStringLiteral("你确认将顾客[王五]的贷款记录取消已放弃状态吗？\r"
                          "一旦标记为正常，未确认为收回的回款约定将重新纳入提醒！");
    QTest::newRow("any other state counts as given up")
        << 2 << 0
        << QStringLiteral("你确认将顾客[王五]的贷款记录取消已放弃状态吗？\r"
                          "一旦标记为正常，未确认为收回的回款约定将重新纳入提醒！");
}

void TestGiveUpMark::togglesWithItsQuestion()
{
    QFETCH(int, current);
    QFETCH(int, next);
    QFETCH(QString, question);

    // The customer name appears in brackets in the question, and the two sentences are separated
    // by "\r".
    QCOMPARE(GiveUpMark::question(QStringLiteral("王五"), current), question);
    QCOMPARE(GiveUpMark::toggled(current), next);

    // Each data row gets its own fixture; the loan is created in the row's current state before
    // the toggled state is written.
    CollectFixture f;
    const qint64 loan = f.addLoan(QStringLiteral("D1"), 1, 1, 2.0, 1000.0, current);
    GiveUpMark::setState(f.db(), loan, GiveUpMark::toggled(current));
    // SZStu is read back as text, hence the comparison against QString::number.
    QCOMPARE(f.value(QStringLiteral("SELECT SZStu FROM TDKMain WHERE ID = ?"), loan),
             QString::number(next));
}

void TestGiveUpMark::onlyTheChosenLoanChanges()
{
    CollectFixture f;
    const qint64 chosen = f.addLoan(QStringLiteral("D1"), 1, 1, 2.0, 1000.0);
    const qint64 other = f.addLoan(QStringLiteral("D2"), 1, 1, 2.0, 1000.0);
    // The other loan, added without a state argument, still reads "0" afterwards, so setState
    // touches only the row with the given ID.
    GiveUpMark::setState(f.db(), chosen, 1);
    QCOMPARE(f.value(QStringLiteral("SELECT SZStu FROM TDKMain WHERE ID = ?"), chosen),
             QStringLiteral("1"));
    QCOMPARE(f.value(QStringLiteral("SELECT SZStu FROM TDKMain WHERE ID = ?"), other),
             QStringLiteral("0"));
    QCOMPARE(GiveUpMark::emptyListMessage(), QStringLiteral("没有可标注为死帐的贷款记录"));
}

QTEST_GUILESS_MAIN(TestGiveUpMark)
#include "tst_giveupmark.moc"
