/*
 * Tests the update subcommand end to end: keygen makes a key pair, sign fills the package list's
 * checksums and signs it, and update applies a package from a local folder or from a
 * FakeUpdateServer. initTestCase runs once, so all tests share the generated secret key and the
 * public key it stores in the settings. Each update test calls prepare for a new program folder at
 * version kInstalled, holding an old main program, and for a package with one SQL script and one
 * client file. The data-driven test damages the package or server in one way per row and checks
 * exit status, error text and, on failure, that nothing changed.
 */
#include "cli/lendctl.h"
#include "core/common/appsettings.h"
#include "core/store/datafolder.h"
#include "tests/support/updatefixture.h"
#include "tools/fakeupdateserver/fakeupdateserver.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

struct Outcome
{
    int status = -1;
    QString out;
    QString err;
};

Outcome lendctl(const QStringList &args)
{
    Outcome outcome;
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    // No --dir is added here; tests that touch a program folder pass it themselves.
    outcome.status = cli::run(args, out, err, cli::Environment{QDir::tempPath()});
    return outcome;
}

// Installed version before updating; it ends in 00, below the 01 and 02 of the list entries in
// prepare, so both are pending.
const QString kInstalled = QStringLiteral("2026010100");

} // namespace

class TestLendctlUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keygenAndSignMakeAPackageThatApplies();
    void keygenNeverReplacesAKey();
    void exitStatusTellsWhetherTheUpdateApplied_data();
    void exitStatusTellsWhetherTheUpdateApplied();
    void packageAndServerTogetherIsAUsageError();

private:
    // A program folder with its database and an old main program; a signed package for it.
    void prepare(QTemporaryDir &program, UpdatePackageFolder &package);

    QTemporaryDir m_config;
    QTemporaryDir m_keys;
    QString m_secretKeyFile;
};

void TestLendctlUpdate::initTestCase()
{
    // Set before any run, so the settings written below and read by later updates land under
    // m_config.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    const Outcome keygen = lendctl({"update", "keygen", "--out", m_keys.path()});
    QCOMPARE(keygen.status, 0);
    m_secretKeyFile = m_keys.filePath("update.key");
    // The secret key must be readable and writable by its owner only; ReadUser and WriteUser show
    // up as well because the test runs as that owner.
    QVERIFY(QFileInfo(m_secretKeyFile).permissions() ==
            (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
             QFileDevice::WriteUser));
    const QString publicKey =
        QString::fromLatin1(readBytes(m_keys.filePath("update.pub")).trimmed());
    // Storing the printed public key as update/publicKey lets later updates verify packages signed
    // with the secret key.
    QVERIFY(keygen.out.contains("publicKey=" + publicKey));
    QSettings settings(AppSettings::filePath(), QSettings::IniFormat);
    settings.setValue("update/publicKey", publicKey);
    settings.sync();
    QCOMPARE(AppSettings::updatePublicKey(), publicKey);
}

void TestLendctlUpdate::prepare(QTemporaryDir &program, UpdatePackageFolder &package)
{
    {
        // The inner scope closes the database before lendctl opens the same folder.
        Database db = DataFolder(program.path()).openOrCreate(AppSettings::databaseKey());
        setClientVersion(db, kInstalled);
    }
    // The package ships lendmain with other contents, so a successful update shows in the file;
    // each list line is version, [folder], local name, a tab, then the name on the server.
    writeBytes(program.filePath("lendmain"), "old main");
    package.addScript("a.sql",
                      {"CREATE TABLE TNew (x INTEGER)", "GO", "INSERT INTO TNew VALUES (7)"});
    package.addProgramFile("lendmain", "new main");
    package.setLines({"2026010101[SQL]a.sql\ta_v1.sql", "2026010102[CLIENT]lendmain\tmain_v2"});
}

void TestLendctlUpdate::keygenAndSignMakeAPackageThatApplies()
{
    QTemporaryDir program;
    QTemporaryDir packageDir;
    UpdatePackageFolder package(packageDir.path());
    prepare(program, package);

    const Outcome sign =
        lendctl({"update", "sign", "--key", m_secretKeyFile, "--package", packageDir.path()});
    QCOMPARE(sign.status, 0);
    // sign reports both files and appends each file's SHA-256 hex to its list line after another
    // tab.
    QVERIFY(sign.out.startsWith("已填写 2 个文件的校验值："));
    const QStringList lines = gbkLines(readBytes(package.listPath()));
    QCOMPARE(lines.at(0),
             "2026010101[SQL]a.sql\ta_v1.sql\t" +
                 UpdateSignature::sha256Hex(readBytes(packageDir.filePath("SQL/a.sql"))));

    // --now fixes the time that the backup in Bak is named after.
    const Outcome update = lendctl({"--dir", program.path(), "--now", "2026-01-05 08:00:00",
                                    "update", "--package", packageDir.path()});
    QCOMPARE(update.status, 0);
    QCOMPARE(update.err, QString());
    QCOMPARE(update.out.split(u'\n', Qt::SkipEmptyParts),
             (QStringList{"数据库连接成功！", "获取更新目录成功！正在校验更新信息……",
                          "文件下载完成，正在更新数据库结构……", "正在更新脚本：a.sql",
                          "更新脚本：a.sql完成", "正在更新客户端更新文件：lendmain", "升级已完成！",
                          "请重新启动 lendmain"}));
    QCOMPARE(readBytes(program.filePath("lendmain")), "new main");
    QVERIFY(QFileInfo::exists(program.filePath("Bak/升级前自动备份20260105-080000.JDBK")));
    {
        Database db = DataFolder(program.path()).openExisting(AppSettings::databaseKey());
        QCOMPARE(clientVersionOf(db), "2026010102");
        QVERIFY(tableExists(db, "TNew"));
    }

    // A second run finds nothing above the recorded version and still exits 0.
    const Outcome again =
        lendctl({"--dir", program.path(), "update", "--package", packageDir.path()});
    QCOMPARE(again.status, 0);
    QVERIFY(again.out.contains("没有需要更新的内容，您的版本已经是最新！"));
}

void TestLendctlUpdate::keygenNeverReplacesAKey()
{
    const QByteArray before = readBytes(m_secretKeyFile);
    const Outcome again = lendctl({"update", "keygen", "--out", m_keys.path()});
    // keygen into a folder already holding keys exits 1 and leaves the secret key byte for byte as
    // it was.
    QCOMPARE(again.status, 1);
    QVERIFY(again.err.contains("文件已存在，不会覆盖"));
    QCOMPARE(readBytes(m_secretKeyFile), before);
}

void TestLendctlUpdate::exitStatusTellsWhetherTheUpdateApplied_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");

    // Each row gives the source, one damage, the expected exit status and a text the error stream
    // must contain; an empty text matches any error output.
    QTest::newRow("package") << "package"
                             << "" << 0 << "";
    QTest::newRow("unsigned package") << "package"
                                      << "unsigned" << 1 << "没有签名";
    QTest::newRow("tampered package") << "package"
                                      << "tampered" << 1 << "校验值不符";
    QTest::newRow("hostile local name") << "package"
                                        << "hostile" << 1 << "不安全";
    QTest::newRow("failing script") << "package"
                                    << "failing script" << 1 << "升级失败：脚本 a.sql";
    QTest::newRow("server") << "server"
                            << "" << 0 << "";
    QTest::newRow("server behind a redirect") << "server"
                                              << "redirect" << 0 << "";
    QTest::newRow("busy server") << "server"
                                 << "busy" << 1 << "";
    QTest::newRow("silent server") << "server"
                                   << "silent" << 1 << "下载更新目录文件失败！";
    QTest::newRow("file cut short") << "server"
                                    << "broken" << 1 << "下载文件a_v1.sql失败！";
    QTest::newRow("unsigned server list") << "server"
                                          << "unsigned" << 1 << "没有签名";
    QTest::newRow("host that does not resolve") << "server"
                                                << "unresolved" << 1 << "域名解析失败！";
}

void TestLendctlUpdate::exitStatusTellsWhetherTheUpdateApplied()
{
    QFETCH(QString, source);
    QFETCH(QString, damage);
    QFETCH(int, status);
    QFETCH(QString, error);
    QTemporaryDir program;
    QTemporaryDir packageDir;
    UpdatePackageFolder package(packageDir.path());
    prepare(program, package);
    // The list is replaced by one client entry whose local name climbs out of the program folder
    // and is signed as it stands, so only the name check can stop it.
    if (damage == "hostile") {
        package.setLines({"2026010101[CLIENT]../lendmain\tmain_v2"});
        package.signAsItStands(UpdatePackage::readSecretKey(m_secretKeyFile));
    } else {
        // The script creates a table, then inserts into one that does not exist; it is replaced
        // before signing, so signature and checksum still match.
        if (damage == "failing script")
            package.addScript(
                "a.sql", {"CREATE TABLE TNew (x INTEGER)", "GO", "INSERT INTO TNone VALUES (1)"});
        package.sign(UpdatePackage::readSecretKey(m_secretKeyFile));
    }
    if (damage == "unsigned")
        QFile::remove(package.signaturePath());
    // Overwriting the client file after signing makes its checksum disagree with the signed list.
    if (damage == "tampered")
        writeBytes(packageDir.filePath("CLIENT/lendmain"), "evil main");

    QTemporaryDir root;
    package.publishTo(root.path());
    FakeUpdateServer fake(root.path());
    fake.setBusy(damage == "busy");
    fake.setSilent(damage == "silent");
    // Only the broken row keeps the script's download broken; all other rows clear the list again.
    fake.setBroken({"/HcJD/SQL/a_v1.sql"});
    if (damage != "broken")
        fake.setBroken({});
    QVERIFY(fake.start());
    QString base = fake.baseAddress();
    if (damage == "redirect")
        base += FakeUpdateServer::redirectPrefix().mid(1);
    // .invalid is a reserved top-level domain, so the name lookup fails.
    if (damage == "unresolved")
        base = "http://updates.host.invalid/";

    // The program folder except Bak and NetUpdate is recorded, so a failed update can be shown to
    // leave it unchanged.
    const auto before = snapshotOf(program.path(), {"Bak", "NetUpdate"});
    QStringList args{"--dir", program.path(), "update"};
    // --timeout 1 keeps the silent server row short.
    if (source == "package")
        args << "--package" << packageDir.path();
    else
        args << "--server" << base << "--timeout"
             << "1";
    const Outcome outcome = lendctl(args);
    QCOMPARE(outcome.status, status);
    QVERIFY2(outcome.err.contains(error), qPrintable(outcome.err));
    Database db = DataFolder(program.path()).openExisting(AppSettings::databaseKey());
    // Success must reach the last entry's version and the new main program; failure must keep the
    // installed version and leave no TNew table, even from the failing script whose first
    // statement creates it.
    if (status == 0) {
        QVERIFY(outcome.out.contains("升级已完成！"));
        QCOMPARE(clientVersionOf(db), "2026010102");
        QCOMPARE(readBytes(program.filePath("lendmain")), "new main");
    } else {
        QVERIFY(!outcome.out.contains("升级已完成！"));
        QCOMPARE(clientVersionOf(db), kInstalled);
        QVERIFY(!tableExists(db, "TNew"));
        QCOMPARE(snapshotOf(program.path(), {"Bak", "NetUpdate"}), before);
    }
    // The busy row expects no particular error text, only this notice on the output stream.
    if (damage == "busy")
        QVERIFY(outcome.out.contains("服务器正在发布更新文件，请稍后再更新数据！"));
}

void TestLendctlUpdate::packageAndServerTogetherIsAUsageError()
{
    // Giving both sources is a usage error, rejected with status 2 without any program folder.
    const Outcome outcome = lendctl({"update", "--package", "p", "--server", "http://127.0.0.1/"});
    QCOMPARE(outcome.status, 2);
    QVERIFY(outcome.err.contains("--package 与 --server 只能给出一个"));
}

QTEST_GUILESS_MAIN(TestLendctlUpdate)
#include "tst_lendctl_update.moc"
