/*
 * Exercises the encrypted storage layer end to end: creating and reopening a book in a DataFolder,
 * refusing a wrong key, the cipher settings of every connection, and the defensive limits on
 * connections. It also covers upgrading and page-size conversion of older books, transactions,
 * change stamps, progress handlers, lock time-outs and the Chinese error texts. Some tests hand
 * the file to runSqlcipher3Shell to prove the result stays readable by SQLCipher 3. The helpers in
 * the anonymous namespace turn query results into strings and string lists, so whole result sets
 * can be compared with QCOMPARE.
 */
#include "core/common/appsettings.h"
#include "core/store/database.h"
#include "core/store/datafolder.h"
#include "core/store/engineversion.h"
#include "core/store/lprstore.h"
#include "core/store/schema.h"
#include "support/sqlcipher3shell.h"
#include "support/testdatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <thread>

using namespace lend;
using namespace lend::test;

namespace {

// The SHA-256 of the whole file, so that a test can tell whether a file changed at all by
// comparing two hashes.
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

// The "<no row>" text makes an empty result fail a comparison visibly, instead of matching an
// expected empty string.
QString firstValue(Database &db, const QString &sql)
{
    Statement st = db.prepare(sql);
    return st.step() ? st.text(0) : QStringLiteral("<no row>");
}

// Each row becomes one string of its fields joined by '|', so whole result sets compare as
// QStringLists.
QStringList rows(Database &db, const QString &sql)
{
    Statement st = db.prepare(sql);
    QStringList result;
    while (st.step()) {
        QStringList fields;
        for (int column = 0; column < st.columnCount(); ++column)
            fields << st.text(column);
        result << fields.join(u'|');
    }
    return result;
}

// The key the SQLCipher 3 fixture files were written with.
QString defaultKey()
{
    return QString::fromLatin1(AppSettings::kDefaultDatabaseKey);
}

// The fixture of structure version 1 copied into a fresh program folder.
void copyVersion1Book(const DataFolder &folder)
{
    // The copy would fail without the database folder, since QFile::copy does not create
    // directories.
    QVERIFY(QDir().mkpath(folder.dbFolder()));
    QVERIFY(QFile::copy(QStringLiteral(LEND_FIXTURES_DIR "/ZYDB-sqlcipher-3.4.1.dat"),
                        folder.databaseFile()));
    // Makes the copy writable whatever the fixture's own permissions are, because opening it
    // upgrades the file in place.
    QFile::setPermissions(folder.databaseFile(), QFile::ReadOwner | QFile::WriteOwner);
}

// Row counts of the tables of version 1, the rows an upgrade must keep.
QStringList version1RowCounts(Database &db)
{
    QStringList counts;
    // TLPR is left out because a version 1 book has no such table; counting its rows would fail
    // before the upgrade.
    for (const QString &table : Schema::tableNames())
        if (table != QLatin1String("TLPR"))
            counts << table + u'=' +
                          firstValue(db, QStringLiteral("SELECT count(*) FROM ") + table);
    return counts;
}

QString tableSql(Database &db, const QString &table)
{
    // Bound as a parameter; yields an empty string when no object has that name, which is how the
    // tests check that TLPR is absent.
    Statement st = db.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"));
    st.bind(1, table);
    return st.step() ? st.text(0) : QString();
}

// One "date|rate" line per entry, so that the rates stored in the book and the published ones
// compare as a single string.
QString lprRows(const std::vector<LprEntry> &entries)
{
    QStringList lines;
    for (const LprEntry &e : entries)
        lines << e.date.toIso() + u'|' + QString::number(e.rate);
    return lines.join(u'\n');
}

} // namespace

// Each slot builds its own book, either in a QTemporaryDir or through a TestDatabase, so that no
// test sees another's changes.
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
            Statement st = db.prepare(QStringLiteral(
                "SELECT SoftName, TQHintDays, YQLXCalc, LogPass, ClientVer FROM TPara"));
            QVERIFY(st.step());
            QCOMPARE(st.text(0), QStringLiteral("禾川民间借贷管理软件"));
            QCOMPARE(st.integer(1), 10);
            QCOMPARE(st.integer(2), 0);
            QCOMPARE(st.text(3), QString());
            QCOMPARE(st.text(4).size(), 10);
            // Creating a book writes exactly one TPara row, with the values checked above.
            QVERIFY(!st.step()); // exactly one row
            for (const char *column :
                 {"MainID", "BillID", "YDDate", "GHStu", "YCGHLX", "YCGHLXGHStu", "RecentTZDesp"})
                QVERIFY2(
                    columnsOf(db, QStringLiteral("TDKYDDetail")).contains(QLatin1String(column)),
                    column);
        }
        QVERIFY(folder.databaseExists());
        // Once creation is over, no ".new" file beside the book is left behind.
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
        // A wrong key must throw StoreError without writing anything; the unchanged hash proves
        // the file was left as it was.
        QVERIFY_THROWS_EXCEPTION(StoreError, t.folder().openOrCreate(QStringLiteral("wrong")));
        QCOMPARE(fileHash(file), before);
        // without the key the file is not a readable SQLite database
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A plain SQLite file starts with the text "SQLite format 3"; an encrypted one must not.
        QVERIFY(!f.read(16).startsWith("SQLite format 3"));
    }

    void theEngineIsTheOneInTheTree()
    {
        // The engine's runtime versions must match the versions passed in as build definitions.
        QCOMPARE(EngineVersion::sqlite(), QStringLiteral(LEND_SQLITE_VERSION));
        QCOMPARE(EngineVersion::sqlcipher(), QStringLiteral(LEND_SQLCIPHER_VERSION));
    }

    void everyConnectionUsesTheSqlCipher3FormatWith4KiBPages_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("value");
        QTest::newRow("page size") << "cipher_page_size"
                                   << "4096";
        QTest::newRow("key derivation") << "cipher_kdf_algorithm"
                                        << "PBKDF2_HMAC_SHA1";
        QTest::newRow("key derivation rounds") << "kdf_iter"
                                               << "64000";
        QTest::newRow("page authentication") << "cipher_hmac_algorithm"
                                             << "HMAC_SHA1";
    }
    // Each setting is checked on the connection that created the book and again on a reopened one,
    // so every open must apply it, not just the first.
    void everyConnectionUsesTheSqlCipher3FormatWith4KiBPages()
    {
        QFETCH(QString, setting);
        QFETCH(QString, value);
        lend::test::TestDatabase created;
        QCOMPARE(firstValue(created.db(), QStringLiteral("PRAGMA ") + setting), value);
        Database reopened = created.folder().openExisting(kTestKey);
        QCOMPARE(firstValue(reopened, QStringLiteral("PRAGMA ") + setting), value);
    }

    void connectionsRefuseWhatCouldDamageTheFile()
    {
        lend::test::TestDatabase t;
        QCOMPARE(firstValue(t.db(), QStringLiteral("PRAGMA trusted_schema")), QStringLiteral("0"));
        // Defensive mode: the schema is not writable and the journal cannot be switched off.
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 t.db().execScript(QStringLiteral(
                                     "PRAGMA writable_schema = ON; "
                                     "UPDATE sqlite_master SET sql = sql WHERE name = 'TBuy'")));
        // The answer "delete" shows that the request to switch the journal off was ignored.
        QCOMPARE(firstValue(t.db(), QStringLiteral("PRAGMA journal_mode = OFF")),
                 QStringLiteral("delete"));
        QVERIFY_THROWS_EXCEPTION(
            StoreError, t.db().execScript(QStringLiteral("SELECT load_extension('libm.so.6')")));
        // The single TPara row is still there, so none of the refused attempts changed the book.
        QCOMPARE(t.count(QStringLiteral("TPara")), 1);
    }

    void opensABookWrittenBySqlCipher3()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        QVERIFY(QDir().mkpath(folder.dbFolder()));
        QVERIFY(QFile::copy(QStringLiteral(LEND_FIXTURES_DIR "/ZYDB-sqlcipher-3.4.1.dat"),
                            folder.databaseFile()));
        {
            // The folder's openExisting upgrades the book as it opens it, so the data is read here
            // from the current structure version.
            Database db = folder.openExisting(defaultKey());
            QCOMPARE(rows(db, QStringLiteral("SELECT BillID, ClientID, Total, JDStart FROM TDKMain "
                                             "ORDER BY BillID")),
                     QStringList({QStringLiteral("D202104230001|1|2080000.0|2021-04-23"),
                                  QStringLiteral("D202105120001|2|28000.0|2021-05-12"),
                                  QStringLiteral("D202110030001|3|13000.0|2021-10-03"),
                                  QStringLiteral("D202308210001|1|180000.0|2023-08-21")}));
            QCOMPARE(
                rows(db, QStringLiteral("SELECT Name FROM TBuy ORDER BY ID")),
                QStringList({QStringLiteral("沈健"), QStringLiteral("杭州中和农业开发有限公司"),
                             QStringLiteral("孙平成")}));
            QCOMPARE(firstValue(db, QStringLiteral("SELECT count(*) FROM TDKYDDetail")),
                     QStringLiteral("60"));
            QCOMPARE(firstValue(db, QStringLiteral("SELECT ClientVer FROM TPara")),
                     QStringLiteral("2026121201"));
            QCOMPARE(Schema::version(db), Schema::kCurrentVersion); // upgraded on opening
            // The inner scope closes this connection before the book is reopened and read by the
            // SQLCipher 3 shell.
            db.execScript(QStringLiteral("INSERT INTO TBuy (Name) VALUES ('新客户')"));
        }
        // What this engine wrote into the old file reads back here and in SQLCipher 3.
        Database again = folder.openExisting(defaultKey());
        // The fixture holds three customers, so the new one gets ID 4.
        QCOMPARE(firstValue(again, QStringLiteral("SELECT Name FROM TBuy WHERE ID = 4")),
                 QStringLiteral("新客户"));
        // The shell must count the four customers and report "ok" for the integrity check.
        QCOMPARE(lend::test::runSqlcipher3Shell(
                     folder.databaseFile(), defaultKey(),
                     QStringLiteral("SELECT count(*) FROM TBuy; PRAGMA integrity_check;")),
                 QStringLiteral("4\nok\n"));
    }

    // A data folder of version 1 gains the LPR table with the published rates and keeps every
    // row; the file stays readable by SQLCipher 3.
    void version1FolderIsUpgradedOnOpen()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        copyVersion1Book(folder);
        QStringList before;
        {
            // Database::open does not upgrade, so this connection sees the book still at version 1
            // and without TLPR.
            Database raw = Database::open(folder.databaseFile(), defaultKey());
            QCOMPARE(Schema::version(raw), 1);
            QCOMPARE(tableSql(raw, QStringLiteral("TLPR")), QString());
            before = version1RowCounts(raw);
        }
        QVERIFY(before.contains(QStringLiteral("TDKYDDetail=60")));
        // Only the folder's openExisting runs the upgrade.
        Database db = folder.openExisting(defaultKey());
        QCOMPARE(Schema::version(db), Schema::kCurrentVersion);
        QCOMPARE(version1RowCounts(db), before);
        QCOMPARE(lprRows(LprStore(db, SystemClock()).list()), lprRows(publishedLpr()));

        // A new folder serves as the reference: the upgraded book must have the same TLPR
        // definition and the same indexes.
        QTemporaryDir freshDir;
        Database fresh = DataFolder(freshDir.path()).openOrCreate(kTestKey);
        QCOMPARE(tableSql(db, QStringLiteral("TLPR")), tableSql(fresh, QStringLiteral("TLPR")));
        // The covering indexes of later versions are there too, the same as in a new folder.
        const QString indexes = QStringLiteral(
            "SELECT name || ' ' || sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
            "ORDER BY name");
        QCOMPARE(rows(db, indexes), rows(fresh, indexes));
        QVERIFY(rows(db, indexes).join(u'\n').contains(QStringLiteral("TDKYDDetail_OpenByDate")));
        QCOMPARE(lprRows(LprStore(fresh, SystemClock()).list()), lprRows(publishedLpr()));
        // SQLCipher 3 must still be able to read the upgraded file, including the LPR rows that
        // were added to it.
        QCOMPARE(lend::test::runSqlcipher3Shell(folder.databaseFile(), defaultKey(),
                                                QStringLiteral("SELECT count(*) FROM TLPR;")),
                 QStringLiteral("13\n"));
    }

    // The upgrade runs in one transaction: when a step fails, the file stays at version 1.
    void failedUpgradeChangesNothing()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        copyVersion1Book(folder);
        QStringList before;
        {
            Database raw = Database::open(folder.databaseFile(), defaultKey());
            // A TLPR of the wrong shape, planted in advance, makes one step of the upgrade fail.
            raw.execScript(QStringLiteral("CREATE TABLE TLPR (Other INTEGER)"));
            before = version1RowCounts(raw);
        }
        // The exception must leave no part of the upgrade behind: the version is still 1, the
        // planted table is unchanged and every row count is the same.
        QVERIFY_THROWS_EXCEPTION(StoreError, folder.openExisting(defaultKey()));
        Database raw = Database::open(folder.databaseFile(), defaultKey());
        QCOMPARE(Schema::version(raw), 1);
        QCOMPARE(columnsOf(raw, QStringLiteral("TLPR")), QStringList{QStringLiteral("Other")});
        QCOMPARE(version1RowCounts(raw), before);
    }

    void sqlCipher3ReadsABookWrittenHere()
    {
        lend::test::TestDatabase t;
        t.addCustomer(QStringLiteral("王芳"));
        QCOMPARE(lend::test::runSqlcipher3Shell(
                     t.folder().databaseFile(), kTestKey,
                     QStringLiteral("SELECT count(*) FROM TPara; SELECT Name FROM TBuy; "
                                    "PRAGMA integrity_check;")),
                 QStringLiteral("1\n王芳\nok\n"));
    }

    void apostrophesAreStoredAndFound()
    {
        lend::test::TestDatabase t;
        Statement insert = t.db().prepare(QStringLiteral("INSERT INTO TBuy (Name) VALUES (?)"));
        // The quote and the SQL inside the bound text are stored as plain text, so the table
        // survives and exactly that name is found.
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
            // Leaving the scope without commit() rolls the insert back.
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
        // The stamp does not move while only reads happen: count() leaves it as it was.
        const Database::ChangeStamp start = t.db().changeStamp();
        QCOMPARE(t.count(QStringLiteral("TBuy")), 0);
        QCOMPARE(t.db().changeStamp(), start);
        t.addCustomer(QStringLiteral("甲"));
        const Database::ChangeStamp afterOwn = t.db().changeStamp();
        QVERIFY(afterOwn != start);
        Database other = t.folder().openExisting(lend::test::kTestKey);
        other.execScript(QStringLiteral("INSERT INTO TBuy (Name) VALUES ('乙')"));
        // A commit made through a second connection to the same file must also move the stamp seen
        // by the first one.
        QVERIFY(t.db().changeStamp() != afterOwn);
    }

    // The handler is called while a statement runs, survives a move of the connection, and
    // stops the statement when it answers false; removed, it is called no more.
    void progressHandlerWatchesAndStopsLongStatements()
    {
        lend::test::TestDatabase t;
        const QString counting = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
            "SELECT count(*) FROM n");
        int calls = 0;
        // A handler that always answers true lets the statement finish; it is set before the move
        // to check that the move keeps it.
        t.db().setProgressHandler([&calls] { return ++calls > 0; }, 1000);
        Database moved = std::move(t.db());
        QCOMPARE(firstValue(moved, counting), QStringLiteral("200000"));
        QVERIFY2(calls > 10, qPrintable(QString::number(calls)));

        calls = 0;
        // Answers false on its third call, which stops the statement with a StoreError after
        // exactly three calls.
        moved.setProgressHandler([&calls] { return ++calls < 3; }, 1000);
        QVERIFY_THROWS_EXCEPTION(StoreError, firstValue(moved, counting));
        QCOMPARE(calls, 3);

        calls = 0;
        // An empty function removes the handler, so the statement then runs without any calls.
        moved.setProgressHandler({});
        QCOMPARE(firstValue(moved, counting), QStringLiteral("200000"));
        QCOMPARE(calls, 0);
        // Hands the connection back to the fixture it was moved out of.
        t.db() = std::move(moved);
    }

    // Another program's lock that outlasts the time-out is named as such, never blamed on the
    // key, both when the book is opened and when a statement runs on an open connection.
    void aLockOutlastingTheTimeOutIsReportedAsBusy()
    {
        lend::test::TestDatabase t;
        const QString file = t.folder().databaseFile();
        // Opened before the lock is taken, so that this connection's 50 ms time-out can be tested
        // on a statement and not only on opening.
        Database waiting = Database::open(file, kTestKey, Database::OpenMode::ExistingOnly,
                                          std::chrono::milliseconds(50));
        Database holder = t.folder().openExisting(kTestKey);
        // The exclusive transaction stays open until the COMMIT further down, so every other
        // connection stays locked out until then.
        holder.execScript(
            QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO TBuy (Name) VALUES ('held')"));
        const QString lockText = QStringLiteral("数据正被另一个程序使用，请稍后再试");
        try {
            Database::open(file, kTestKey, Database::OpenMode::ExistingOnly,
                           std::chrono::milliseconds(50));
            QFAIL("opened a book whose lock another connection holds");
        } catch (const StoreError &error) {
            QCOMPARE(error.kind(), StoreError::Kind::Busy);
            QVERIFY2(error.message().startsWith(lockText), qPrintable(error.message()));
            // A lock must never be reported as a key problem, so the message may not contain the
            // word for the key.
            QVERIFY(!error.message().contains(QStringLiteral("密钥")));
        }
        try {
            waiting.execScript(QStringLiteral("INSERT INTO TBuy (Name) VALUES ('late')"));
            QFAIL("wrote past another connection's lock");
        } catch (const StoreError &error) {
            QCOMPARE(error.kind(), StoreError::Kind::Busy);
            QVERIFY2(error.message().startsWith(lockText), qPrintable(error.message()));
        }
        holder.execScript(QStringLiteral("COMMIT"));
        waiting.execScript(QStringLiteral("INSERT INTO TBuy (Name) VALUES ('late')"));
        // Once the lock is released, the late write succeeds, and both rows, 'held' and 'late',
        // are there.
        QCOMPARE(t.count(QStringLiteral("TBuy")), 2);
    }

    // A lock released within the time-out is waited for: the open succeeds and sees the commit.
    void aLockReleasedWithinTheTimeOutIsWaitedFor()
    {
        lend::test::TestDatabase t;
        Database holder = t.folder().openExisting(kTestKey);
        holder.execScript(
            QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO TBuy (Name) VALUES ('held')"));
        // Commits after 200 ms, well within the 60 s time-out given to the open below.
        std::thread release([&holder] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            holder.execScript(QStringLiteral("COMMIT"));
        });
        std::optional<Database> opened;
        QString failure;
        // The failure text is only kept here, because release.join() must run before any check can
        // return from the test; returning with a thread that is still joinable would end the
        // program.
        try {
            opened.emplace(Database::open(t.folder().databaseFile(), kTestKey,
                                          Database::OpenMode::ExistingOnly,
                                          std::chrono::milliseconds(60000)));
        } catch (const StoreError &error) {
            failure = error.message();
        }
        release.join();
        QVERIFY2(opened.has_value(), qPrintable(failure));
        QCOMPARE(firstValue(*opened, QStringLiteral("SELECT Name FROM TBuy")),
                 QStringLiteral("held"));
    }

    // Every table and column of the current structure is looked for; extra ones are allowed.
    void missingPartsOfTheStructureAreNamed_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("complete, with an extra table and column")
            << "CREATE TABLE Extra (x); ALTER TABLE TBuy ADD COLUMN Extra TEXT" << QStringList();
        QTest::newRow("a table") << "DROP TABLE TProviderClass"
                                 << QStringList{QStringLiteral("TProviderClass")};
        QTest::newRow("two columns")
            << "ALTER TABLE TPara DROP COLUMN LogPass; ALTER TABLE TDKYDDetail DROP COLUMN RLL"
            << QStringList{QStringLiteral("TDKYDDetail.RLL"), QStringLiteral("TPara.LogPass")};
    }
    // A new book must first report nothing missing; missing parts are named as "Table" or
    // "Table.Column".
    void missingPartsOfTheStructureAreNamed()
    {
        QFETCH(QString, damage);
        QFETCH(QStringList, missing);
        lend::test::TestDatabase t;
        QCOMPARE(Schema::missingParts(t.db()), QStringList());
        t.db().execScript(damage);
        QStringList found = Schema::missingParts(t.db());
        // Sorted so that the comparison does not depend on the order in which missing parts are
        // reported.
        found.sort();
        QCOMPARE(found, missing);
    }

    // A book of an earlier build with SQLCipher 3's 1 KiB pages opens: it is copied to Bak/ as
    // it was, then converted to the current page size with every row and its structure version.
    void aBookWith1KiBPagesIsConvertedAfterABackup()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        QVERIFY(QDir().mkpath(folder.dbFolder()));
        {
            // Builds a book the way an earlier build did, with 1 KiB pages, and gives it a
            // structure version and one row.
            Database legacy = Database::openWithPageSize(folder.databaseFile(), kTestKey, 1024,
                                                         Database::OpenMode::CreateIfMissing);
            Schema::create(legacy, QStringLiteral("2013111401"));
            legacy.execScript(QStringLiteral("INSERT INTO TBuy (Name) VALUES ('老客户')"));
        }
        // The plain open uses the current page size and refuses this file; its hash is taken
        // before any conversion.
        QVERIFY_THROWS_EXCEPTION(StoreError, Database::open(folder.databaseFile(), kTestKey));
        const QByteArray original = fileHash(folder.databaseFile());

        {
            // The folder's openOrCreate backs the file up, converts it to the current page size
            // and upgrades its structure.
            Database db = folder.openOrCreate(kTestKey);
            QCOMPARE(firstValue(db, QStringLiteral("SELECT Name FROM TBuy")),
                     QStringLiteral("老客户"));
            QCOMPARE(Schema::version(db), Schema::kCurrentVersion);
            QCOMPARE(Schema::missingParts(db), QStringList());
        }
        Database reopened = Database::open(folder.databaseFile(), kTestKey);
        QCOMPARE(firstValue(reopened, QStringLiteral("SELECT count(*) FROM TBuy")),
                 QStringLiteral("1"));
        // The backup must be byte for byte the file as it was before conversion, and no ".convert"
        // work file may remain.
        QCOMPARE(fileHash(folder.pageConversionBackupFile()), original);
        QVERIFY(!QFileInfo::exists(folder.databaseFile() + QStringLiteral(".convert")));
        // A file under another key is still refused and left as it is.
        QVERIFY_THROWS_EXCEPTION(StoreError, folder.openExisting(QStringLiteral("wrong")));
    }

    // The engine's English reaches a person only after a Chinese sentence saying what happened.
    void engineFailuresAreExplainedInChinese()
    {
        lend::test::TestDatabase t;
        t.db().execScript(QStringLiteral("CREATE TABLE Filler (x)"));
        Statement pages = t.db().prepare(QStringLiteral("PRAGMA page_count"));
        QVERIFY(pages.step());
        const qint64 pageCount = pages.integer(0);
        // Reset so that the statement is not still active when the page limit is changed.
        pages.reset();
        // Caps the file at its present size, so that any insert that needs a new page fails as if
        // the disk were full.
        t.db().execScript(QStringLiteral("PRAGMA max_page_count = %1").arg(pageCount));
        try {
            t.db().execScript(QStringLiteral("INSERT INTO Filler SELECT randomblob(100000)"));
            QFAIL("wrote past the size limit");
        } catch (const StoreError &error) {
            // The Chinese explanation comes first, and SQLite's own English text follows in the
            // same message.
            QVERIFY2(error.message().startsWith(QStringLiteral("磁盘已满")),
                     qPrintable(error.message()));
            QVERIFY2(error.message().contains(QStringLiteral("database or disk is full")),
                     qPrintable(error.message()));
            // A full disk is reported as Other, not as Busy.
            QCOMPARE(error.kind(), StoreError::Kind::Other);
        }
    }
};

QTEST_GUILESS_MAIN(TestDatabaseLayer)
#include "tst_database.moc"
