#include "core/store/database.h"
#include "core/store/datafolder.h"
#include "core/store/schema.h"
#include "support/testdatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList columnsOf(Database &db, const QString &table)
{
    Statement st = db.prepare(QStringLiteral("PRAGMA table_info(") + table + QStringLiteral(")"));
    QStringList names;
    while (st.step())
        names << st.text(1);
    return names;
}

} // namespace

class TestDatabaseLayer : public QObject
{
    Q_OBJECT
private slots:
    void createdFromNothingAndReopened()
    {
        QTemporaryDir dir;
        DataFolder folder(dir.path());
        QVERIFY(!folder.databaseExists());
        {
            Database db = folder.openOrCreate(kTestKey);
            Statement st = db.prepare(QStringLiteral("SELECT SoftName, TQHintDays, YQLXCalc, LogPass, ClientVer FROM TPara"));
            QVERIFY(st.step());
            QCOMPARE(st.text(0), QStringLiteral("禾川民间借贷管理软件"));
            QCOMPARE(st.integer(1), 10);
            QCOMPARE(st.integer(2), 0);
            QCOMPARE(st.text(3), QString());
            QCOMPARE(st.text(4).size(), 10);
            QVERIFY(!st.step()); // exactly one row
            for (const char *column : {"MainID", "BillID", "YDDate", "GHStu", "YCGHLX", "YCGHLXGHStu", "RecentTZDesp"})
                QVERIFY2(columnsOf(db, QStringLiteral("TDKYDDetail")).contains(QLatin1String(column)), column);
        }
        QVERIFY(folder.databaseExists());
        QVERIFY(!QFile::exists(folder.databaseFile() + QStringLiteral(".new")));
        Database again = folder.openExisting(kTestKey);
        QCOMPARE(columnsOf(again, QStringLiteral("TRZMain")).size(), 16);
    }

    void wrongKeyIsRefusedAndTheFileKept()
    {
        lend::test::TestDatabase t;
        const QString file = t.folder().databaseFile();
        t.db().execScript(QStringLiteral("INSERT INTO TBuy (Name) VALUES ('x')"));
        const QByteArray before = fileHash(file);
        QVERIFY_THROWS_EXCEPTION(StoreError, t.folder().openOrCreate(QStringLiteral("wrong")));
        QCOMPARE(fileHash(file), before);
        // without the key the file is not a readable SQLite database
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.read(16).startsWith("SQLite format 3"));
    }

    void apostrophesAreStoredAndFound()
    {
        lend::test::TestDatabase t;
        Statement insert = t.db().prepare(QStringLiteral("INSERT INTO TBuy (Name) VALUES (?)"));
        insert.bind(1, QStringLiteral("O'Neil'); DROP TABLE TBuy; --"));
        insert.exec();
        Statement find = t.db().prepare(QStringLiteral("SELECT count(*) FROM TBuy WHERE Name = ?"));
        find.bind(1, QStringLiteral("O'Neil'); DROP TABLE TBuy; --"));
        QVERIFY(find.step());
        QCOMPARE(find.integer(0), 1);
    }

    void transactionRollsBackUnlessCommitted()
    {
        lend::test::TestDatabase t;
        {
            Transaction tx(t.db());
            t.db().execScript(QStringLiteral("INSERT INTO TBuy (Name) VALUES ('a')"));
        }
        QCOMPARE(t.count(QStringLiteral("TBuy")), 0);
        {
            Transaction tx(t.db());
            t.db().execScript(QStringLiteral("INSERT INTO TBuy (Name) VALUES ('a')"));
            tx.commit();
        }
        QCOMPARE(t.count(QStringLiteral("TBuy")), 1);
    }

    void knowsWhetherATransactionIsOpen()
    {
        lend::test::TestDatabase t;
        QVERIFY(!t.db().inTransaction());
        {
            Transaction tx(t.db());
            QVERIFY(t.db().inTransaction());
            tx.commit();
            QVERIFY(!t.db().inTransaction());
        }
        {
            Transaction tx(t.db());
            QVERIFY(t.db().inTransaction());
        }
        QVERIFY(!t.db().inTransaction()); // rolled back
        // A failed statement inside a transaction leaves it open until it is ended.
        Transaction tx(t.db());
        QVERIFY_THROWS_EXCEPTION(
            StoreError, t.db().execScript(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)")));
        QVERIFY(t.db().inTransaction());
    }

    // The stamp moves with every commit, whether by this connection or another one, and stays
    // put while only reads happen.
    void changeStampFollowsCommits()
    {
        lend::test::TestDatabase t;
        const Database::ChangeStamp start = t.db().changeStamp();
        QCOMPARE(t.count(QStringLiteral("TBuy")), 0);
        QCOMPARE(t.db().changeStamp(), start);
        t.addCustomer(QStringLiteral("甲"));
        const Database::ChangeStamp afterOwn = t.db().changeStamp();
        QVERIFY(afterOwn != start);
        Database other = t.folder().openExisting(lend::test::kTestKey);
        other.execScript(QStringLiteral("INSERT INTO TBuy (Name) VALUES ('乙')"));
        QVERIFY(t.db().changeStamp() != afterOwn);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseLayer)
#include "tst_database.moc"
