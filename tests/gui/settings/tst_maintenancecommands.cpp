/*
 * Tests the backup, restore and daily-backup commands, which run on WindowServices over a
 * CollectFixture program folder. Program bundles the fixture database with run-time values, a
 * ScriptedPrompter that answers file dialogs and records every prompt, a recording desktop opener
 * and a FixedClock, so file names built from the clock are predictable. Backup tests read the
 * written archive back with ZipArchive. Restore tests check that a good archive replaces the data,
 * keeps the old data in Bak and calls the close callback once, and that a refused archive leaves
 * the program folder byte for byte as it was. The daily-backup tests check that only one file is
 * written per day and that a failure brings exactly one warning.
 */
#include "core/common/clock.h"
#include "core/services/automaticbackup.h"
#include "core/services/ziparchive.h"
#include "core/store/runtimevalues.h"
#include "gui/services/recordingdesktopopener.h"
#include "gui/services/scriptedprompter.h"
#include "gui/services/windowservices.h"
#include "gui/settings/maintenancecommands.h"
#include "support/collectfixture.h"
#include "support/dates.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;
using lend::test::CollectFixture;
using lend::test::d;

Q_DECLARE_METATYPE(lend::RestoreResult)

namespace {

// Fails the current test with the path in the message when the file cannot be opened or is not
// written in full.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A missing or unreadable file reads as an empty array, so comparing it fails the test rather than
// aborting it.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under `folder` with its bytes, by its path inside the folder.
QMap<QString, QByteArray> filesOf(const QString &folder)
{
    // Hidden files are included and keys are relative paths, so two snapshots compare equal only
    // when the same files with the same bytes sit at the same places.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return files;
}

// Counts TBuy rows; in these tests that count rises by one after one addCustomer call and drops to
// zero after a restore of an earlier backup.
qint64 customers(Database &db)
{
    Statement st = db.prepare(QStringLiteral("SELECT count(*) FROM TBuy"));
    st.step();
    return st.integer(0);
}

// The program on a fixture folder: its services with a scripted prompter and a fixed clock.
struct Program
{
    // The prompter watches the fixture database's transactions from the start; the successful
    // restore test ends that watch inside its close callback before closing the database.
    explicit Program(CollectFixture &fixture) : f(fixture)
    {
        values.programPath = f.folder().programPath();
        prompter.watchTransactions(&f.db());
    }
    // Builds a new value from the members on each call, so the caller can alter its copy, as the
    // no-database test does, without touching Program.
    WindowServices services() { return {&f.db(), values, prompter, desktop, clock}; }

    CollectFixture &f;
    RunTimeValues values;
    ScriptedPrompter prompter;
    RecordingDesktopOpener desktop;
    // The time of day is 10 * 3600 = 36000 seconds, which appears as 100000 in the name of the
    // automatic backup taken before a restore.
    FixedClock clock{DateTime(d("2024-05-11"), 10 * 3600)};
};

} // namespace

class TestMaintenanceCommands : public QObject
{
    Q_OBJECT

private slots:
    // The proposed save path is Bak/ plus the clock's day and .JDBK, and Bak is created before the
    // dialog opens; the archive must hold exactly CKSMS.TXT and ZYDB.dat, in that order.
    void backupProposesBakAndTheDay()
    {
        CollectFixture f;
        writeFile(f.folder().dbFolder() + QStringLiteral("CKSMS.TXT"), "template");
        Program program(f);
        const QString bak = f.folder().programPath() + QStringLiteral("Bak/");
        QVERIFY(!QFileInfo::exists(bak));
        const QString target = f.folder().programPath() + QStringLiteral("mine.JDBK");
        program.prompter.answerText(target);
        backUpDataFolder(nullptr, program.services(), CollectFixture::key());

        const QList<ScriptedPrompter::Shown> shown = program.prompter.shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, ScriptedPrompter::Kind::SaveFile);
        QCOMPARE(shown[0].text, QStringLiteral(" 存储民间借贷数据库"));
        QCOMPARE(shown[0].start, bak + QStringLiteral("20240511.JDBK"));
        QCOMPARE(shown[0].filter, QStringLiteral("禾川借贷数据库备份(*.JDBK)"));
        QVERIFY(QFileInfo(bak).isDir()); // created for the dialog
        QCOMPARE(shown[1].kind, ScriptedPrompter::Kind::Information);
        QCOMPARE(shown[1].text, QStringLiteral("数据文件备份成功！"));
        QTemporaryDir unpacked;
        QCOMPARE(ZipArchive::extractAll(target, unpacked.path()),
                 (QStringList{QStringLiteral("CKSMS.TXT"), QStringLiteral("ZYDB.dat")}));
    }

    // An empty answer counts as a cancel: only the save dialog is shown, and Bak gets no file.
    void backupCancelledWritesNothing()
    {
        CollectFixture f;
        Program program(f);
        program.prompter.answerText(QString());
        backUpDataFolder(nullptr, program.services(), CollectFixture::key());
        QCOMPARE(program.prompter.shown().size(), 1);
        QCOMPARE(QDir(f.folder().programPath() + QStringLiteral("Bak"))
                     .entryList(QDir::Files | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A target under folders that do not exist makes writing fail, and the warning gives its
    // reason after the fixed prefix.
    void unwritableBackupTargetSaysSo()
    {
        CollectFixture f;
        Program program(f);
        program.prompter.answerText(f.folder().programPath() + QStringLiteral("no/such/b.JDBK"));
        backUpDataFolder(nullptr, program.services(), CollectFixture::key());
        QCOMPARE(program.prompter.shown().size(), 2);
        QCOMPARE(program.prompter.shown()[1].kind, ScriptedPrompter::Kind::Warning);
        QVERIFY2(program.prompter.texts()[1].startsWith(
                     QStringLiteral("备份文件发生错误，确认目标位置可写入！\n原因：")),
                 qPrintable(program.prompter.texts()[1]));
    }

    // The backup is taken with "saved template" in place; afterwards a customer is added, the
    // template is overwritten and a file missing from the archive is added. The restore must bring
    // back the template and zero customers and leave the extra file untouched.
    void restoreReplacesTheFilesAndEnds()
    {
        CollectFixture f;
        const QString archive = f.folder().programPath() + QStringLiteral("good.JDBK");
        writeFile(f.folder().dbFolder() + QStringLiteral("CKSMS.TXT"), "saved template");
        QVERIFY(BackupService(f.folder(), f.db(), CollectFixture::key()).create(archive).ok);
        f.addCustomer(QStringLiteral("后来的顾客"), QString());
        writeFile(f.folder().dbFolder() + QStringLiteral("CKSMS.TXT"), "later template");
        writeFile(f.folder().dbFolder() + QStringLiteral("DBGridEh2.txt"), "not in the backup");

        Program program(f);
        program.prompter.answerText(archive);
        int closed = 0;
        const RestoreResult result =
            restoreDataFolder(nullptr, program.services(), CollectFixture::key(), [&] {
                ++closed;
                program.prompter.watchTransactions(nullptr);
                f.closeDatabase();
            });
        QCOMPARE(result, RestoreResult::Restored);
        QCOMPARE(closed, 1);
        const QList<ScriptedPrompter::Shown> shown = program.prompter.shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, ScriptedPrompter::Kind::OpenFile);
        QCOMPARE(shown[0].text, QStringLiteral("选择民间借贷数据备份文件"));
        QCOMPARE(shown[0].filter, QStringLiteral("民间借贷数据备份(*.JDBK)"));
        QCOMPARE(shown[1].kind, ScriptedPrompter::Kind::Information);
        // What the restore replaced is kept in Bak/, and the message says where.
        const QString bak = f.folder().programPath() + QStringLiteral("Bak/");
        // The automatic backup name combines the clock's day and its time of day, and the message
        // gives its full path with native separators.
        const QString saved = QStringLiteral("还原前自动备份20240511-100000.JDBK");
        QCOMPARE(QDir(bak).entryList(QDir::Files), QStringList{saved});
        QCOMPARE(shown[1].text, QStringLiteral("还原数据成功，软件将关闭，请手工重新启动系统。\n"
                                               "还原前的数据已存为：") +
                                    QDir::toNativeSeparators(bak + saved));

        QCOMPARE(readFile(f.folder().dbFolder() + QStringLiteral("CKSMS.TXT")),
                 QByteArray("saved template"));
        QCOMPARE(readFile(f.folder().dbFolder() + QStringLiteral("DBGridEh2.txt")),
                 QByteArray("not in the backup"));
        f.reopenDatabase();
        QCOMPARE(customers(f.db()), 0);
    }

    void refusedArchiveLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<QString>("damage");
        // Each row pairs one kind of damaged archive with a part of the reason that the warning
        // must contain.
        QTest::addColumn<QString>("reason"); // a part of the message that says why
        QTest::newRow("not an archive") << "text"
                                        << "无法读取备份文件";
        QTest::newRow("cut short") << "truncated"
                                   << "无法读取备份文件";
        QTest::newRow("a folder part") << "folder"
                                       << "不带文件夹的文件名";
        QTest::newRow("no database") << "nodb"
                                     << "没有数据库文件";
        QTest::newRow("another key") << "key"
                                     << "无法用当前密钥打开";
        QTest::newRow("a newer release") << "newer"
                                         << "结构版本 99";
    }
    void refusedArchiveLeavesEverythingAsItWas()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        CollectFixture f;
        f.addCustomer(QStringLiteral("张三"), QString());
        writeFile(f.folder().dbFolder() + QStringLiteral("CKSMS.TXT"), "template");
        QTemporaryDir scratch;
        const QString archive = scratch.filePath(QStringLiteral("bad.JDBK"));
        const QString good = scratch.filePath(QStringLiteral("good.JDBK"));
        QVERIFY(BackupService(f.folder(), f.db(), CollectFixture::key()).create(good).ok);
        const QString other = scratch.filePath(QStringLiteral("other"));
        // The branches build: repeated text that is no archive; the first half of a good archive;
        // an entry named with ../; an archive without ZYDB.dat; and a database made in another
        // folder with a different key, or with user_version 99.
        if (damage == QLatin1String("text")) {
            writeFile(archive, QByteArray("no backup here").repeated(40));
        } else if (damage == QLatin1String("truncated")) {
            const QByteArray whole = readFile(good);
            writeFile(archive, whole.left(whole.size() / 2));
        } else if (damage == QLatin1String("folder")) {
            ZipArchive::create(archive, {{QStringLiteral("ZYDB.dat"), f.folder().databaseFile()},
                                         {QStringLiteral("../CKSMS.TXT"), good}});
        } else if (damage == QLatin1String("nodb")) {
            ZipArchive::create(archive, {{QStringLiteral("CKSMS.TXT"), good}});
        } else {
            const QString key = damage == QLatin1String("key") ? QStringLiteral("another-key")
                                                               : CollectFixture::key();
            {
                Database foreign = DataFolder(other).openOrCreate(key);
                if (damage == QLatin1String("newer"))
                    foreign.execScript(QStringLiteral("PRAGMA user_version = 99"));
            }
            ZipArchive::create(archive,
                               {{QStringLiteral("ZYDB.dat"), DataFolder(other).databaseFile()}});
        }
        // The archives are made in a scratch folder outside the program folder, so this snapshot
        // can change only through the restore.
        const QMap<QString, QByteArray> before = filesOf(f.folder().programPath());

        Program program(f);
        program.prompter.answerText(archive);
        bool closed = false;
        const RestoreResult result = restoreDataFolder(
            nullptr, program.services(), CollectFixture::key(), [&closed] { closed = true; });
        // A refusal must not call the close callback and must show exactly two prompts, the file
        // dialog and a warning.
        QCOMPARE(result, RestoreResult::Refused);
        QVERIFY(!closed);
        QCOMPARE(program.prompter.shown().size(), 2);
        QCOMPARE(program.prompter.shown()[1].kind, ScriptedPrompter::Kind::Warning);
        const QString message = program.prompter.texts()[1];
        QVERIFY2(message.startsWith(
                     QStringLiteral("数据文件还原失败，确认选择的文件是本系统自动升级文件，"
                                    "或该自动升级文件已损坏！\n原因：")),
                 qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY(message.endsWith(QStringLiteral("当前数据没有任何改动。")));
        QVERIFY(!message.contains(QStringLiteral("软件将关闭")));
        // The whole program folder byte for byte as before: DB/, no Bak/, no leftovers.
        QCOMPARE(filesOf(f.folder().programPath()), before);
        QCOMPARE(QDir(f.folder().programPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("DB")});
        QCOMPARE(customers(f.db()), 1);
    }

    // Cancelling the open dialog returns Cancelled, does not call the callback and shows only that
    // dialog.
    void restoreCancelledDoesNothing()
    {
        CollectFixture f;
        Program program(f);
        program.prompter.answerText(QString());
        bool closed = false;
        QCOMPARE(restoreDataFolder(nullptr, program.services(), CollectFixture::key(),
                                   [&closed] { closed = true; }),
                 RestoreResult::Cancelled);
        QVERIFY(!closed);
        QCOMPARE(program.prompter.shown().size(), 1);
    }

    // A second run on the same day leaves the file byte-identical and shows nothing. On the next
    // day Bak is replaced by a plain file so the folder cannot be made, and exactly one warning
    // must give the reason.
    void dailyBackupOnceADayAndItsFailureShownOnce()
    {
        CollectFixture f;
        Program program(f);
        runDailyBackup(nullptr, program.services(), CollectFixture::key(), 30);
        const QString daily = f.folder().programPath() + QStringLiteral("Bak/auto-20240511.JDBK");
        QVERIFY(QFileInfo::exists(daily));
        const QByteArray first = readFile(daily);
        f.addCustomer(QStringLiteral("李四"), QString());
        runDailyBackup(nullptr, program.services(), CollectFixture::key(), 30);
        QCOMPARE(readFile(daily), first);
        QCOMPARE(program.prompter.texts(), QStringList());

        // The next day Bak/ cannot take a file: one warning says so and why.
        program.clock.set(DateTime(d("2024-05-12"), 0));
        QVERIFY(QFile::remove(daily));
        QVERIFY(QDir().rmdir(f.folder().programPath() + QStringLiteral("Bak")));
        writeFile(f.folder().programPath() + QStringLiteral("Bak"), "in the way");
        runDailyBackup(nullptr, program.services(), CollectFixture::key(), 30);
        QCOMPARE(program.prompter.shown().size(), 1);
        QCOMPARE(program.prompter.shown()[0].kind, ScriptedPrompter::Kind::Warning);
        QVERIFY2(program.prompter.texts()[0].startsWith(QStringLiteral("每日自动备份失败")),
                 qPrintable(program.prompter.texts()[0]));
        QVERIFY(program.prompter.texts()[0].contains(QStringLiteral("原因：")));
    }

    // With a null database the command writes nothing, does not create Bak and shows no message.
    void noDailyBackupWithoutADatabase()
    {
        CollectFixture f;
        Program program(f);
        WindowServices services = program.services();
        services.database = nullptr;
        runDailyBackup(nullptr, services, CollectFixture::key(), 30);
        QVERIFY(!QFileInfo::exists(f.folder().programPath() + QStringLiteral("Bak")));
        QCOMPARE(program.prompter.texts(), QStringList());
    }
};

// Creates the QApplication that the services and prompts run under.
QTEST_MAIN(TestMaintenanceCommands)
#include "tst_maintenancecommands.moc"
