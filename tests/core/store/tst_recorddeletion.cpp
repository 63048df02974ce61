/*
 * Tests RecordDeletion on loans (TDKMain with lines in TDKYDDetail) and financing records (TRZMain
 * with lines in TRZDetail) built through CollectFixture. A record and its lines are removed unless
 * one of its lines has state 1, in which case nothing is removed. Each slot adds a second record
 * to show that only the chosen record's rows go, and checks that attachments in TDKFJ stay. A slot
 * with a trigger shows that a failure partway through throws StoreError and leaves the tables as
 * they were.
 */
#include "core/store/recorddeletion.h"
#include "tests/support/collectfixture.h"

#include <QTest>

using namespace lend;
using lend::test::CollectFixture;
using Kind = RecordDeletion::Kind;

class TestRecordDeletion : public QObject
{
    Q_OBJECT

private slots:
    void loanDeletedUnlessALineIsRepaid_data();
    void loanDeletedUnlessALineIsRepaid();
    void loanRepaidLineFoundByBillNumberBlocks();
    void financingDeletedUnlessALineIsPaid_data();
    void financingDeletedUnlessALineIsPaid();
    void failureChangesNothing();
    void texts();
};

void TestRecordDeletion::loanDeletedUnlessALineIsRepaid_data()
{
    // In these rows a line in state 1 blocks deletion, while states 0 and 2 do not.
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("no lines") << QList<int>{} << true;
    QTest::newRow("open lines") << QList<int>{0, 0} << true;
    QTest::newRow("partly repaid does not block") << QList<int>{2, 0} << true;
    QTest::newRow("one repaid line blocks") << QList<int>{1, 0, 2} << false;
}

void TestRecordDeletion::loanDeletedUnlessALineIsRepaid()
{
    QFETCH(QList<int>, states);
    QFETCH(bool, deleted);

    CollectFixture f;
    const qint64 loan = f.addLoan(QStringLiteral("D1"), 1, 1, 2.0, 1000.0);
    for (int state : states)
        f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 100.0, state);
    // A second loan, D2, with one line of its own, shows that only D1's lines are deleted.
    const qint64 other = f.addLoan(QStringLiteral("D2"), 1, 1, 2.0, 1000.0);
    f.addLine(other, QStringLiteral("D2"), QStringLiteral("2024-05-01"), 100.0);
    // An attachment for D1 that must still be there after D1 is deleted.
    f.db().execScript(QStringLiteral("INSERT INTO TDKFJ (BillID, FJName) VALUES ('D1', 'a.jpg')"));

    // hasSettledLines must give the same answer that remove acts on.
    QCOMPARE(RecordDeletion::hasSettledLines(f.db(), Kind::Loan, loan), !deleted);
    const auto result = RecordDeletion::remove(f.db(), Kind::Loan, loan);
    QCOMPARE(result, deleted ? RecordDeletion::Result::Deleted : RecordDeletion::Result::Refused);
    QCOMPARE(f.count(QStringLiteral("TDKMain")), deleted ? 1 : 2);
    // When D1 is deleted only D2's line is left (1). When it is refused, all of D1's lines plus
    // D2's remain.
    QCOMPARE(f.count(QStringLiteral("TDKYDDetail")), deleted ? 1 : states.size() + 1);
    // The other loan keeps its line; attachments stay.
    QCOMPARE(f.value(QStringLiteral("SELECT count(*) FROM TDKYDDetail WHERE MainID = ?"), other),
             QStringLiteral("1"));
    QCOMPARE(f.count(QStringLiteral("TDKFJ")), 1);
}

void TestRecordDeletion::loanRepaidLineFoundByBillNumberBlocks()
{
    CollectFixture f;
    const qint64 loan = f.addLoan(QStringLiteral("D1"), 1, 1, 2.0, 1000.0);
    // A repaid line that names the loan only by its bill number.
    f.addLine(0, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 100.0, 1);
    QCOMPARE(RecordDeletion::remove(f.db(), Kind::Loan, loan), RecordDeletion::Result::Refused);
    QCOMPARE(f.count(QStringLiteral("TDKMain")), 1);
}

void TestRecordDeletion::financingDeletedUnlessALineIsPaid_data()
{
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("unpaid lines") << QList<int>{0, 0} << true;
    QTest::newRow("a paid line blocks") << QList<int>{0, 1} << false;
}

void TestRecordDeletion::financingDeletedUnlessALineIsPaid()
{
    QFETCH(QList<int>, states);
    QFETCH(bool, deleted);

    CollectFixture f;
    const qint64 record = f.addFinancing(QStringLiteral("R1"));
    for (int state : states)
        f.addFinancingLine(record, QStringLiteral("R1"), state);
    const qint64 other = f.addFinancing(QStringLiteral("R2"));
    // R2's paid line belongs to another record, so it does not stop R1 from being deleted.
    f.addFinancingLine(other, QStringLiteral("R2"), 1);

    QCOMPARE(RecordDeletion::remove(f.db(), Kind::Financing, record),
             deleted ? RecordDeletion::Result::Deleted : RecordDeletion::Result::Refused);
    QCOMPARE(f.count(QStringLiteral("TRZMain")), deleted ? 1 : 2);
    QCOMPARE(f.count(QStringLiteral("TRZDetail")), deleted ? 1 : states.size() + 1);
}

void TestRecordDeletion::failureChangesNothing()
{
    CollectFixture f;
    const qint64 loan = f.addLoan(QStringLiteral("D1"), 1, 1, 2.0, 1000.0);
    f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 100.0);
    // The trigger aborts any delete on TDKMain, so remove fails after it has already deleted the
    // detail rows.
    f.db().execScript(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON TDKMain "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QVERIFY_THROWS_EXCEPTION(StoreError, RecordDeletion::remove(f.db(), Kind::Loan, loan));
    // The lines deleted first come back with the rollback.
    QCOMPARE(f.count(QStringLiteral("TDKYDDetail")), 1);
    QCOMPARE(f.count(QStringLiteral("TDKMain")), 1);
}

void TestRecordDeletion::texts()
{
    // The texts shown when a loan deletion is refused, when asking for confirmation, and when
    // deletion fails.
    QCOMPARE(RecordDeletion::refusalText(Kind::Loan),
             QStringLiteral("选定贷款单存在已归还记录，不能删除！"));
    QCOMPARE(RecordDeletion::questionText(Kind::Loan),
             QStringLiteral("您确认删除选定的贷款记录吗？"));
    QCOMPARE(RecordDeletion::failureText(), QStringLiteral("删除数据发生错误！"));
}

QTEST_GUILESS_MAIN(TestRecordDeletion)
#include "tst_recorddeletion.moc"
