/*
 * End-to-end tests drive UpdatePlan over a TestDatabase installation, a package folder and a
 * folder-backed server. They check the outcome, the database, the program files, the backups, the
 * prompts, the progress statuses and the main program's end/start events. Setting builds a fresh
 * fixture per test and connects the plan lazily on its first plan() call, so a test may change the
 * installed release or damage the package or server first. One key pair is generated in
 * initTestCase and shared through the static Setting::keys, so it must exist before any Setting
 * signs a package.
 */
#include "core/services/updateplan.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testdatabase.h"
#include "tests/support/updatefixture.h"
#include "tests/support/updateplanfakes.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

// Lower than every release in kLines, so by default all four lines are newer.
const QString kInstalled = QStringLiteral("2026010100");
// 9 × 3600 + 30 × 60 + 15 = 34215 seconds, i.e. 09:30:15 on 2026-01-05; the backup name suffix
// 20260105-093015 is derived from it.
const DateTime kNow(*Date::fromYmd(2026, 1, 5), 9 * 3600 + 30 * 60 + 15);

// The package most tests start from: two scripts that only succeed in file order (the second
// counts the rows the first made; the first ends without a closing "GO"), a new main program
// and a report file in a subfolder that the installation does not have yet.
const QStringList kLines{
    "2026010101[SQL]create.sql\tcreate_v1.sql",
    "2026010102[CLIENT]lendmain\tlendmain_v2",
    "2026010102[SQL]fill.sql\tfill_v2.sql",
    "2026010103[CLIENT]RPT\\Cust\\DKBill.RAV\tDKBill_v3.RAV",
};

// Returns the Step rows in insertion order (rowid). When TUpdateLog is absent, as after a
// rollback, it returns an empty list instead of failing on a missing table.
QStringList logOf(Database &db)
{
    QStringList steps;
    if (!tableExists(db, QStringLiteral("TUpdateLog")))
        return steps;
    Statement st = db.prepare(QStringLiteral("SELECT Step FROM TUpdateLog ORDER BY rowid"));
    while (st.step())
        steps << st.text(0);
    return steps;
}

// Offline applies the package folder directly; Online first publishes the package to the server
// root and then goes through the server.
enum class Mode { Offline, Online };

// One installation (program folder with DB/ and program files), one package folder, one server
// root, and the plan over them with recording fakes.
class Setting
{
public:
    // create.sql makes TUpdateLog and logs 'create' in two commands. fill.sql then logs the row
    // count, so "fill:1" shows both that create.sql ran first and that a closing GO is optional.
    Setting()
    {
        // The old content lets tests tell whether lendmain was replaced.
        writeBytes(programPath() + QStringLiteral("lendmain"), "old main");
        setClientVersion(t.db(), kInstalled);
        package.addScript("create.sql", {"CREATE TABLE TUpdateLog (Step TEXT)", "GO",
                                         "INSERT INTO TUpdateLog VALUES ('create')"});
        package.addScript(
            "fill.sql",
            {"INSERT INTO TUpdateLog SELECT 'fill:' || count(*) FROM TUpdateLog", "GO"});
        package.addProgramFile("lendmain", "new main");
        package.addProgramFile("RPT/Cust/DKBill.RAV", "new report");
        package.setLines(kLines);
    }

    QString programPath() const { return t.folder().programPath(); }
    // Leaves out the backup and staging folders, so comparisons see only the database and program
    // files.
    QMap<QString, QByteArray> installation() const
    {
        return snapshotOf(t.path(), {QStringLiteral("Bak"), QStringLiteral("NetUpdate")});
    }
    QStringList backups() const { return QDir(programPath() + "Bak").entryList(QDir::Files); }

    // Built on first use so earlier changes to the client version or package take effect. QVERIFY
    // sits in a void lambda because on failure it returns from the enclosing function, which here
    // must return a reference.
    UpdatePlan &plan()
    {
        if (!m_plan) {
            m_plan.emplace(UpdatePlan::Setup{programPath(), kTestKey, keyText}, prompts, progress,
                           mainProgram, clock);
            [&] { QVERIFY(m_plan->connect()); }();
        }
        return *m_plan;
    }
    // Publishing at run time means package changes made after construction or signing reach the
    // server.
    UpdateOutcome run(Mode mode)
    {
        if (mode == Mode::Offline)
            return plan().updateFromPackage(packageDir.path());
        package.publishTo(serverRoot.path());
        return plan().updateOnline(server);
    }

    // Shared by every Setting; keyText is its public key in base64, handed to the plan's Setup.
    static inline UpdateSignature::KeyPair keys;
    QString keyText = QString::fromLatin1(keys.publicKey.toBase64());
    TestDatabase t;
    QTemporaryDir packageDir;
    UpdatePackageFolder package{packageDir.path()};
    QTemporaryDir serverRoot;
    FolderUpdateServer server{serverRoot.path()};
    ScriptedPrompts prompts;
    RecordingProgress progress;
    RecordingMainProgram mainProgram;
    FixedClock clock{kNow};

private:
    // Empty until plan() builds it in place.
    std::optional<UpdatePlan> m_plan;
};

} // namespace

// Lets Mode be used as a QTest data column.
Q_DECLARE_METATYPE(Mode)

class TestUpdatePlan : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, so every Setting signs with the same key pair.
    void initTestCase() { Setting::keys = UpdateSignature::generateKeyPair(); }
    void packageAppliesScriptsInFileOrderAndCopiesFiles_data();
    void packageAppliesScriptsInFileOrderAndCopiesFiles();
    void onlineDownloadsNewestFirstThenEndsTheMainProgram();
    void sameScriptUnderTwoReleasesRunsOnce();
    void lowerCaseKindsAreDownloadedButNeitherRunNorCopied();
    void emptyInstalledReleaseTakesEveryEntry();
    void nothingToUpdateChangesNothing_data();
    void nothingToUpdateChangesNothing();
    void busyServerStopsBeforeTheList();
    void missingListOnTheServerStops();
    void refusalsTouchNothing_data();
    void refusalsTouchNothing();
    void failingDownloadLeavesTheMainProgramRunning();
    void failingScriptRollsTheWholeUpdateBack();
    void interruptedCopyLeavesEveryOldFileWhole();
    void offlineAsksForAPackage_data();
    void offlineAsksForAPackage();
    void connectFailsWithoutADatabase();
};

void TestUpdatePlan::packageAppliesScriptsInFileOrderAndCopiesFiles_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("offline package") << Mode::Offline;
    QTest::newRow("online") << Mode::Online;
}

// In both modes the scripts must run in file order (create, then fill:1). The release must become
// the greatest one, 2026010103, both program files must be copied, and no staging must remain
// among the installation files.
void TestUpdatePlan::packageAppliesScriptsInFileOrderAndCopiesFiles()
{
    QFETCH(Mode, mode);
    Setting s;
    s.package.sign(s.keys.secretKey);
    QCOMPARE(s.run(mode), UpdateOutcome::Applied);

    QCOMPARE(logOf(s.t.db()), (QStringList{"create", "fill:1"}));
    QCOMPARE(clientVersionOf(s.t.db()), "2026010103");
    QCOMPARE(readBytes(s.programPath() + "lendmain"), "new main");
    QCOMPARE(readBytes(s.programPath() + "RPT/Cust/DKBill.RAV"), "new report");
    // Nothing of the staging is left beside the program files.
    QCOMPARE(s.installation().keys(),
             (QStringList{"DB/ZYDB.dat", "RPT/Cust/DKBill.RAV", "lendmain"}));
    // The backup is named from kNow and stored under Bak.
    QCOMPARE(s.backups(), QStringList{"升级前自动备份20260105-093015.JDBK"});
    QCOMPARE(s.plan().backupPath(), s.programPath() + "Bak/升级前自动备份20260105-093015.JDBK");

    const QStringList statuses = s.progress.statuses;
    // first > 0 requires statuses before the database stage; from there on, scripts are reported
    // before program files, in list order.
    const qsizetype first = statuses.indexOf("文件下载完成，正在更新数据库结构……");
    QVERIFY(first > 0);
    QCOMPARE(statuses.mid(first),
             (QStringList{"文件下载完成，正在更新数据库结构……", "正在更新脚本：create.sql",
                          "更新脚本：create.sql完成", "正在更新脚本：fill.sql",
                          "更新脚本：fill.sql完成", "正在更新客户端更新文件：lendmain",
                          "正在更新客户端更新文件：RPT\\Cust\\DKBill.RAV"}));
    QCOMPARE(s.prompts.messages(), QStringList{"升级已完成！"});
    QCOMPARE(s.mainProgram.events.last(), "start");
}

void TestUpdatePlan::onlineDownloadsNewestFirstThenEndsTheMainProgram()
{
    Setting s;
    s.package.sign(s.keys.secretKey);
    QCOMPARE(s.run(Mode::Online), UpdateOutcome::Applied);
    QCOMPARE(s.server.requests,
             (QStringList{"HcJD/NowUpLoad.txt", "HcJD/UpdateCnt.txt", "HcJD/UpdateCnt.txt.sig",
                          "HcJD/CLIENT/DKBill_v3.RAV", "HcJD/SQL/fill_v2.sql",
                          "HcJD/CLIENT/lendmain_v2", "HcJD/SQL/create_v1.sql"}));
    // Each server request counts as exactly one started transfer.
    QCOMPARE(s.progress.transfersStarted, s.server.requests.size());
    QCOMPARE(s.progress.captions,
             QStringList{"禾川民间借贷管理软件单机版自动升级  2026010100 To 2026010103"});
    // Online, the main program is ended before the update and started afterwards.
    QCOMPARE(s.mainProgram.events, (QStringList{"end", "start"}));
    // The work folder keeps every file under its local name.
    const QString work = s.programPath() + "NetUpdate/";
    QCOMPARE(s.plan().workFolder(), work);
    QCOMPARE(readBytes(work + "CLIENT/RPT/Cust/DKBill.RAV"), "new report");
    QCOMPARE(readBytes(work + "SQL/fill.sql"), readBytes(s.package.folder() + "/SQL/fill.sql"));
    QCOMPARE(readBytes(work + "UpdateCnt.txt"), readBytes(s.package.listPath()));
    const QStringList statuses = s.progress.statuses;
    QVERIFY(statuses.contains("开始下载DKBill_v3.RAV……"));
    QVERIFY(statuses.indexOf("正在连机获取更新目录！") <
            statuses.indexOf("获取更新目录成功！正在校验更新信息……"));
    QVERIFY(statuses.indexOf("开始下载文件……") < statuses.indexOf("开始下载create_v1.sql……"));
}

void TestUpdatePlan::sameScriptUnderTwoReleasesRunsOnce()
{
    Setting s;
    s.package.addScript("once.sql", {"INSERT INTO TBuy (Name) VALUES ('once')"});
    s.package.setLines({"2026010101[SQL]once.sql\tonce.sql", "2026010102[SQL]once.sql\tonce.sql"});
    s.package.sign(s.keys.secretKey);
    QCOMPARE(s.run(Mode::Online), UpdateOutcome::Applied);
    // Listed under two releases, once.sql is fetched once and run once; the release still rises to
    // the later line's 2026010102.
    QCOMPARE(s.server.requests.count("HcJD/SQL/once.sql"), 1);
    QCOMPARE(s.t.count("TBuy WHERE Name = 'once'"), 1);
    QCOMPARE(clientVersionOf(s.t.db()), "2026010102");
}

// Lower-case tags are still fetched and staged, under the upper-case kind folders. The script is
// not run, lendmain is not replaced, and the release still rises to 2026010101.
void TestUpdatePlan::lowerCaseKindsAreDownloadedButNeitherRunNorCopied()
{
    Setting s;
    s.package.addScript("lower.sql", {"CREATE TABLE TLower (x INTEGER)"});
    s.package.setLines({"2026010101[sql]lower.sql\tlower.sql", "2026010101[client]lendmain\tlm"});
    s.package.sign(s.keys.secretKey);
    QCOMPARE(s.run(Mode::Online), UpdateOutcome::Applied);
    QVERIFY(s.server.requests.contains("HcJD/SQL/lower.sql"));
    QVERIFY(s.server.requests.contains("HcJD/CLIENT/lm"));
    QCOMPARE(readBytes(s.programPath() + "NetUpdate/CLIENT/lendmain"), "new main");
    QVERIFY(!tableExists(s.t.db(), "TLower"));
    QCOMPARE(readBytes(s.programPath() + "lendmain"), "old main");
    QCOMPARE(clientVersionOf(s.t.db()), "2026010101");
}

// With no installed release every listed line is newer.
void TestUpdatePlan::emptyInstalledReleaseTakesEveryEntry()
{
    Setting s;
    setClientVersion(s.t.db(), QString());
    s.package.setLines({kLines.at(0), kLines.at(2)});
    s.package.sign(s.keys.secretKey);
    QCOMPARE(s.run(Mode::Offline), UpdateOutcome::Applied);
    QCOMPARE(logOf(s.t.db()), (QStringList{"create", "fill:1"}));
    QCOMPARE(clientVersionOf(s.t.db()), "2026010102");
}

void TestUpdatePlan::nothingToUpdateChangesNothing_data()
{
    // Reuses the offline and online rows.
    packageAppliesScriptsInFileOrderAndCopiesFiles_data();
}

// When the installed release equals the newest listed one, nothing is backed up, changed or ended
// in either mode.
void TestUpdatePlan::nothingToUpdateChangesNothing()
{
    QFETCH(Mode, mode);
    Setting s;
    setClientVersion(s.t.db(), "2026010103");
    s.package.sign(s.keys.secretKey);
    const auto before = s.installation();
    QCOMPARE(s.run(mode), UpdateOutcome::NothingToDo);
    QCOMPARE(s.prompts.messages(), QStringList{"没有需要更新的内容，您的版本已经是最新！"});
    QCOMPARE(s.installation(), before);
    QVERIFY(s.backups().isEmpty());
    QVERIFY(s.mainProgram.events.isEmpty());
}

// A NowUpLoad.txt on the server marks it busy. The plan stops after that first request, having
// staged the marker, which installation() does not see.
void TestUpdatePlan::busyServerStopsBeforeTheList()
{
    Setting s;
    s.package.sign(s.keys.secretKey);
    writeBytes(s.serverRoot.filePath("HcJD/NowUpLoad.txt"), "");
    const auto before = s.installation();
    QCOMPARE(s.run(Mode::Online), UpdateOutcome::Ended);
    QCOMPARE(s.prompts.messages(), QStringList{"服务器正在发布更新文件，请稍后再更新数据！"});
    QCOMPARE(s.server.requests, QStringList{"HcJD/NowUpLoad.txt"});
    QVERIFY(QFileInfo::exists(s.programPath() + "NetUpdate/NowUpLoad.txt"));
    QCOMPARE(s.installation(), before);
    QVERIFY(s.mainProgram.events.isEmpty());
}

// Nothing is published, so fetching the list fails and the plan ends without touching the main
// program.
void TestUpdatePlan::missingListOnTheServerStops()
{
    Setting s;
    QCOMPARE(s.plan().updateOnline(s.server), UpdateOutcome::Ended);
    QCOMPARE(s.prompts.messages(),
             QStringList{"下载更新目录文件失败！确认您的电脑已经连接到Internet"});
    QVERIFY(s.mainProgram.events.isEmpty());
}

// damage names the change refusalsTouchNothing makes before running, and message is the one prompt
// expected.
void TestUpdatePlan::refusalsTouchNothing_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");

    const QString unsigned_ =
        "更新目录文件没有签名（缺少 UpdateCnt.txt.sig），为安全起见不能升级！";
    const QString badSignature = "更新目录文件的签名不符，文件可能已被篡改，为安全起见不能升级！";
    QTest::newRow("unsigned package") << Mode::Offline << "unsigned" << unsigned_;
    QTest::newRow("unsigned server list") << Mode::Online << "unsigned" << unsigned_;
    QTest::newRow("signed with another key") << Mode::Offline << "other key" << badSignature;
    QTest::newRow("list changed after signing") << Mode::Online << "list" << badSignature;
    QTest::newRow("script changed after signing")
        << Mode::Offline << "script"
        << "文件“fill.sql”与更新目录中的校验值不符，文件可能已被篡改，为安全起见不能升级！";
    QTest::newRow("program file changed on the server")
        << Mode::Online << "program file"
        << "文件“lendmain”与更新目录中的校验值不符，文件可能已被篡改，为安全起见不能升级！";
    const QString unsafe =
        "更新目录中的文件名“%1”不安全（绝对路径、含“..”或指向程序文件夹以外），为安全起见不能升级！";
    QTest::newRow("parent in a local name")
        << Mode::Offline << "../escaped" << unsafe.arg("../escaped");
    QTest::newRow("parent in a local name, online")
        << Mode::Online << "..\\escaped" << unsafe.arg("..\\escaped");
    QTest::newRow("absolute local name")
        << Mode::Offline << "/tmp/escaped" << unsafe.arg("/tmp/escaped");
    QTest::newRow("entry without hash")
        << Mode::Offline << "no hash"
        << "更新目录中的文件“fill.sql”没有校验值，为安全起见不能升级！";
    // %1 is filled in by the test with the package folder's absolute path.
    QTest::newRow("listed file missing") << Mode::Offline << "missing"
                                         << "找不到更新文件：%1/SQL/fill.sql，不能升级！";
}

// Every refusal must end the run before anything changes. The installation, release, backups and
// main program stay as they were, and no "escaped" file appears beside the installation folder.
void TestUpdatePlan::refusalsTouchNothing()
{
    QFETCH(Mode, mode);
    QFETCH(QString, damage);
    QFETCH(QString, message);
    Setting s;
    const QByteArray secret = s.keys.secretKey;
    // Signed, then the signature file removed.
    if (damage == "unsigned") {
        s.package.sign(secret);
        QFile::remove(s.package.signaturePath());
    } else if (damage == "other key") {
        s.package.sign(UpdateSignature::generateKeyPair().secretKey);
    } else if (damage == "list") {
        s.package.sign(secret);
        // The list gains a line after signing, so the signature no longer matches.
        writeBytes(s.package.listPath(),
                   readBytes(s.package.listPath()) + "2026010104[CLIENT]lendmain\tlendmain_v2\r\n");
    } else if (damage == "script") {
        s.package.sign(secret);
        // fill.sql is rewritten after signing, so its hash in the signed list no longer fits.
        s.package.addScript("fill.sql", {"DELETE FROM TPara", "GO"});
    } else if (damage == "program file") {
        s.package.sign(secret);
        // The good package is published first and then the server's copy is overwritten; the
        // online branch below skips republishing so the bad copy stays.
        s.package.publishTo(s.serverRoot.path());
        writeBytes(s.serverRoot.filePath("HcJD/CLIENT/lendmain_v2"), "evil main");
    } else if (damage == "no hash") {
        s.package.sign(secret);
        // The signed list (GBK text) gets its fill.sql line swapped for the unhashed original and
        // is re-signed as it stands. The signature is therefore valid, but that entry has no hash.
        QStringList lines = gbkLines(readBytes(s.package.listPath()));
        lines[2] = kLines.at(2);
        s.package.setLines(lines);
        s.package.signAsItStands(secret);
    } else if (damage == "missing") {
        s.package.sign(secret);
        QFile::remove(s.package.folder() + "/SQL/fill.sql");
        message = message.arg(QDir(s.package.folder()).absolutePath());
    } else {
        // Any other damage text is an unsafe local name, added as an extra CLIENT line.
        s.package.addProgramFile(damage, "escaped");
        QStringList lines = kLines;
        lines << "2026010103[CLIENT]" + damage + "\tescaped";
        s.package.setLines(lines);
        s.package.signAsItStands(secret);
    }
    const auto before = s.installation();

    const UpdateOutcome outcome =
        mode == Mode::Offline ? s.plan().updateFromPackage(s.packageDir.path()) : [&] {
            if (damage != "program file")
                s.package.publishTo(s.serverRoot.path());
            return s.plan().updateOnline(s.server);
        }();
    QCOMPARE(outcome, UpdateOutcome::Ended);
    QCOMPARE(s.prompts.messages(), QStringList{message});
    QCOMPARE(s.installation(), before);
    QCOMPARE(clientVersionOf(s.t.db()), kInstalled);
    QVERIFY(s.backups().isEmpty());
    QVERIFY(s.mainProgram.events.isEmpty());
    QVERIFY(!QFileInfo::exists(QFileInfo(s.t.path()).absolutePath() + "/escaped"));
}

// With create_v1.sql missing on the server the run ends while downloading. The installation is
// unchanged and the main program is not ended, so downloads finish before it is stopped.
void TestUpdatePlan::failingDownloadLeavesTheMainProgramRunning()
{
    Setting s;
    s.package.sign(s.keys.secretKey);
    s.package.publishTo(s.serverRoot.path());
    QFile::remove(s.serverRoot.filePath("HcJD/SQL/create_v1.sql"));
    const auto before = s.installation();
    QCOMPARE(s.plan().updateOnline(s.server), UpdateOutcome::Ended);
    QCOMPARE(s.prompts.messages(), QStringList{"下载文件create_v1.sql失败！"});
    QCOMPARE(s.installation(), before);
    QVERIFY(s.mainProgram.events.isEmpty());
}

// fill.sql fails on its second command, so everything is undone: the table made by create.sql, the
// release, lendmain and the RPT folder. Only the non-empty backup remains, and the single message
// names the script, the 1-based command number, the error and the backup path.
void TestUpdatePlan::failingScriptRollsTheWholeUpdateBack()
{
    Setting s;
    s.package.addScript("fill.sql", {"INSERT INTO TUpdateLog VALUES ('fill')", "GO",
                                     "INSERT INTO TNoSuchTable VALUES (1)", "GO"});
    s.package.sign(s.keys.secretKey);
    const auto before = s.installation();
    QCOMPARE(s.run(Mode::Offline), UpdateOutcome::Failed);

    QVERIFY(!tableExists(s.t.db(), "TUpdateLog"));
    QCOMPARE(clientVersionOf(s.t.db()), kInstalled);
    QCOMPARE(readBytes(s.programPath() + "lendmain"), "old main");
    QVERIFY(!QFileInfo::exists(s.programPath() + "RPT"));
    QCOMPARE(s.installation().keys(), before.keys());
    const QString backup = s.programPath() + "Bak/升级前自动备份20260105-093015.JDBK";
    QVERIFY(QFileInfo(backup).size() > 0);
    QCOMPARE(s.prompts.messages().size(), 1);
    const QString shown = s.prompts.messages().first();
    QVERIFY2(shown.startsWith("升级失败：脚本 fill.sql 第 2 条语句："), qPrintable(shown));
    QVERIFY(shown.contains("TNoSuchTable"));
    QVERIFY(shown.endsWith("升级前的数据库备份：" + backup));
    QVERIFY(s.mainProgram.events.isEmpty());
}

// The Help file blocks creating the Help folder for the last copied entry. Copies already made,
// such as lendmain, must be undone too, along with the database changes.
void TestUpdatePlan::interruptedCopyLeavesEveryOldFileWhole()
{
    Setting s;
    // A file stands where the second program file's folder would have to be made.
    writeBytes(s.programPath() + "Help", "a file named like the folder");
    s.package.addProgramFile("Help/index.html", "new help");
    QStringList lines = kLines;
    lines << "2026010103[CLIENT]Help\\index.html\tindex.html";
    s.package.setLines(lines);
    s.package.sign(s.keys.secretKey);
    const auto before = s.installation();
    QCOMPARE(s.run(Mode::Offline), UpdateOutcome::Failed);
    QCOMPARE(s.installation(), before);
    QCOMPARE(clientVersionOf(s.t.db()), kInstalled);
    QVERIFY(!tableExists(s.t.db(), "TUpdateLog"));
    QVERIFY(s.prompts.messages().first().startsWith("升级失败：无法创建文件夹："));
    QVERIFY(s.mainProgram.events.isEmpty());
}

// choose answers the question about picking a package, and picked is the file the chooser returns;
// any file in the package folder identifies the package.
void TestUpdatePlan::offlineAsksForAPackage_data()
{
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<UpdateOutcome>("outcome");
    QTest::newRow("no package") << false << "" << UpdateOutcome::Ended;
    QTest::newRow("chooser cancelled") << true << "" << UpdateOutcome::Ended;
    QTest::newRow("any file beside the list")
        << true << "UpdateCnt.txt.sig" << UpdateOutcome::Applied;
}

void TestUpdatePlan::offlineAsksForAPackage()
{
    QFETCH(bool, choose);
    QFETCH(QString, picked);
    Setting s;
    s.package.sign(s.keys.secretKey);
    // An unreachable server gets no requests: the plan reports name resolution failure, then asks
    // whether to pick a package.
    FolderUpdateServer unreachable(s.serverRoot.path(), false);
    s.prompts.expectQuestion(
        "不能联网的情况下，可以通过其他渠道获得更新包文件！可以直接选择更新包\n"
        "是否选择更新包？",
        choose);
    int chooserCalls = 0;
    // The chooser is called only after a yes; an empty path counts as cancelled and ends the run.
    const UpdateOutcome outcome = s.plan().update(unreachable, [&] {
        ++chooserCalls;
        return picked.isEmpty() ? QString() : s.packageDir.filePath(picked);
    });
    QTEST(outcome, "outcome");
    QCOMPARE(chooserCalls, choose ? 1 : 0);
    QCOMPARE(s.prompts.messages().first(), "域名解析失败！确认您的电脑已经连接到Internet");
    QVERIFY(unreachable.requests.isEmpty());
    QCOMPARE(s.progress.statuses.mid(0, 2),
             (QStringList{"数据库连接成功！", "正在连接到Internet......"}));
    // Offline the main program is not ended, only started after the update.
    QCOMPARE(s.mainProgram.events,
             outcome == UpdateOutcome::Applied ? QStringList{"start"} : QStringList{});
}

// Without a database the connect fails with a status and a prompt. It creates no DB folder and
// never shows the download page.
void TestUpdatePlan::connectFailsWithoutADatabase()
{
    QTemporaryDir empty;
    ScriptedPrompts prompts;
    RecordingProgress progress;
    RecordingMainProgram mainProgram;
    FixedClock clock(kNow);
    UpdatePlan plan({empty.path(), kTestKey, QString()}, prompts, progress, mainProgram, clock);
    QVERIFY(!plan.connect());
    QCOMPARE(progress.statuses, QStringList{"连接数据库失败."});
    QCOMPARE(prompts.messages(), QStringList{"连接数据库失败，请首先确认软件是否正确安装！"});
    QCOMPARE(progress.downloadPageShown, 0);
    QVERIFY(!QFileInfo::exists(empty.filePath("DB")));
}

// The plan runs with a QCoreApplication but no GUI.
QTEST_GUILESS_MAIN(TestUpdatePlan)
#include "tst_updateplan.moc"
