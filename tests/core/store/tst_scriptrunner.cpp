/*
 * Checks runScriptStatements on a fresh test database. It runs each given text, which may hold
 * several statements, inside a Transaction the caller already holds, and leaves the commit or
 * rollback to that Transaction. A failure names the position of the failing text. Statements that
 * control the transaction, SAVEPOINT included, are refused, and so is running with no transaction
 * open.
 */
#include "core/store/scriptrunner.h"
#include "tests/support/testdatabase.h"

#include <QTest>

using namespace lend;
using lend::test::TestDatabase;

class TestScriptRunner : public QObject
{
    Q_OBJECT

private slots:
    void runsEveryStatementInOrderInsideTheTransaction();
    void failingStatementIsNamedAndRollsBackWithTheTransaction();
    void refusesStatementsThatControlTheTransaction_data();
    void refusesStatementsThatControlTheTransaction();
    void refusesToRunWithoutATransaction();
};

namespace {
// Rows of `table`; -1 when there is no such table.
qint64 countOf(Database &db, const QString &table)
{
    // prepare throws StoreError for a missing table; returning -1 then lets a test assert that a
    // table was never created.
    try {
        Statement st = db.prepare(QStringLiteral("SELECT count(*) FROM ") + table);
        return st.step() ? st.integer(0) : -1;
    } catch (const StoreError &) {
        return -1;
    }
}
} // namespace

void TestScriptRunner::runsEveryStatementInOrderInsideTheTransaction()
{
    TestDatabase t;
    Transaction transaction(t.db());
    // The second text holds two statements; the blank one is skipped.
    runScriptStatements(t.db(), {"CREATE TABLE TNew (x INTEGER);\r\n",
                                 "INSERT INTO TNew VALUES (1); INSERT INTO TNew VALUES (2);",
                                 "  \r\n", "UPDATE TNew SET x = x * 10"});
    // The runner must leave the caller's transaction open, so committing stays with the caller.
    QVERIFY(t.db().inTransaction());
    transaction.commit();
    Statement st = t.db().prepare(QStringLiteral("SELECT sum(x) FROM TNew"));
    QVERIFY(st.step());
    // Both inserted rows are multiplied: 1×10 + 2×10 = 30.
    QCOMPARE(st.integer(0), 30);
}

void TestScriptRunner::failingStatementIsNamedAndRollsBackWithTheTransaction()
{
    TestDatabase t;
    const qint64 customers = countOf(t.db(), "TBuy");
    QString message;
    {
        Transaction transaction(t.db());
        try {
            runScriptStatements(t.db(), {"INSERT INTO TBuy (Name) VALUES ('x')",
                                         "CREATE TABLE TNew (x INTEGER)",
                                         "INSERT INTO TNoSuchTable VALUES (1)"});
        } catch (const StoreError &e) {
            message = e.message();
        }
    }
    // Texts are counted from 1, so the message names the third text even though the two before it
    // ran.
    QVERIFY2(message.startsWith(QStringLiteral("第 3 条语句：")), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("TNoSuchTable")));
    // Leaving the block destroys the Transaction without a commit, which undoes the insert and the
    // CREATE TABLE as well.
    QCOMPARE(countOf(t.db(), "TBuy"), customers);
    QCOMPARE(countOf(t.db(), "TNew"), -1);
}

void TestScriptRunner::refusesStatementsThatControlTheTransaction_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("commit") << "COMMIT";
    QTest::newRow("end") << "END TRANSACTION";
    QTest::newRow("rollback") << "ROLLBACK";
    QTest::newRow("begin") << "BEGIN";
    QTest::newRow("savepoint") << "SAVEPOINT s1";
    // A COMMIT that follows a valid statement in the same text must still be refused.
    QTest::newRow("commit after a statement") << "INSERT INTO TBuy (Name) VALUES ('y'); COMMIT;";
}

void TestScriptRunner::refusesStatementsThatControlTheTransaction()
{
    QFETCH(QString, statement);
    TestDatabase t;
    const qint64 customers = countOf(t.db(), "TBuy");
    {
        Transaction transaction(t.db());
        runScriptStatements(t.db(), {"INSERT INTO TBuy (Name) VALUES ('x')"});
        QVERIFY_THROWS_EXCEPTION(StoreError, runScriptStatements(t.db(), {statement}));
        // The refusal leaves the transaction open, so the earlier insert is still pending and is
        // undone at the end of the block.
        QVERIFY(t.db().inTransaction());
    }
    QCOMPARE(countOf(t.db(), "TBuy"), customers);
    // The refusal lasts only while scripts run.
    t.db().execScript(QStringLiteral("BEGIN; COMMIT;"));
}

void TestScriptRunner::refusesToRunWithoutATransaction()
{
    TestDatabase t;
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             runScriptStatements(t.db(), {"CREATE TABLE TNew (x INTEGER)"}));
    QCOMPARE(countOf(t.db(), "TNew"), -1);
}

QTEST_APPLESS_MAIN(TestScriptRunner)
#include "tst_scriptrunner.moc"
