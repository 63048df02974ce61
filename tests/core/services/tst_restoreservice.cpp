/*
 * Exercises RestoreService on archives made by BackupService from a CollectFixture book, then
 * damaged or rebuilt with ZipArchive and SQLCipher. Each test fills the book, takes a backup,
 * changes the book further and closes its database. It then runs a restore with a FixedClock set
 * to kNow. A refusal is checked by comparing a byte snapshot of the database folder before and
 * after, and by the absence of a Bak folder. A success is checked by reopening the database and
 * reading the loan bill IDs. The clock fixes the name of the automatic backup written before files
 * are replaced.
 */
#include "core/services/backupservice.h"
#include "core/services/restoreservice.h"
#include "core/services/stagedfiles.h"
#include "core/services/ziparchive.h"
#include "core/store/schema.h"
#include "tests/support/collectfixture.h"
#include "tests/support/sqlcipher3shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;
using lend::test::CollectFixture;

namespace {

// QVERIFY2 and QCOMPARE return only from this helper on failure, so the calling test goes on after
// a failed write and fails later on its own checks.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing file and an empty one compare
    // equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of a folder with its bytes, to show that nothing changed.
QMap<QString, QByteArray> contentsOf(const QString &folder)
{
    // Keyed by file name, so comparing two snapshots is independent of listing order and catches
    // added, removed and changed files. Hidden files count, but subfolders are not listed at all.
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        files.insert(name, readFile(dir.filePath(name)));
    return files;
}

QString loanBills(Database &db)
{
    // group_concat joins the BillID of every row with commas; for loans D1 then D2 the tests
    // expect "D1,D2".
    Statement st = db.prepare(QStringLiteral("SELECT group_concat(BillID) FROM TDKMain"));
    return st.step() ? st.text(0) : QString();
}

QString backupOf(CollectFixture &f, const QString &name)
{
    // The archive is written in the program folder, outside the database folder, so it never
    // appears in a contentsOf(dbFolder) snapshot.
    const QString path = f.folder().programPath() + name;
    const ServiceOutcome outcome =
        BackupService(f.folder(), f.db(), CollectFixture::key()).create(path);
    // A failed backup gives an empty path, which every caller checks with isEmpty.
    return outcome.ok ? path : QString();
}

const DateTime kNow(*Date::fromYmd(2024, 5, 11), 9 * 3600 + 30 * 60);

} // namespace

// Each slot builds its own fixture and temporary folders, so no test depends on what an earlier
// one left behind.
class TestRestoreService : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void refusesBadArchivesWithoutChangingAnything_data();
    void refusesBadArchivesWithoutChangingAnything();
    void refusalNamesTheCheckTheDatabaseFailed_data();
    void refusalNamesTheCheckTheDatabaseFailed();
    void refusesEntryNamesOutsideTheFolder_data();
    void refusesEntryNamesOutsideTheFolder();
    void automaticBackupCanBeRestored();
    void regionDatabaseIsChecked_data();
    void regionDatabaseIsChecked();
    void refusesHostileArchives_data();
    void refusesHostileArchives();
    void aFailureWhileInstallingPutsEveryFileBack();
    void leftoversOfKilledRestoresAreRemoved();
    void aBackupOfAnEarlierBuildWith1KiBPagesIsRestored();
    void texts();
};

void TestRestoreService::roundTrip()
{
    CollectFixture f;
    const QString db = f.folder().dbFolder();
    // D1 and the "old template" are what the backup will hold; D2 and the later files are what the
    // restore must overwrite or keep.
    f.addLoan(QStringLiteral("D1"), 1, 1, 2.0, 1000.0);
    writeFile(db + QStringLiteral("CKSMS.TXT"), "old template");
    const QString archive = backupOf(f, QStringLiteral("round.JDBK"));
    QVERIFY(!archive.isEmpty());

    // Work goes on after the backup, then the backup is put back.
    f.addLoan(QStringLiteral("D2"), 1, 1, 2.0, 1000.0);
    writeFile(db + QStringLiteral("CKSMS.TXT"), "new template");
    writeFile(db + QStringLiteral("DBGridEh1.txt"), "layout made later");
    // The database must be closed before the restore replaces its file on disk.
    f.closeDatabase();

    FixedClock clock(kNow);
    RestoreService restore(f.folder(), CollectFixture::key(), clock);
    const ServiceOutcome outcome = restore.run(archive);
    QVERIFY2(outcome.ok, qPrintable(outcome.reason));
    QCOMPARE(outcome.message, QStringLiteral("还原数据成功，软件将关闭，请手工重新启动系统。"));

    f.reopenDatabase();
    QCOMPARE(loanBills(f.db()), QStringLiteral("D1"));
    QCOMPARE(readFile(db + QStringLiteral("CKSMS.TXT")), QByteArray("old template"));
    // A file the archive does not hold stays.
    QCOMPARE(readFile(db + QStringLiteral("DBGridEh1.txt")), QByteArray("layout made later"));
    // No unpacking folder is left beside DB/.
    QCOMPARE(QDir(f.folder().programPath()).entryList({QStringLiteral("restore-*")}, QDir::Dirs),
             QStringList());

    // The replaced files were saved first.
    QCOMPARE(restore.automaticBackupPath(),
             f.folder().programPath() + QStringLiteral("Bak/还原前自动备份20240511-093000.JDBK"));
    QTemporaryDir saved;
    // The automatic backup holds only the files the archive replaced: ZYDB.dat and CKSMS.TXT.
    // DBGridEh1.txt, which the archive lacks, is not in it. The names are sorted so extraction
    // order does not matter.
    QStringList names = ZipArchive::extractAll(restore.automaticBackupPath(), saved.path());
    names.sort();
    QCOMPARE(names, QStringList({QStringLiteral("CKSMS.TXT"), QStringLiteral("ZYDB.dat")}));
    QCOMPARE(readFile(saved.filePath(QStringLiteral("CKSMS.TXT"))), QByteArray("new template"));
}

void TestRestoreService::refusesBadArchivesWithoutChangingAnything_data()
{
    QTest::addColumn<QString>("damage");
    // Each row names one way an archive is made unusable; the test body builds the damaged bytes
    // from a good backup.
    QTest::newRow("not an archive") << "text";
    QTest::newRow("cut short") << "truncate";
    QTest::newRow("bytes changed inside") << "flip";
    QTest::newRow("no database in it") << "nodb";
    QTest::newRow("database not readable") << "baddb";
    QTest::newRow("missing file") << "missing";
}

void TestRestoreService::refusesBadArchivesWithoutChangingAnything()
{
    QFETCH(QString, damage);

    CollectFixture f;
    f.addLoan(QStringLiteral("D1"), 1, 1, 2.0, 1000.0);
    writeFile(f.folder().dbFolder() + QStringLiteral("CKSMS.TXT"), "template");
    QString archive = backupOf(f, QStringLiteral("good.JDBK"));
    QVERIFY(!archive.isEmpty());
    // The good archive's bytes are read first so every kind of damage starts from the same valid
    // archive.
    QByteArray bytes = readFile(archive);

    QTemporaryDir scratch;
    if (damage == QLatin1String("text")) {
        bytes = "这不是备份文件";
    } else if (damage == QLatin1String("truncate")) {
        // Keeping half the bytes drops the central directory at the end of the zip.
        bytes.truncate(bytes.size() / 2);
    } else if (damage == QLatin1String("flip")) {
        // Inside the stored data of the first entries, away from the directory at the end.
        for (qsizetype i = 200; i < 400; ++i)
            bytes[i] = static_cast<char>(~bytes[i]);
    } else if (damage == QLatin1String("nodb")) {
        writeFile(scratch.filePath(QStringLiteral("CKSMS.TXT")), "other");
        // A well-formed archive whose only entry is CKSMS.TXT, so the restore has no ZYDB.dat to
        // check.
        ZipArchive::create(
            scratch.filePath(QStringLiteral("a.JDBK")),
            {{QStringLiteral("CKSMS.TXT"), scratch.filePath(QStringLiteral("CKSMS.TXT"))}});
        bytes = readFile(scratch.filePath(QStringLiteral("a.JDBK")));
    } else if (damage == QLatin1String("baddb")) {
        // 4096 bytes of 'x' under the database's name, which cannot be opened as a database with
        // the key.
        writeFile(scratch.filePath(QStringLiteral("ZYDB.dat")), QByteArray(4096, 'x'));
        ZipArchive::create(
            scratch.filePath(QStringLiteral("a.JDBK")),
            {{QStringLiteral("ZYDB.dat"), scratch.filePath(QStringLiteral("ZYDB.dat"))}});
        bytes = readFile(scratch.filePath(QStringLiteral("a.JDBK")));
    }
    // For "missing" the good archive stays as it is and the restore is pointed at a path that does
    // not exist.
    if (damage == QLatin1String("missing"))
        archive += QStringLiteral(".gone");
    else
        writeFile(archive, bytes);

    f.addLoan(QStringLiteral("D2"), 1, 1, 2.0, 1000.0);
    f.closeDatabase();
    // The snapshot is taken after closing so it matches the files as the restore sees them.
    const auto before = contentsOf(f.folder().dbFolder());

    FixedClock clock(kNow);
    RestoreService restore(f.folder(), CollectFixture::key(), clock);
    const ServiceOutcome outcome = restore.run(archive);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, RestoreService::failureMessage());
    QVERIFY(!outcome.reason.isEmpty());
    QCOMPARE(contentsOf(f.folder().dbFolder()), before);
    // No Bak folder means the refusal came before any automatic backup was written.
    QVERIFY(!QDir(f.folder().programPath() + QStringLiteral("Bak")).exists());

    f.reopenDatabase();
    QCOMPARE(loanBills(f.db()), QStringLiteral("D1,D2"));
}

void TestRestoreService::refusalNamesTheCheckTheDatabaseFailed_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    // The reason is compared by prefix, so this row ends with "page " and ignores the page number
    // that follows.
    QTest::newRow("a byte of one page changed")
        << "page"
        << "备份文件中的数据库未通过加密完整性检查：HMAC verification failed for page ";
    QTest::newRow("an index out of step with its table") << "index"
                                                         << "备份文件中的数据库未通过完整性检查：";
    QTest::newRow("written with another key") << "key"
                                              << "备份文件中的数据库无法用当前密钥打开";
    QTest::newRow("a newer structure") << "version"
                                       << "备份文件中的数据库结构版本 99 不能由本程序打开";
    // Only the first two missing tables are in the prefix; the reason goes on to list more.
    QTest::newRow("keyed, current version, no tables")
        << "notables"
        << "备份文件中的数据库缺少表或字段：TDKMain、TDKYDDetail、";
    QTest::newRow("a column gone") << "column"
                                   << "备份文件中的数据库缺少表或字段：TDKFJ.ExdNAME";
}

void TestRestoreService::refusalNamesTheCheckTheDatabaseFailed()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);

    CollectFixture f;
    f.addLoan(QStringLiteral("D1"), 1, 1, 2.0, 1000.0);
    f.addLoan(QStringLiteral("D2"), 2, 1, 2.0, 1000.0);
    const QString good = backupOf(f, QStringLiteral("good.JDBK"));
    QVERIFY(!good.isEmpty());
    QTemporaryDir unpacked;
    // The good backup is unpacked so its ZYDB.dat can be changed and packed alone into a new
    // archive.
    ZipArchive::extractAll(good, unpacked.path());
    const QString database = unpacked.filePath(QStringLiteral("ZYDB.dat"));

    if (damage == QLatin1String("page")) {
        // One bit in the middle of the last page, as a disk or a hand might change it.
        QByteArray bytes = readFile(database);
        // With a file of size N, this flips the lowest bit of byte N - kPageSize / 2, the middle
        // of the last page, so the page check fails on that page.
        bytes[bytes.size() - Database::kPageSize / 2] ^= 0x01;
        writeFile(database, bytes);
    } else if (damage == QLatin1String("index")) {
        // Every page stays authentic (written through SQLCipher), but the index no longer
        // holds what its definition says.
        QCOMPARE(lend::test::runSqlcipher3Shell(
                     database, CollectFixture::key(),
                     QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                                    "'CREATE INDEX TDKMain_ClientID ON TDKMain(BillID)' "
                                    "WHERE name = 'TDKMain_ClientID';")),
                 QString());
    } else if (damage == QLatin1String("key")) {
        // The database is rebuilt with the full schema under a different key, so only the key
        // check can fail.
        QVERIFY(QFile::remove(database));
        Database other = Database::open(database, QStringLiteral("another key"),
                                        Database::OpenMode::CreateIfMissing);
        Schema::create(other, QStringLiteral("2026121201"));
    } else if (damage == QLatin1String("version")) {
        Database newer = Database::open(database, CollectFixture::key());
        // The file keeps its key and tables; only user_version is raised to 99, above what the
        // program opens.
        newer.execScript(QStringLiteral("PRAGMA user_version = 99"));
    } else if (damage == QLatin1String("notables")) {
        QVERIFY(QFile::remove(database));
        Database empty =
            Database::open(database, CollectFixture::key(), Database::OpenMode::CreateIfMissing);
        // The current version is set on a database with no tables, so the key and version checks
        // pass and the table check is the one that fails.
        empty.execScript(QStringLiteral("PRAGMA user_version = %1").arg(Schema::kCurrentVersion));
    } else if (damage == QLatin1String("column")) {
        Database changed = Database::open(database, CollectFixture::key());
        // One column is dropped from a table that otherwise stays whole, so the reason names the
        // table and the column.
        changed.execScript(QStringLiteral("ALTER TABLE TDKFJ DROP COLUMN ExdNAME"));
    }
    const QString archive = f.folder().programPath() + QStringLiteral("damaged.JDBK");
    // The archive holds only ZYDB.dat, so any refusal comes from the database checks.
    ZipArchive::create(archive, {{QStringLiteral("ZYDB.dat"), database}});

    f.closeDatabase();
    const auto before = contentsOf(f.folder().dbFolder());
    FixedClock clock(kNow);
    const ServiceOutcome outcome =
        RestoreService(f.folder(), CollectFixture::key(), clock).run(archive);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, RestoreService::failureMessage());
    // Compared by prefix because the reason continues with details from the failed check.
    QVERIFY2(outcome.reason.startsWith(reason), qPrintable(outcome.reason));
    QCOMPARE(contentsOf(f.folder().dbFolder()), before);
    QVERIFY(!QDir(f.folder().programPath() + QStringLiteral("Bak")).exists());
}

void TestRestoreService::refusesEntryNamesOutsideTheFolder_data()
{
    QTest::addColumn<QString>("entryName");
    // Each name either leaves the unpacking folder or has a folder part; the last one uses a
    // backslash as the separator.
    QTest::newRow("parent folder") << "../evil.txt";
    QTest::newRow("parent itself") << "..";
    QTest::newRow("absolute path") << "/tmp/evil.txt";
    QTest::newRow("folder part") << "sub/evil.txt";
    QTest::newRow("backslash folder part") << "..\\evil.txt";
}

void TestRestoreService::refusesEntryNamesOutsideTheFolder()
{
    QFETCH(QString, entryName);

    CollectFixture f;
    const QString good = backupOf(f, QStringLiteral("good.JDBK"));
    QTemporaryDir unpacked;
    ZipArchive::extractAll(good, unpacked.path());
    // The payload is packed under the hostile name beside a valid ZYDB.dat, so only the entry name
    // can cause the refusal.
    writeFile(unpacked.filePath(QStringLiteral("evil")), "payload");
    const QString archive = f.folder().programPath() + QStringLiteral("evil.JDBK");
    ZipArchive::create(archive,
                       {{QStringLiteral("ZYDB.dat"), unpacked.filePath(QStringLiteral("ZYDB.dat"))},
                        {entryName, unpacked.filePath(QStringLiteral("evil"))}});

    f.closeDatabase();
    const auto before = contentsOf(f.folder().dbFolder());
    const auto programBefore = contentsOf(f.folder().programPath());

    FixedClock clock(kNow);
    const ServiceOutcome outcome =
        RestoreService(f.folder(), CollectFixture::key(), clock).run(archive);
    QVERIFY(!outcome.ok);
    // The refusal reason must name the offending entry.
    QVERIFY2(outcome.reason.contains(entryName), qPrintable(outcome.reason));
    QCOMPARE(contentsOf(f.folder().dbFolder()), before);
    QCOMPARE(contentsOf(f.folder().programPath()), programBefore);
    QVERIFY(!QFile::exists(f.folder().programPath() + QStringLiteral("evil.txt")));
}

void TestRestoreService::automaticBackupCanBeRestored()
{
    CollectFixture f;
    f.addLoan(QStringLiteral("D1"), 1, 1, 2.0, 1000.0);
    const QString archive = backupOf(f, QStringLiteral("one.JDBK"));
    f.addLoan(QStringLiteral("D2"), 1, 1, 2.0, 1000.0);
    f.closeDatabase();

    FixedClock clock(kNow);
    RestoreService first(f.folder(), CollectFixture::key(), clock);
    // The first restore brings back D1 and writes an automatic backup of the book holding D1 and
    // D2.
    QVERIFY(first.run(archive).ok);
    // A second restore in the same second gets a name of its own.
    RestoreService second(f.folder(), CollectFixture::key(), clock);
    // Restoring that automatic backup brings D1 and D2 back. The clock gives both restores the
    // same second, so the second automatic backup must get a different name.
    QVERIFY(second.run(first.automaticBackupPath()).ok);
    QVERIFY(second.automaticBackupPath() != first.automaticBackupPath());

    f.reopenDatabase();
    QCOMPARE(loanBills(f.db()), QStringLiteral("D1,D2"));
}

void TestRestoreService::texts()
{
    QCOMPARE(RestoreService::failureMessage(),
             QStringLiteral(
                 "数据文件还原失败，确认选择的文件是本系统自动升级文件，或该自动升级文件已损坏！\n"
                 "软件将关闭，请手工重新启动系统。"));
    QCOMPARE(RestoreService::dialogCaption(), QStringLiteral("选择民间借贷数据备份文件"));
    QCOMPARE(RestoreService::fileFilter(), QStringLiteral("民间借贷数据备份(*.JDBK)"));
}

// A region database in the archive must open with the key and hold the region tables; a sound
// one is installed with the book.
void TestRestoreService::regionDatabaseIsChecked_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // empty: restored
    // An empty reason in the last row marks the case that must be restored.
    QTest::newRow("garbage") << "garbage"
                             << "备份文件中的地区数据库无法用当前密钥打开";
    QTest::newRow("no region tables")
        << "notables"
        << "备份文件中的地区数据库缺少表或字段：TCustprovince、TCustcity、TCustarea";
    QTest::newRow("a column gone") << "column"
                                   << "备份文件中的地区数据库缺少表或字段：TCustarea.father";
    QTest::newRow("sound") << "sound"
                           << "";
}

void TestRestoreService::regionDatabaseIsChecked()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    CollectFixture f;
    f.addLoan(QStringLiteral("D1"), 1, 1, 2.0, 1000.0);
    const QString good = backupOf(f, QStringLiteral("good.JDBK"));
    QTemporaryDir unpacked;
    ZipArchive::extractAll(good, unpacked.path());
    const QString region = unpacked.filePath(QStringLiteral("ZYDBSS.dat"));
    // Any region file from the good backup is removed so each row builds its own.
    QFile::remove(region);
    if (kind == QLatin1String("garbage")) {
        // 8192 bytes of 'g' that cannot be opened as a database with the key.
        writeFile(region, QByteArray(8192, 'g'));
    } else {
        Database db =
            Database::open(region, CollectFixture::key(), Database::OpenMode::CreateIfMissing);
        // The "column" row builds TCustarea without its father column.
        const QString area =
            kind == QLatin1String("column")
                ? QStringLiteral("CREATE TABLE TCustarea (area TEXT);")
                : QStringLiteral("CREATE TABLE TCustarea (area TEXT, father TEXT);");
        // "notables" builds only an unrelated table; the other rows build the three region tables.
        db.execScript(kind == QLatin1String("notables")
                          ? QStringLiteral("CREATE TABLE Other (x)")
                          : QStringLiteral("CREATE TABLE TCustprovince (provinceID TEXT, province "
                                           "TEXT); CREATE TABLE TCustcity (ID INTEGER, cityID "
                                           "TEXT, city TEXT, father TEXT);") +
                                area);
    }
    const QString archive = f.folder().programPath() + QStringLiteral("region.JDBK");
    ZipArchive::create(archive,
                       {{QStringLiteral("ZYDB.dat"), unpacked.filePath(QStringLiteral("ZYDB.dat"))},
                        {QStringLiteral("ZYDBSS.dat"), region}});
    writeFile(f.folder().regionDatabaseFile(), "current region file");
    f.closeDatabase();
    const auto before = contentsOf(f.folder().dbFolder());

    FixedClock clock(kNow);
    const ServiceOutcome outcome =
        RestoreService(f.folder(), CollectFixture::key(), clock).run(archive);
    // In the sound row the archive's region file must be installed byte for byte.
    if (reason.isEmpty()) {
        QVERIFY2(outcome.ok, qPrintable(outcome.reason));
        QCOMPARE(readFile(f.folder().regionDatabaseFile()), readFile(region));
        return;
    }
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.reason.startsWith(reason), qPrintable(outcome.reason));
    QCOMPARE(contentsOf(f.folder().dbFolder()), before);
}

// Archives made to harm: one that unpacks to far more than its size, one with a link entry.
void TestRestoreService::refusesHostileArchives_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unpacks to 40 times its size") << "bomb"
                                                  << "备份文件解压后过大";
    QTest::newRow("link entry") << "link"
                                << "备份文件含有链接条目：ZYDB.dat";
}

void TestRestoreService::refusesHostileArchives()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    CollectFixture f;
    f.addLoan(QStringLiteral("D1"), 1, 1, 2.0, 1000.0);
    QString archive;
    if (kind == QLatin1String("bomb")) {
        const QString good = backupOf(f, QStringLiteral("good.JDBK"));
        QTemporaryDir unpacked;
        ZipArchive::extractAll(good, unpacked.path());
        const QString database = unpacked.filePath(QStringLiteral("ZYDB.dat"));
        const QString filler = unpacked.filePath(QStringLiteral("CKSMS.TXT"));
        // Zero bytes compress very well, so the filler makes the archive unpack to far more than
        // its own size.
        writeFile(filler, QByteArray(QFileInfo(database).size() * 40, '\0'));
        archive = f.folder().programPath() + QStringLiteral("bomb.JDBK");
        ZipArchive::create(archive, {{QStringLiteral("ZYDB.dat"), database},
                                     {QStringLiteral("CKSMS.TXT"), filler}});
        // This guards the fixture itself: a database of 1 MB gives a 40 MB filler, and the archive
        // must then stay under 2 MB for the case to be a real bomb.
        QVERIFY(QFileInfo(archive).size() * 20 < QFileInfo(filler).size());
    } else {
        // The link entry cannot be made with ZipArchive::create, so a prepared fixture archive is
        // used.
        archive = QStringLiteral(LEND_FIXTURES_DIR "/link-entry.JDBK");
    }
    f.closeDatabase();
    const auto before = contentsOf(f.folder().dbFolder());

    FixedClock clock(kNow);
    const ServiceOutcome outcome =
        RestoreService(f.folder(), CollectFixture::key(), clock).run(archive);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.reason.startsWith(reason), qPrintable(outcome.reason));
    QCOMPARE(contentsOf(f.folder().dbFolder()), before);
    // Even after a refusal no restore-* unpacking folder may be left behind.
    QCOMPARE(QDir(f.folder().programPath()).entryList({QStringLiteral("restore-*")}, QDir::Dirs),
             QStringList());
}

// The second file cannot be put in place: the first, already installed, goes back too, and
// the book is the one from before the restore.
void TestRestoreService::aFailureWhileInstallingPutsEveryFileBack()
{
    CollectFixture f;
    const QString db = f.folder().dbFolder();
    f.addLoan(QStringLiteral("D1"), 1, 1, 2.0, 1000.0);
    writeFile(db + QStringLiteral("DBGridEh1.txt"), "layout in the backup");
    const QString archive = backupOf(f, QStringLiteral("one.JDBK"));
    QVERIFY(!archive.isEmpty());
    QTemporaryDir unpacked;
    ZipArchive::extractAll(archive, unpacked.path());
    const QString ordered = f.folder().programPath() + QStringLiteral("ordered.JDBK");
    // ZYDB.dat is packed before DBGridEh1.txt so the database is installed first and has to be put
    // back when the layout file fails.
    ZipArchive::create(
        ordered,
        {{QStringLiteral("ZYDB.dat"), unpacked.filePath(QStringLiteral("ZYDB.dat"))},
         {QStringLiteral("DBGridEh1.txt"), unpacked.filePath(QStringLiteral("DBGridEh1.txt"))}});

    f.addLoan(QStringLiteral("D2"), 1, 1, 2.0, 1000.0);
    writeFile(db + QStringLiteral("DBGridEh1.txt"), "layout now");
    f.closeDatabase();
    // The layout file cannot be moved aside: a folder holds the name it would go to.
    const QString blocked = StagedFiles::oldName(db + QStringLiteral("DBGridEh1.txt"));
    QVERIFY(QDir().mkpath(blocked));
    writeFile(blocked + QStringLiteral("/inside"), "x");
    const auto before = contentsOf(db);

    FixedClock clock(kNow);
    const ServiceOutcome outcome =
        RestoreService(f.folder(), CollectFixture::key(), clock).run(ordered);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.reason.contains(QStringLiteral("DBGridEh1.txt")), qPrintable(outcome.reason));
    QCOMPARE(contentsOf(db), before);
    f.reopenDatabase();
    // D1,D2 shows the database installed before the failure was put back too.
    QCOMPARE(loanBills(f.db()), QStringLiteral("D1,D2"));
}

void TestRestoreService::leftoversOfKilledRestoresAreRemoved()
{
    CollectFixture f;
    const QString archive = backupOf(f, QStringLiteral("one.JDBK"));
    f.closeDatabase();
    // The leftover name matches restore-* and holds a partly written file.
    const QString leftover = f.folder().programPath() + QStringLiteral("restore-Ab12Cd");
    QVERIFY(QDir().mkpath(leftover));
    writeFile(leftover + QStringLiteral("/ZYDB.dat"), "half written");
    const QString unrelated = f.folder().programPath() + QStringLiteral("restore-notes");
    QVERIFY(QDir().mkpath(unrelated));

    FixedClock clock(kNow);
    const ServiceOutcome outcome =
        RestoreService(f.folder(), CollectFixture::key(), clock).run(archive);
    QVERIFY2(outcome.ok, qPrintable(outcome.reason));
    QVERIFY(!QFileInfo::exists(leftover));
    QVERIFY(QFileInfo::exists(unrelated));
}

void TestRestoreService::aBackupOfAnEarlierBuildWith1KiBPagesIsRestored()
{
    CollectFixture f;
    f.addLoan(QStringLiteral("D-now"), 1, 1, 2.0, 1000.0);
    f.closeDatabase();
    QTemporaryDir scratch;
    const QString legacyPath = scratch.filePath(QStringLiteral("ZYDB.dat"));
    {
        // The database is built with 1024-byte pages and an older schema version string, then
        // given one bill, D-old.
        Database legacy = Database::openWithPageSize(legacyPath, CollectFixture::key(), 1024,
                                                     Database::OpenMode::CreateIfMissing);
        Schema::create(legacy, QStringLiteral("2013111401"));
        legacy.execScript(QStringLiteral("INSERT INTO TDKMain (BillID) VALUES ('D-old')"));
    }
    const QString archive = scratch.filePath(QStringLiteral("old.JDBK"));
    ZipArchive::create(archive, {{QStringLiteral("ZYDB.dat"), legacyPath}});

    FixedClock clock(kNow);
    const ServiceOutcome outcome =
        RestoreService(f.folder(), CollectFixture::key(), clock).run(archive);
    QVERIFY2(outcome.ok, qPrintable(outcome.reason));
    f.reopenDatabase();
    QCOMPARE(loanBills(f.db()), QStringLiteral("D-old"));
    // The restored database's pages were converted, and the file saved before that conversion is
    // left at pageConversionBackupFile.
    QVERIFY(QFileInfo::exists(f.folder().pageConversionBackupFile()));
}

QTEST_GUILESS_MAIN(TestRestoreService)
#include "tst_restoreservice.moc"
