/*
 * Tests the update window end to end. Each test builds a Setting, which holds a test database
 * whose client version is kInstalled, a signed package with one SQL script and one program file,
 * and the same package published under a folder the server serves from. The test shows the window,
 * waits for it to close, and then checks the prompts shown, the server requests, the main
 * program's events, the program file and the database. The window works in two single-shot timer
 * steps: connectTimer connects to the database and moves to the second page, then updateTimer
 * fetches and applies the package.
 */
#include "gui/services/scriptedprompter.h"
#include "gui/update/updatewindow.h"
#include "tests/support/testdatabase.h"
#include "tests/support/updatefixture.h"
#include "tests/support/updateplanfakes.h"

#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lend;
using namespace lend::test;

namespace {

// The package's two lines carry versions above this one, so both apply; the caption later reads
// "2026010100 To 2026010102".
const QString kInstalled = QStringLiteral("2026010100");

// An installation with an old main program, a signed package for it and the same package on
// a server's document root; the window over them with a scripted prompter.
class Setting
{
public:
    // Passing false makes the server offline, which drives the window into the path where the user
    // picks a package file.
    explicit Setting(bool online = true) : server(serverRoot.path(), online)
    {
        // The program file starts as "old main", so a test can see the package's "new main"
        // replace it.
        writeBytes(t.folder().programPath() + "lendmain", "old main");
        setClientVersion(t.db(), kInstalled);
        package.addScript("a.sql", {"CREATE TABLE TNew (x INTEGER)", "GO"});
        package.addProgramFile("lendmain", "new main");
        package.setLines({"2026010101[SQL]a.sql\ta_v1.sql", "2026010102[CLIENT]lendmain\tmain_v2"});
        package.sign(keys.secretKey);
        package.publishTo(serverRoot.path());
    }

    // The window is built on first use, after the constructor has prepared the folders, so a test
    // can still remove files from the server or the database before the window sees them.
    UpdateWindow &window()
    {
        if (!m_window)
            m_window = std::make_unique<UpdateWindow>(
                UpdatePlan::Setup{t.folder().programPath(), kTestKey,
                                  QString::fromLatin1(keys.publicKey.toBase64())},
                prompter, server, mainProgram, clock);
        return *m_window;
    }
    template <typename T> T *control(const char *name)
    {
        // Controls are found by object name; findChild gives null when no child carries the name.
        return window().findChild<T *>(QLatin1String(name));
    }
    QString label(const char *name) { return control<QLabel>(name)->text(); }
    // Shows the window and waits until the update has ended and the window closed.
    bool runToTheEnd()
    {
        window().show();
        // qWaitFor gives false if the window is still visible after 20 seconds, and the caller's
        // QVERIFY then fails.
        return QTest::qWaitFor([this] { return !window().isVisible(); }, 20000);
    }

    // Static, so initTestCase generates one key pair for all tests. Each Setting signs with its
    // secret key and gives the window the public key in Base64.
    static inline UpdateSignature::KeyPair keys;
    TestDatabase t;
    QTemporaryDir packageDir;
    UpdatePackageFolder package{packageDir.path()};
    // Declared before server, so the folder already exists when the constructor's initializer
    // passes its path to server.
    QTemporaryDir serverRoot;
    FolderUpdateServer server;
    ScriptedPrompter prompter;
    RecordingMainProgram mainProgram;
    // The fixed clock reads 2026-01-05 at 8 * 3600 = 28800 seconds, that is 08:00.
    FixedClock clock{DateTime(*Date::fromYmd(2026, 1, 5), 8 * 3600)};

private:
    // Declared last, so the window is destroyed before the prompter, server, main program and
    // clock it was built on.
    std::unique_ptr<UpdateWindow> m_window;
};

} // namespace

class TestUpdateWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, so every Setting shares the same keys.
    void initTestCase() { Setting::keys = UpdateSignature::generateKeyPair(); }
    void showsCaptionPagesAndLabelsBeforeTheSteps();
    void onlineUpdateRunsOnTwoOneShotSteps();
    void escapeDoesNotStopARunningUpdate();
    void offlineUpdateFromAPickedPackage();
    void refusedListLeavesTheInstallationAlone();
    void missingDatabaseEndsAfterTheFirstStep();
};

// Checks the state before show: caption, no close or min/max buttons, two pages, starting labels,
// and both timers single-shot at 500 ms and idle.
void TestUpdateWindow::showsCaptionPagesAndLabelsBeforeTheSteps()
{
    Setting s;
    UpdateWindow &window = s.window();
    QCOMPARE(window.windowTitle(), "禾川民间借贷管理软件自动升级");
    // With no close button, the user cannot end the update from the title bar.
    QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMinMaxButtonsHint));
    auto *pages = s.control<QTabWidget>("updatePages");
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->tabText(0), "连接数据库");
    QCOMPARE(pages->tabText(1), "下载更新文件");
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(s.label("connectLabel"), "正在连接数据库……");
    QCOMPARE(s.label("downloadLabel"), "正在下载更新目录文件……");
    QCOMPARE(s.control<QProgressBar>("downloadProgress")->value(), 0);
    QCOMPARE(s.control<QProgressBar>("downloadProgress")->accessibleName(), "下载进度");
    for (const char *timer : {"connectTimer", "updateTimer"}) {
        QVERIFY(s.control<QTimer>(timer)->isSingleShot());
        QCOMPARE(s.control<QTimer>(timer)->interval(), 500);
        QVERIFY(!s.control<QTimer>(timer)->isActive());
    }
}

void TestUpdateWindow::onlineUpdateRunsOnTwoOneShotSteps()
{
    Setting s;
    s.window().show();
    // Nothing runs before the first step's timer fires.
    QVERIFY(s.control<QTimer>("connectTimer")->isActive());
    QCOMPARE(s.label("connectLabel"), "正在连接数据库……");
    QVERIFY(s.prompter.shown().isEmpty());
    QVERIFY(s.window().isRunning());

    // The connect step ends by starting updateTimer. At that point the server has had no request.
    QVERIFY(QTest::qWaitFor([&] { return s.control<QTimer>("updateTimer")->isActive(); }, 10000));
    QCOMPARE(s.label("connectLabel"), "数据库连接成功！");
    QCOMPARE(s.control<QTabWidget>("updatePages")->currentIndex(), 1);
    QVERIFY(s.server.requests.isEmpty());

    QVERIFY(QTest::qWaitFor([&] { return !s.window().isVisible(); }, 20000));
    QCOMPARE(s.window().outcome(), UpdateOutcome::Applied);
    QCOMPARE(s.prompter.texts(), QStringList{"升级已完成！"});
    QCOMPARE(s.window().windowTitle(),
             "禾川民间借贷管理软件单机版自动升级  2026010100 To 2026010102");
    QCOMPARE(s.label("downloadLabel"), "正在更新客户端更新文件：lendmain");
    // The bar's final value is the byte size of the downloaded script divided by 100, truncated by
    // integer division.
    QCOMPARE(s.control<QProgressBar>("downloadProgress")->value(),
             int(readBytes(s.packageDir.filePath("SQL/a.sql")).size() / 100));
    // The main program is ended before its file is replaced and started again afterwards.
    QCOMPARE(s.mainProgram.events, (QStringList{"end", "start"}));
    QCOMPARE(readBytes(s.t.folder().programPath() + "lendmain"), "new main");
    QCOMPARE(clientVersionOf(s.t.db()), "2026010102");
    QVERIFY(tableExists(s.t.db(), "TNew"));
    // Each step ran once.
    QCOMPARE(s.server.requests.count("HcJD/UpdateCnt.txt"), 1);
    QVERIFY(!s.control<QTimer>("connectTimer")->isActive());
    QVERIFY(!s.control<QTimer>("updateTimer")->isActive());
}

// Escape and close() both arrive while the update runs; the window stays visible and the update
// still finishes.
void TestUpdateWindow::escapeDoesNotStopARunningUpdate()
{
    Setting s;
    s.window().show();
    QTest::keyClick(&s.window(), Qt::Key_Escape);
    s.window().close();
    QVERIFY(s.window().isVisible());
    QVERIFY(QTest::qWaitFor([&] { return !s.window().isVisible(); }, 20000));
    QCOMPARE(s.window().outcome(), UpdateOutcome::Applied);
}

void TestUpdateWindow::offlineUpdateFromAPickedPackage()
{
    Setting s(false);
    // Queued answers: yes to the offer to pick a package, then the package's list file path for
    // the file chooser.
    s.prompter.answerQuestion(true);
    s.prompter.answerText(s.package.listPath());
    QVERIFY(s.runToTheEnd());
    QCOMPARE(s.window().outcome(), UpdateOutcome::Applied);
    using Kind = ScriptedPrompter::Kind;
    const QList<ScriptedPrompter::Shown> shown = s.prompter.shown();
    // Four prompts, in order: the lookup failure, the question, the file chooser, the completion
    // message.
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown.at(0),
             (ScriptedPrompter::Shown{
                 Kind::Information, {}, "域名解析失败！确认您的电脑已经连接到Internet"}));
    QCOMPARE(shown.at(1).kind, Kind::Question);
    QCOMPARE(shown.at(1).text,
             "不能联网的情况下，可以通过其他渠道获得更新包文件！可以直接选择更新包\n"
             "是否选择更新包？");
    // The chooser starts at UpdateCnt.txt in the program folder, and its filter admits only that
    // name.
    QCOMPARE(shown.at(2),
             (ScriptedPrompter::Shown{Kind::OpenFile, "选择更新目录文件", "选择更新目录文件",
                                      s.t.folder().programPath() + "UpdateCnt.txt",
                                      "UpdateCnt.txt (UpdateCnt.txt)"}));
    QCOMPARE(shown.at(3).text, "升级已完成！");
    // Offline nothing is downloaded, the caption stays and the main program is only started.
    QVERIFY(s.server.requests.isEmpty());
    QCOMPARE(s.window().windowTitle(), "禾川民间借贷管理软件自动升级");
    QCOMPARE(s.mainProgram.events, QStringList{"start"});
    QCOMPARE(readBytes(s.t.folder().programPath() + "lendmain"), "new main");
}

void TestUpdateWindow::refusedListLeavesTheInstallationAlone()
{
    Setting s;
    // Without the signature file beside the list on the server, the window refuses the update.
    QFile::remove(s.serverRoot.filePath("HcJD/UpdateCnt.txt.sig"));
    // Taken with the same arguments before and after the run, so any change in what the snapshot
    // covers shows up as a difference.
    const auto before = snapshotOf(s.t.path(), {"NetUpdate"});
    QVERIFY(s.runToTheEnd());
    // A refused list gives Ended rather than Applied.
    QCOMPARE(s.window().outcome(), UpdateOutcome::Ended);
    QCOMPARE(s.prompter.texts(),
             QStringList{"更新目录文件没有签名（缺少 UpdateCnt.txt.sig），为安全起见不能升级！"});
    QCOMPARE(snapshotOf(s.t.path(), {"NetUpdate"}), before);
    // The main program is neither ended nor started.
    QVERIFY(s.mainProgram.events.isEmpty());
}

void TestUpdateWindow::missingDatabaseEndsAfterTheFirstStep()
{
    Setting s;
    QFile::remove(s.t.folder().databaseFile());
    QVERIFY(s.runToTheEnd());
    // A failed first step leaves no outcome at all, unlike the Ended of a refused list.
    QVERIFY(!s.window().outcome().has_value());
    QCOMPARE(s.label("connectLabel"), "连接数据库失败.");
    QCOMPARE(s.prompter.texts(), QStringList{"连接数据库失败，请首先确认软件是否正确安装！"});
    // The window never moves to the download page and never calls the server.
    QCOMPARE(s.control<QTabWidget>("updatePages")->currentIndex(), 0);
    QVERIFY(s.server.requests.isEmpty());
}

QTEST_MAIN(TestUpdateWindow)
#include "tst_updatewindow.moc"
