/*
 * Tests StagedFiles, which replaces a set of files in steps. stage takes each new content without
 * changing the target, swap puts the staged files in place, and finish makes the change final.
 * abandon, or destroying the object before finish, restores the folder exactly as it was, removing
 * added files and folders too. snapshotOf captures the whole folder's contents so the before and
 * after states can be compared.
 */
#include "core/common/fileerror.h"
#include "core/services/stagedfiles.h"
#include "tests/support/updatefixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lend;
using namespace lend::test;

class TestStagedFiles : public QObject
{
    Q_OBJECT

private slots:
    void replacesAndAddsFilesWhole();
    void failedStageLeavesEveryOldFileWhole();
    void abandonAfterSwapPutsTheOldFilesBack();
    void destroyingBeforeFinishPutsTheOldFilesBack();
};

void TestStagedFiles::replacesAndAddsFilesWhole()
{
    QTemporaryDir dir;
    const QString program = dir.filePath("lendmain");
    writeBytes(program, "old program");
    // The execute bit is set so the test can check that it survives the replacement.
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    // Its folders do not exist yet, so staging has to create them.
    const QString report = dir.filePath("RPT/Cust/DKBill.RAV");
    {
        StagedFiles staged;
        staged.stage(program, "new program");
        staged.stage(report, "new report");
        QCOMPARE(readBytes(program), "old program");
        staged.swap();
        staged.finish();
    }
    QCOMPARE(readBytes(program), "new program");
    QCOMPARE(readBytes(report), "new report");
    QVERIFY(QFile::permissions(program) & QFile::ExeOwner);
    // Only the two targets remain, with no staged copies or backups left beside them.
    QCOMPARE(snapshotOf(dir.path()).keys(), (QStringList{"RPT/Cust/DKBill.RAV", "lendmain"}));
}

void TestStagedFiles::failedStageLeavesEveryOldFileWhole()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("first"), "old first");
    // A file where the second target's folder would be: its folder cannot be made.
    writeBytes(dir.filePath("blocked"), "a file");
    const auto before = snapshotOf(dir.path());
    {
        StagedFiles staged;
        staged.stage(dir.filePath("first"), "new first");
        // stage itself throws FileError, before any swap, and abandon must still clear what the
        // first stage left behind.
        QVERIFY_THROWS_EXCEPTION(FileError, staged.stage(dir.filePath("blocked/second"), "x"));
        staged.abandon();
    }
    QCOMPARE(snapshotOf(dir.path()), before);
}

void TestStagedFiles::abandonAfterSwapPutsTheOldFilesBack()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("first"), "old first");
    writeBytes(dir.filePath("second"), "old second");
    const auto before = snapshotOf(dir.path());
    StagedFiles staged;
    staged.stage(dir.filePath("first"), "new first");
    staged.stage(dir.filePath("second"), "new second");
    staged.stage(dir.filePath("added"), "new file");
    staged.stage(dir.filePath("new/folder/file"), "in a new folder");
    staged.swap();
    QCOMPARE(readBytes(dir.filePath("second")), "new second");
    staged.abandon();
    QCOMPARE(snapshotOf(dir.path()), before);
    // The folders created for the new file are removed as well, not only the file.
    QVERIFY(!QFileInfo::exists(dir.filePath("new")));
}

void TestStagedFiles::destroyingBeforeFinishPutsTheOldFilesBack()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("first"), "old first");
    const auto before = snapshotOf(dir.path());
    {
        StagedFiles staged;
        staged.stage(dir.filePath("first"), "new first");
        // There is no finish here: leaving the block is enough to roll back the swap.
        staged.swap();
    }
    QCOMPARE(snapshotOf(dir.path()), before);
}

QTEST_APPLESS_MAIN(TestStagedFiles)
#include "tst_stagedfiles.moc"
