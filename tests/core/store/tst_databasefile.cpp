// The consistent copy of an open database: the encrypted bytes as committed, taken while every
// writer is held off, checked with the key, and never left half-written.
#include "core/store/databasefile.h"
#include "support/testdatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;
using lend::test::kTestKey;
using lend::test::TestDatabase;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList customerNames(Database &db)
{
    QStringList names;
    Statement st = db.prepare(QStringLiteral("SELECT Name FROM TBuy ORDER BY ID"));
    while (st.step())
        names << st.text(0);
    return names;
}

} // namespace

class TestDatabaseFile : public QObject
{
    Q_OBJECT

private slots:
    // The copy is the file byte for byte, reads back with the key, passes the checks of a
    // restore, and reports its progress up to the whole.
    void copyIsTheCommittedFile()
    {
        TestDatabase t;
        t.addCustomer(QStringLiteral("王芳"));
        t.addCustomer(QStringLiteral("O'Neil"));
        QTemporaryDir out;
        const QString copy = out.filePath(QStringLiteral("ZYDB.dat"));
        QList<double> heard;
        DatabaseFile::snapshot(t.db(), copy, kTestKey, [&heard](double done) { heard << done; });

        QCOMPARE(bytesOf(copy), bytesOf(t.folder().databaseFile()));
        QVERIFY(!DatabaseFile::verify(copy, kTestKey));
        Database opened = Database::open(copy, kTestKey);
        QCOMPARE(customerNames(opened),
                 QStringList({QStringLiteral("王芳"), QStringLiteral("O'Neil")}));
        QVERIFY(!heard.isEmpty());
        QCOMPARE(heard.last(), 1.0);
        QVERIFY(std::is_sorted(heard.begin(), heard.end()));
    }

    // Another connection that is writing can neither commit while the copy is taken nor get its
    // uncommitted row into it; it commits once the copy is done.
    void writerIsHeldOffDuringTheCopy()
    {
        TestDatabase t;
        t.addCustomer(QStringLiteral("王芳"));
        Database writer = Database::open(t.folder().databaseFile(), kTestKey);
        writer.execScript(QStringLiteral("PRAGMA busy_timeout = 0"));
        Transaction tx(writer);
        writer.execScript(QStringLiteral("INSERT INTO TBuy (Name) VALUES ('李四')"));

        QTemporaryDir out;
        const QString copy = out.filePath(QStringLiteral("ZYDB.dat"));
        int refusedCommits = 0;
        DatabaseFile::snapshot(t.db(), copy, kTestKey, [&](double) {
            try {
                writer.execScript(QStringLiteral("COMMIT"));
            } catch (const StoreError &) {
                ++refusedCommits;
            }
        });
        QVERIFY(refusedCommits > 0);
        QVERIFY(writer.inTransaction());
        tx.commit();

        Database copied = Database::open(copy, kTestKey);
        QCOMPARE(customerNames(copied), QStringList{QStringLiteral("王芳")});
        QCOMPARE(customerNames(t.db()),
                 QStringList({QStringLiteral("王芳"), QStringLiteral("李四")}));
    }

    // Refusals leave no copy behind and an existing file as it was.
    void refusals()
    {
        TestDatabase t;
        QTemporaryDir out;
        const QString existing = out.filePath(QStringLiteral("there.dat"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
        file.close();
        QVERIFY_THROWS_EXCEPTION(StoreError, DatabaseFile::snapshot(t.db(), existing, kTestKey));
        QCOMPARE(bytesOf(existing), QByteArray("keep"));

        const QString copy = out.filePath(QStringLiteral("ZYDB.dat"));
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 DatabaseFile::snapshot(t.db(), copy, QStringLiteral("wrong-key")));
        QVERIFY(!QFile::exists(copy));
        {
            Transaction open(t.db());
            QVERIFY_THROWS_EXCEPTION(StoreError, DatabaseFile::snapshot(t.db(), copy, kTestKey));
        }
        QVERIFY(!QFile::exists(copy));
        // A file another program switched to write-ahead logging keeps commits beside it.
        t.db().execScript(QStringLiteral("PRAGMA journal_mode = WAL"));
        QVERIFY_THROWS_EXCEPTION(StoreError, DatabaseFile::snapshot(t.db(), copy, kTestKey));
        QVERIFY(!QFile::exists(copy));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseFile)
#include "tst_databasefile.moc"
