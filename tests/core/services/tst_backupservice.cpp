/*
 * Checks BackupService::create, which writes a .JDBK zip archive of the files lying directly in
 * the DB folder, with the database copied as a snapshot of the open connection. An open
 * transaction or a target in a missing folder gives the fixed error message and leaves no target
 * file. An existing target is replaced, and part files and snapshot folders left by interrupted
 * runs are removed by the next run. The static proposed path, dialog caption and file filter are
 * checked as well.
 */
#include "core/services/backupservice.h"
#include "core/services/ziparchive.h"
#include "core/store/databasefile.h"
#include "tests/support/collectfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;
using lend::test::CollectFixture;

namespace {

// A failed check here returns from this helper only; QTest still marks the running test failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened comes back as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestBackupService : public QObject
{
    Q_OBJECT

private slots:
    void holdsTheFilesDirectlyInDbUnderBareNames();
    void databaseIsAConsistentSnapshotOfTheOpenConnection();
    void refusesWhileTheConnectionIsInATransaction();
    void unwritableTargetFailsWithoutAFile();
    void replacesAnExistingFileWhole();
    void proposedPathAndTexts();
    void leftoversOfKilledBackupsAreRemoved();
};

// A backup killed midway leaves its part file beside the target and its snapshot folder in the
// temporary folder; the next backup removes both.
void TestBackupService::leftoversOfKilledBackupsAreRemoved()
{
    CollectFixture f;
    const QString bak = BackupService::bakFolder(f.folder());
    QVERIFY(QDir().mkpath(bak));
    // The part file and the snapshot folder carry the same token, after the target name and after
    // the prefix.
    const QString ended = QStringLiteral("2147483645");
    const QString part = bak + QStringLiteral("20240510.JDBK.") + ended + QStringLiteral(".part");
    writeFile(part, "half an archive");
    const QString snapshot = QDir::temp().filePath(BackupService::snapshotFolderPrefix() + ended +
                                                   QStringLiteral("-Zz9Yy8"));
    QVERIFY(QDir().mkpath(snapshot));
    writeFile(snapshot + QStringLiteral("/ZYDB.dat"), "a copy of the book");

    const ServiceOutcome outcome = BackupService(f.folder(), f.db(), CollectFixture::key())
                                       .create(bak + QStringLiteral("20240511.JDBK"));
    QVERIFY2(outcome.ok, qPrintable(outcome.reason));
    QVERIFY(!QFileInfo::exists(part));
    QVERIFY(!QFileInfo::exists(snapshot));
    // Only the new archive is left in Bak/, so no part file of this run remains either.
    QCOMPARE(QDir(bak).entryList(QDir::Files), QStringList{QStringLiteral("20240511.JDBK")});
}

void TestBackupService::holdsTheFilesDirectlyInDbUnderBareNames()
{
    CollectFixture f;
    const QString db = f.folder().dbFolder();
    writeFile(db + QStringLiteral("CKSMS.TXT"), "template");
    writeFile(db + QStringLiteral("附件1.jpg"), "picture");
    // The contents of a subfolder and the engine's -journal file beside the database must stay out
    // of the archive.
    QVERIFY(QDir().mkpath(db + QStringLiteral("sub")));
    writeFile(db + QStringLiteral("sub/inner.txt"), "not in the backup");
    writeFile(db + QStringLiteral("ZYDB.dat-journal"), "engine's own");

    const QString target = f.folder().programPath() + QStringLiteral("b.JDBK");
    const ServiceOutcome outcome =
        BackupService(f.folder(), f.db(), CollectFixture::key()).create(target);
    QVERIFY2(outcome.ok, qPrintable(outcome.reason));
    QCOMPARE(outcome.message, QStringLiteral("数据文件备份成功！"));
    QCOMPARE(QDir(f.folder().programPath()).entryList({QStringLiteral("*.part")}), QStringList());

    QTemporaryDir out;
    QStringList names = ZipArchive::extractAll(target, out.path());
    // Sorting makes the check independent of the order of entries in the archive.
    names.sort();
    QCOMPARE(names, QStringList({QStringLiteral("CKSMS.TXT"), QStringLiteral("ZYDB.dat"),
                                 QStringLiteral("附件1.jpg")}));
    QCOMPARE(readFile(out.filePath(QStringLiteral("附件1.jpg"))), QByteArray("picture"));
}

void TestBackupService::databaseIsAConsistentSnapshotOfTheOpenConnection()
{
    CollectFixture f;
    const qint64 client = f.addCustomer(QStringLiteral("李四"), QStringLiteral("13800000001"));
    f.addLoan(QStringLiteral("D1"), client, 1, 2.0, 1000.0);

    const QString target = f.folder().programPath() + QStringLiteral("b.JDBK");
    QVERIFY(BackupService(f.folder(), f.db(), CollectFixture::key()).create(target).ok);

    QTemporaryDir out;
    ZipArchive::extractAll(target, out.path());
    const QString copy = out.filePath(QStringLiteral("ZYDB.dat"));
    // verify returns nothing when the copy opens with the key; a value carries the refusal detail.
    const auto refused = DatabaseFile::verify(copy, CollectFixture::key());
    QVERIFY2(!refused, qPrintable(refused ? refused->detail : QString()));
    Database restored = Database::open(copy, CollectFixture::key());
    // The loan added through the open connection before the backup is present in the copy.
    Statement st = restored.prepare(QStringLiteral("SELECT BillID FROM TDKMain"));
    QVERIFY(st.step());
    QCOMPARE(st.text(0), QStringLiteral("D1"));
}

void TestBackupService::refusesWhileTheConnectionIsInATransaction()
{
    CollectFixture f;
    const QString target = f.folder().programPath() + QStringLiteral("b.JDBK");
    // The transaction stays open until the test ends, so D1 is still uncommitted while create
    // runs.
    Transaction tx(f.db());
    f.addLoan(QStringLiteral("D1"), 1, 1, 2.0, 1000.0);
    const ServiceOutcome outcome =
        BackupService(f.folder(), f.db(), CollectFixture::key()).create(target);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, QStringLiteral("备份文件发生错误，确认目标位置可写入！"));
    QVERIFY(!QFile::exists(target));
}

void TestBackupService::unwritableTargetFailsWithoutAFile()
{
    CollectFixture f;
    // A folder that does not exist makes the target unwritable; the message is the fixed one, and
    // the reason must not be empty.
    const QString target = f.folder().programPath() + QStringLiteral("missing/b.JDBK");
    const ServiceOutcome outcome =
        BackupService(f.folder(), f.db(), CollectFixture::key()).create(target);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, QStringLiteral("备份文件发生错误，确认目标位置可写入！"));
    QVERIFY(!outcome.reason.isEmpty());
    QVERIFY(!QFile::exists(target));
}

void TestBackupService::replacesAnExistingFileWhole()
{
    CollectFixture f;
    const QString target = f.folder().programPath() + QStringLiteral("b.JDBK");
    // These bytes are not an archive; afterwards the file extracts as one, so it was replaced
    // whole.
    writeFile(target, "an older file of that name");
    QVERIFY(BackupService(f.folder(), f.db(), CollectFixture::key()).create(target).ok);
    QTemporaryDir out;
    QVERIFY(ZipArchive::extractAll(target, out.path()).contains(QStringLiteral("ZYDB.dat")));
}

void TestBackupService::proposedPathAndTexts()
{
    CollectFixture f;
    // fromYmd gives an optional date, dereferenced here without a check for this valid day.
    const QString proposed = BackupService::proposedPath(f.folder(), *Date::fromYmd(2024, 5, 11));
    QCOMPARE(proposed, f.folder().programPath() + QStringLiteral("Bak/20240511.JDBK"));
    // Bak/ exists afterwards, so proposedPath creates it.
    QVERIFY(QDir(f.folder().programPath() + QStringLiteral("Bak")).exists());
    // The caption is compared together with its leading space.
    QCOMPARE(BackupService::dialogCaption(), QStringLiteral(" 存储民间借贷数据库"));
    QCOMPARE(BackupService::fileFilter(), QStringLiteral("禾川借贷数据库备份(*.JDBK)"));
}

QTEST_GUILESS_MAIN(TestBackupService)
#include "tst_backupservice.moc"
