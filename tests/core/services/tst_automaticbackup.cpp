/*
 * Exercises the daily automatic backup into the Bak folder. runDaily writes one archive a day,
 * named auto-YYYYMMDD.JDBK, and leaves an existing one for the same day untouched. After a
 * successful write it prunes older dailies down to the given count, leaving other files in Bak/
 * alone. A failure comes back as an outcome carrying a reason and a message built from it, and it
 * deletes nothing. The tests also follow the progress callback and how freePath names timestamped
 * files, each test building its own CollectFixture for the folder, connection and key.
 */
#include "core/services/automaticbackup.h"
#include "core/services/ziparchive.h"
#include "tests/support/collectfixture.h"
#include "tests/support/dates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace lend;
using lend::test::CollectFixture;
using lend::test::d;

namespace {

// QVERIFY2 and QCOMPARE inside a helper return only from the helper; QTest still records the
// failure against the running test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, so comparing it with written content
    // fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList namesIn(const QString &folder)
{
    // Files only, sorted by name; for auto-YYYYMMDD names that is also date order.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Daily backups of the `count` days before `today`, as earlier closings left them.
QStringList earlierDailies(const DataFolder &folder, Date today, int count)
{
    // Bak/ must exist before writeFile runs, because opening a QFile for writing creates no
    // folders.
    QDir().mkpath(BackupService::bakFolder(folder));
    QStringList paths;
    // Counting down from count to 1 puts the list oldest first, which onlyTheNewestAreKept relies
    // on when it treats the first entries as the removed ones.
    for (int i = count; i >= 1; --i) {
        const QString path = AutomaticBackup::dailyPath(folder, today.addDays(-i));
        writeFile(path, "an earlier day");
        paths.append(path);
    }
    return paths;
}

} // namespace

class TestAutomaticBackup : public QObject
{
    Q_OBJECT

private slots:
    void dailyBackupIsWrittenOnceADay()
    {
        CollectFixture f;
        const Date today = d("2024-05-11");
        const AutomaticBackup::DailyOutcome first =
            AutomaticBackup::runDaily(f.folder(), f.db(), CollectFixture::key(), today, 30);
        QVERIFY2(first.outcome.ok, qPrintable(first.outcome.reason));
        QVERIFY(first.written);
        QCOMPARE(first.path, f.folder().programPath() + QStringLiteral("Bak/auto-20240511.JDBK"));
        QTemporaryDir unpacked;
        // The fixture's archive holds exactly one entry, the database file, under its bare name.
        QCOMPARE(ZipArchive::extractAll(first.path, unpacked.path()),
                 QStringList{QStringLiteral("ZYDB.dat")});
        const QByteArray written = readFile(first.path);

        // A second closing the same day finds the day's backup and leaves it as it is.
        f.addCustomer(QStringLiteral("王五"), QString());
        const AutomaticBackup::DailyOutcome second =
            AutomaticBackup::runDaily(f.folder(), f.db(), CollectFixture::key(), today, 30);
        QVERIFY(second.outcome.ok);
        QVERIFY(!second.written);
        QCOMPARE(readFile(first.path), written);

        // The next day writes the next one.
        const AutomaticBackup::DailyOutcome next = AutomaticBackup::runDaily(
            f.folder(), f.db(), CollectFixture::key(), today.addDays(1), 30);
        QVERIFY(next.written);
        QCOMPARE(namesIn(BackupService::bakFolder(f.folder())),
                 (QStringList{QStringLiteral("auto-20240511.JDBK"),
                              QStringLiteral("auto-20240512.JDBK")}));
    }

    void onlyTheNewestAreKept_data()
    {
        QTest::addColumn<int>("earlier");
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("removed"); // the oldest this many go
        // 30 earlier backups plus today's make 31 with 30 kept, so the single oldest goes; 29 plus
        // one is exactly 30; with 5 kept, 31 - 5 = 26 go.
        QTest::newRow("31st removes the oldest") << 30 << 30 << 1;
        QTest::newRow("30th removes none") << 29 << 30 << 0;
        QTest::newRow("fewer kept") << 30 << 5 << 26;
        // With keep 0, all 3 earlier backups go, but the day's new one stays.
        QTest::newRow("keep below one keeps the day's") << 3 << 0 << 3;
    }
    void onlyTheNewestAreKept()
    {
        QFETCH(int, earlier);
        QFETCH(int, keep);
        QFETCH(int, removed);
        CollectFixture f;
        const Date today = d("2024-03-01");
        const QStringList old = earlierDailies(f.folder(), today, earlier);
        // Other files in Bak/ are not daily backups and stay whatever their number.
        const QString bak = BackupService::bakFolder(f.folder());
        // Each name misses the daily pattern in one way: no auto- prefix, a date that is too
        // short, a .part suffix, or another prefix.
        const QStringList others{QStringLiteral("20240101.JDBK"), QStringLiteral("auto-2024.JDBK"),
                                 QStringLiteral("auto-20240101.JDBK.part"),
                                 QStringLiteral("还原前自动备份20240101-080000.JDBK")};
        for (const QString &name : others)
            writeFile(bak + name, "other");

        const AutomaticBackup::DailyOutcome outcome =
            AutomaticBackup::runDaily(f.folder(), f.db(), CollectFixture::key(), today, keep);
        QVERIFY2(outcome.outcome.ok, qPrintable(outcome.outcome.reason));
        QVERIFY(outcome.written);
        // removed lists the deleted paths oldest first, matching the first entries that
        // earlierDailies returned.
        QCOMPARE(outcome.removed, old.mid(0, removed));
        const QStringList kept = old.mid(removed) + QStringList{outcome.path};
        // dailyBackups returns the remaining dailies oldest first, with today's at the end.
        QCOMPARE(AutomaticBackup::dailyBackups(f.folder()), kept);
        for (const QString &name : others)
            QVERIFY2(QFileInfo::exists(bak + name), qPrintable(name));
    }

    void failedBackupIsReportedAndDeletesNothing()
    {
        CollectFixture f;
        const Date today = d("2024-03-01");
        const QStringList old = earlierDailies(f.folder(), today, 30);
        // A backup is refused while the connection is inside a transaction.
        Transaction open(f.db());
        // With keep 5, a success would have deleted 26 of the 30; all 30 are still there
        // afterwards, so pruning only follows a written backup.
        const AutomaticBackup::DailyOutcome outcome =
            AutomaticBackup::runDaily(f.folder(), f.db(), CollectFixture::key(), today, 5);
        QVERIFY(!outcome.outcome.ok);
        QVERIFY(!outcome.written);
        QVERIFY(!outcome.outcome.reason.isEmpty());
        QCOMPARE(outcome.outcome.message,
                 AutomaticBackup::dailyFailureMessage(outcome.outcome.reason));
        QVERIFY(outcome.outcome.message.startsWith(QStringLiteral("每日自动备份失败")));
        QVERIFY(outcome.outcome.message.endsWith(outcome.outcome.reason));
        QCOMPARE(AutomaticBackup::dailyBackups(f.folder()), old);
        QVERIFY(!QFileInfo::exists(outcome.path));
    }

    void unwritableBakFolderIsReported()
    {
        CollectFixture f;
        // A file where the folder should be: Bak/ cannot be created.
        writeFile(f.folder().programPath() + QStringLiteral("Bak"), "in the way");
        const AutomaticBackup::DailyOutcome outcome = AutomaticBackup::runDaily(
            f.folder(), f.db(), CollectFixture::key(), d("2024-03-01"), 30);
        QVERIFY(!outcome.outcome.ok);
        QVERIFY(outcome.outcome.message.startsWith(QStringLiteral("每日自动备份失败")));
        QVERIFY2(outcome.outcome.reason.contains(QStringLiteral("Bak")),
                 qPrintable(outcome.outcome.reason));
    }

    void progressRunsFromZeroToAHundred()
    {
        CollectFixture f;
        QList<int> heard;
        const AutomaticBackup::DailyOutcome outcome =
            AutomaticBackup::runDaily(f.folder(), f.db(), CollectFixture::key(), d("2024-03-01"),
                                      30, [&heard](int percent) { heard.append(percent); });
        QVERIFY(outcome.written);
        // At least a start, a midpoint and an end report, in non-decreasing order.
        QVERIFY(heard.size() >= 3);
        QCOMPARE(heard.first(), 0);
        QCOMPARE(heard.last(), 100);
        QVERIFY(heard.contains(50));
        QVERIFY(std::is_sorted(heard.begin(), heard.end()));
    }

    void freePathStepsPastTakenNames()
    {
        CollectFixture f;
        // 8 * 3600 + 5 * 60 + 9 seconds into the day is 08:05:09, which appears as 080509 in the
        // name.
        const DateTime at(d("2024-03-01"), 8 * 3600 + 5 * 60 + 9);
        const QString bak = BackupService::bakFolder(f.folder());
        const QString first = AutomaticBackup::freePath(f.folder(), QStringLiteral("前缀"), at);
        QCOMPARE(first, bak + QStringLiteral("前缀20240301-080509.JDBK"));
        QDir().mkpath(bak);
        writeFile(first, "taken");
        // Once the name is taken, -2 goes before the extension.
        QCOMPARE(AutomaticBackup::freePath(f.folder(), QStringLiteral("前缀"), at),
                 bak + QStringLiteral("前缀20240301-080509-2.JDBK"));
    }
};

// Runs with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestAutomaticBackup)
#include "tst_automaticbackup.moc"
