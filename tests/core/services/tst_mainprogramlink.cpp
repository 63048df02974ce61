/*
 * Tests MainProgramLink against helper processes, each started for a temporary folder, that must
 * print "ready" before a link is built for that folder. endRunning must close only the process of
 * the link's own folder. It must kill a process started with "--stubborn" once the timeout passes,
 * and report NotRunning when no process runs. listen must succeed for only one link per folder. A
 * trailing slash, "/." or a symbolic link all name the same folder, while a subfolder does not.
 */
#include "core/services/mainprogramlink.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;
using namespace std::chrono_literals;

namespace {

// A stand-in main program listening for `folder`; null when it did not come up.
std::unique_ptr<QProcess> startMainProgram(const QString &folder, bool stubborn = false)
{
    // The caller owns the QProcess through the unique_ptr, so a helper that is still running when
    // a test returns is handed to QProcess's destructor.
    auto process = std::make_unique<QProcess>();
    QStringList args{folder};
    if (stubborn)
        args << QStringLiteral("--stubborn");
    process->start(QStringLiteral(FAKE_MAIN_PROGRAM), args);
    // The first output must begin with "ready", so a helper that starts but prints anything else,
    // or nothing within 10000 ms, counts as not up and gives null.
    if (!process->waitForStarted() || !process->waitForReadyRead(10000) ||
        !process->readAllStandardOutput().startsWith("ready"))
        return nullptr;
    return process;
}

// The process has ended (it may have been reaped while the link waited).
bool ended(QProcess &process)
{
    // State is checked first because the link may already have waited the process out, and
    // waitForFinished returns false for a process that is not running.
    return process.state() == QProcess::NotRunning || process.waitForFinished(10000);
}

} // namespace

class TestMainProgramLink : public QObject
{
    Q_OBJECT

private slots:
    void endsOnlyTheMainProgramOfItsOwnFolder();
    void forcesAMainProgramThatDoesNotClose();
    void nothingToEndWhenNoneRuns();
    void oneMainProgramPerFolderListens();
    void aFolderThroughALinkIsTheSameFolder();
};

void TestMainProgramLink::endsOnlyTheMainProgramOfItsOwnFolder()
{
    QTemporaryDir mine;
    QTemporaryDir other;
    const auto ours = startMainProgram(mine.path());
    const auto theirs = startMainProgram(other.path());
    // Two folders, each with its own process, so the checks below can show that ending one leaves
    // the other untouched.
    QVERIFY(ours && theirs);
    MainProgramLink link(mine.path());
    QVERIFY(link.isRunning());

    QCOMPARE(link.endRunning(10s), MainProgramLink::Ending::Closed);
    QVERIFY(ended(*ours));
    QCOMPARE(ours->exitStatus(), QProcess::NormalExit);
    QCOMPARE(ours->exitCode(), 0);
    QVERIFY(!link.isRunning());

    QCOMPARE(theirs->state(), QProcess::Running);
    MainProgramLink otherLink(other.path());
    QVERIFY(otherLink.isRunning());
    QCOMPARE(otherLink.endRunning(10s), MainProgramLink::Ending::Closed);
    QVERIFY(ended(*theirs));
}

void TestMainProgramLink::forcesAMainProgramThatDoesNotClose()
{
    QTemporaryDir folder;
    const auto stubborn = startMainProgram(folder.path(), true);
    QVERIFY(stubborn);
    MainProgramLink link(folder.path());
    QCOMPARE(link.endRunning(500ms), MainProgramLink::Ending::Forced);
    QVERIFY(ended(*stubborn));
    QCOMPARE(stubborn->exitStatus(), QProcess::CrashExit);
    QVERIFY(!link.isRunning());
}

void TestMainProgramLink::nothingToEndWhenNoneRuns()
{
    QTemporaryDir folder;
    MainProgramLink link(folder.path());
    QVERIFY(!link.isRunning());
    // With no process for the folder, endRunning returns at once without waiting the 100 ms.
    QCOMPARE(link.endRunning(100ms), MainProgramLink::Ending::NotRunning);
}

void TestMainProgramLink::oneMainProgramPerFolderListens()
{
    QTemporaryDir folder;
    MainProgramLink first(folder.path());
    MainProgramLink second(folder.path() + QStringLiteral("/"));
    QVERIFY(first.listen([] {}));
    QVERIFY(!second.listen([] {}));
    QCOMPARE(MainProgramLink::linkName(folder.path()),
             MainProgramLink::linkName(folder.path() + QStringLiteral("/.")));
    QVERIFY(MainProgramLink::linkName(folder.path()) !=
            MainProgramLink::linkName(folder.path() + QStringLiteral("/sub")));
}

// The same folder reached through a symbolic link is the same folder; the lock of a link that
// has ended is free for the next program.
void TestMainProgramLink::aFolderThroughALinkIsTheSameFolder()
{
    QTemporaryDir folder;
    QTemporaryDir other;
    const QString alias = other.filePath(QStringLiteral("alias"));
    // The alias lives in the other temporary folder and points at the first one.
    QVERIFY(QFile::link(folder.path(), alias));
    QCOMPARE(MainProgramLink::linkName(alias), MainProgramLink::linkName(folder.path()));
    {
        MainProgramLink first(folder.path());
        QVERIFY(first.listen([] {}));
        MainProgramLink throughAlias(alias);
        QVERIFY(!throughAlias.listen([] {}));
    }
    // Leaving the block destroyed both links, so the lock held by the first is released and a link
    // reached through the alias can now listen.
    MainProgramLink next(alias);
    QVERIFY(next.listen([] {}));
}

QTEST_GUILESS_MAIN(TestMainProgramLink)
#include "tst_mainprogramlink.moc"
