/*
 * Exercises Startup against a new temporary program folder per test. A test may first build the
 * folder's database through makeDatabase, then builds a Startup around a ScriptedPrompter, calls
 * run() and checks three results: the Outcome (Run or Terminate), the texts and kinds the prompter
 * recorded, and whether a database pointer is handed on. Where the window matters, the database
 * pointer and RunTimeValues go into a WindowServices for MainWindow. The window's title, the
 * application display name and whether the loan grid was queried are then checked. Standard paths
 * are put in test mode once, before any test runs.
 */
#include "core/common/appsettings.h"
#include "core/common/loginpassword.h"
#include "core/store/parameterstore.h"
#include "gui/mainwin/listpages.h"
#include "gui/mainwin/mainwindow.h"
#include "gui/mainwin/startup.h"
#include "gui/services/recordingdesktopopener.h"
#include "gui/services/scriptedprompter.h"
#include "gui/services/windowservices.h"
#include "gui/support/recordingwindowopener.h"
#include "gui/widgets/datagrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using namespace lend;
using lend::test::RecordingWindowOpener;

namespace {
// Expected title and display name of a fresh parameter row; the unreadable-folder test also finds
// it in default RunTimeValues.
const QString kDefaultName = QStringLiteral("禾川民间借贷管理软件");
const QString kLoginPrompt = QStringLiteral("请输入登陆密码：");
// Differs from kLoginPrompt, so a test can tell the admin gate's box from the start-up login box.
const QString kAdminPrompt = QStringLiteral("请输入登陆/管理密码：");
const QString kWrongPassword = QStringLiteral("密码错误！");
// The one text expected when the data folder cannot be read at all.
const QString kNoDatabase =
    QStringLiteral("请确认您的程序是否安装正确，或者没有安装MDAC数据访问组件！");

// Returns an empty array when the file cannot be opened, so callers first check that the original
// contents are non-empty before comparing.
QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Writes the stored LogPass value directly, bypassing ParameterStore, so a test controls the exact
// stored form (empty, "907" or a precomputed hash); with no WHERE clause every TPara row gets it.
void setLogPass(Database &db, const QString &stored)
{
    db.prepare(QStringLiteral("UPDATE TPara SET LogPass = ?")).bind(1, stored).exec();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Has no trailing slash; Startup reports the path with one added.
    QString programPath() const { return m_dir->path(); }
    QString databaseFile() const { return m_dir->filePath(QStringLiteral("DB/ZYDB.dat")); }

    // Creates the program folder's database as an earlier start would have, then lets `edit`
    // change it; the connection is closed again before the test starts the program.
    void makeDatabase(const std::function<void(Database &)> &edit,
                      const QString &key = AppSettings::databaseKey())
    {
        // The key defaults to the one Startup opens with; another key yields a real database that
        // Startup cannot read.
        Database db = DataFolder(programPath()).openOrCreate(key);
        edit(db);
    }

private slots:
    // Test mode redirects QStandardPaths' writable locations to test directories, so the user's
    // real settings are never touched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // Replacing the pointer deletes the previous test's directory, so every test starts from
        // an empty program folder.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // A folder with no database and no first-run marker gets a new database silently, with the
    // default parameter row.
    void freshFolderCreatesDatabaseAndStartsWithoutPrompt()
    {
        ScriptedPrompter prompter;
        Startup startup(programPath(), prompter);
        QCOMPARE(startup.run(), Startup::Outcome::Run);

        QVERIFY(QFile::exists(databaseFile()));
        QCOMPARE(prompter.texts(), QStringList());
        QVERIFY(startup.database());
        // Startup adds the trailing separator to the folder it was given.
        QCOMPARE(startup.values().programPath, programPath() + u'/');
        QCOMPARE(startup.values().displayName, kDefaultName);
        QCOMPARE(startup.values().hintDays, 10);
        QVERIFY(ParameterStore(*startup.database()).load().has_value());

        RecordingDesktopOpener desktop;
        SystemClock clock;
        const WindowServices services{startup.database(), startup.values(), prompter, desktop,
                                      clock};
        RecordingWindowOpener windows;
        // Constructing the window sets the process-wide application display name, which is checked
        // next.
        MainWindow window(services, windows);
        QCOMPARE(window.windowTitle(), kDefaultName);
        QCOMPARE(QGuiApplication::applicationDisplayName(), kDefaultName);
    }

    // The three TPara columns written here come back as displayName, hintDays and overdueCalcOn.
    void parametersComeFromTheParameterRow()
    {
        makeDatabase([](Database &db) {
            db.execScript(QStringLiteral(
                "UPDATE TPara SET SoftName = '城东借贷台账', TQHintDays = 7, YQLXCalc = 1"));
        });
        ScriptedPrompter prompter;
        Startup startup(programPath(), prompter);
        QCOMPARE(startup.run(), Startup::Outcome::Run);

        QCOMPARE(startup.values().displayName, QStringLiteral("城东借贷台账"));
        QCOMPARE(startup.values().hintDays, 7);
        QCOMPARE(startup.values().overdueCalcOn, 1);
        RecordingDesktopOpener desktop;
        SystemClock clock;
        const WindowServices services{startup.database(), startup.values(), prompter, desktop,
                                      clock};
        RecordingWindowOpener windows;
        MainWindow window(services, windows);
        QCOMPARE(window.windowTitle(), QStringLiteral("城东借贷台账"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("城东借贷台账"));
    }

    // An empty stored value and the value "907" both count as having no password.
    void noStoredPasswordMeansNoPrompt_data()
    {
        QTest::addColumn<QString>("loginPasswordHash");
        QTest::newRow("empty") << QString();
        QTest::newRow("sentinel 907") << QStringLiteral("907");
    }
    void noStoredPasswordMeansNoPrompt()
    {
        QFETCH(QString, loginPasswordHash);
        makeDatabase([&](Database &db) { setLogPass(db, loginPasswordHash); });
        ScriptedPrompter prompter;
        Startup startup(programPath(), prompter);
        QCOMPARE(startup.run(), Startup::Outcome::Run);
        QCOMPARE(prompter.texts(), QStringList());
        // loginRequired() being false is what lets the admin gate pass later without a prompt.
        QVERIFY(!startup.values().loginRequired());
    }

    // The stored password is "abc"; only an exact, case-sensitive match is accepted, and an empty
    // answer is refused.
    void loginPassword_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << QStringLiteral("abc") << true;
        QTest::newRow("wrong") << QStringLiteral("abd") << false;
        QTest::newRow("other case") << QStringLiteral("ABC") << false;
        QTest::newRow("empty entry") << QString() << false;
    }
    void loginPassword()
    {
        QFETCH(QString, entered);
        QFETCH(bool, accepted);
        makeDatabase(
            [](Database &db) { ParameterStore(db).setLoginPassword(QStringLiteral("abc")); });
        ScriptedPrompter prompter;
        prompter.answerText(entered);
        Startup startup(programPath(), prompter);

        // A refused password ends the start with Terminate rather than asking again.
        QCOMPARE(startup.run(), accepted ? Startup::Outcome::Run : Startup::Outcome::Terminate);
        // No scripted answer left over proves that exactly one password box was shown.
        QCOMPARE(prompter.unusedAnswers(), 0);
        // The box must be of the password kind, with the login prompt in both its text fields.
        const ScriptedPrompter::Shown asked{ScriptedPrompter::Kind::Password, kLoginPrompt,
                                            kLoginPrompt};
        QCOMPARE(prompter.shown().first(), asked);
        QStringList expected{kLoginPrompt};
        // A wrong answer is followed by one wrong-password warning.
        if (!accepted)
            expected << kWrongPassword;
        QCOMPARE(prompter.texts(), expected);
    }

    // loadParameters() repeats the login check: the first answer passes in run(), the second
    // ("abx") fails on reload.
    void reloadingParametersAsksAgain()
    {
        makeDatabase(
            [](Database &db) { ParameterStore(db).setLoginPassword(QStringLiteral("abc")); });
        ScriptedPrompter prompter;
        prompter.answerText(QStringLiteral("abc"));
        prompter.answerText(QStringLiteral("abx"));
        Startup startup(programPath(), prompter);
        QCOMPARE(startup.run(), Startup::Outcome::Run);
        QCOMPARE(startup.loadParameters(), Startup::Outcome::Terminate);
        QCOMPARE(prompter.texts(), QStringList({kLoginPrompt, kLoginPrompt, kWrongPassword}));
    }

    // A folder another running copy holds is refused before anything of it is read or made.
    void aFolderOpenInAnotherCopyIsRefused()
    {
        ScriptedPrompter prompter;
        int claims = 0;
        // The third argument claims the folder for this copy; returning false means another copy
        // holds it.
        Startup startup(programPath(), prompter, [&claims] {
            ++claims;
            return false;
        });
        QCOMPARE(startup.run(), Startup::Outcome::Terminate);
        // The claim is made exactly once, and it is made before any folder work.
        QCOMPARE(claims, 1);
        QCOMPARE(prompter.texts(), QStringList{Startup::alreadyOpenMessage()});
        QCOMPARE(prompter.shown().first().kind, ScriptedPrompter::Kind::Warning);
        QVERIFY(!startup.database());
        // Not even the DB folder was created, which proves the refusal happened before anything
        // was made.
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("DB"))));
    }

    // A used folder (its first-run marker is there) whose book is missing: an empty book only
    // when the user says so; otherwise the program starts without one and says what to do.
    void aMissingBookInAUsedFolderIsAskedFor_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("new empty book") << true;
        QTest::newRow("no book") << false;
    }
    void aMissingBookInAUsedFolderIsAskedFor()
    {
        QFETCH(bool, create);
        // An empty NotFirst.txt marks the folder as used, which turns the silent creation of the
        // fresh-folder case into a question.
        QFile marker(m_dir->filePath(QStringLiteral("NotFirst.txt")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        ScriptedPrompter prompter;
        // The scripted yes/no answer to the missing-book question.
        prompter.answerQuestion(create);
        Startup startup(programPath(), prompter, [] { return true; });
        QCOMPARE(startup.run(), Startup::Outcome::Run);
        QCOMPARE(prompter.shown().first().kind, ScriptedPrompter::Kind::Question);
        QCOMPARE(prompter.texts().first(), Startup::missingBookQuestion());
        QCOMPARE(QFileInfo::exists(databaseFile()), create);
        QCOMPARE(startup.database() != nullptr, create);
        // Declining leads to a second message saying how to go on without a book.
        const QStringList after =
            create ? QStringList{Startup::missingBookQuestion()}
                   : QStringList{Startup::missingBookQuestion(), Startup::noBookMessage()};
        QCOMPARE(prompter.texts(), after);
    }

    // A book that opens but lacks part of the structure is reported by name and not used, so
    // no window fails on it later; the main window still comes up.
    void anIncompleteBookIsReportedAndNotUsed_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("named");
        // Each row pairs a damage script with the name the warning must contain; a missing column
        // is named as table.column.
        QTest::newRow("table gone") << "DROP TABLE TDKFJ"
                                    << "TDKFJ";
        QTest::newRow("column gone") << "ALTER TABLE TDKMain DROP COLUMN YWJB"
                                     << "TDKMain.YWJB";
        // With all ten tables gone, the message lists the first five names and then the total
        // count.
        QTest::newRow("every table gone")
            << "DROP TABLE TDKMain; DROP TABLE TDKYDDetail; DROP TABLE TRZMain; "
               "DROP TABLE TRZDetail; DROP TABLE TBuy; DROP TABLE TBuyLinker; "
               "DROP TABLE TProvider; DROP TABLE TProviderClass; DROP TABLE TDKFJ; "
               "DROP TABLE TPara"
            << "TDKMain、TDKYDDetail、TRZMain、TRZDetail、TBuy 等 10 项";
    }
    void anIncompleteBookIsReportedAndNotUsed()
    {
        QFETCH(QString, damage);
        QFETCH(QString, named);
        // The damage is applied to a complete database, so only the named part is missing.
        makeDatabase([&damage](Database &db) { db.execScript(damage); });
        ScriptedPrompter prompter;
        Startup startup(programPath(), prompter);
        // An incomplete book still lets the program run, but no database is handed on.
        QCOMPARE(startup.run(), Startup::Outcome::Run);
        QVERIFY(!startup.database());
        QCOMPARE(prompter.texts().size(), 1);
        QCOMPARE(prompter.shown().first().kind, ScriptedPrompter::Kind::Warning);
        QVERIFY2(prompter.texts().first().contains(named), qPrintable(prompter.texts().first()));
        // Every structure warning starts with this fixed prefix.
        QVERIFY(prompter.texts().first().startsWith(QStringLiteral("数据库文件不完整")));

        RecordingDesktopOpener desktop;
        SystemClock clock;
        const WindowServices services{startup.database(), startup.values(), prompter, desktop,
                                      clock};
        RecordingWindowOpener windows;
        MainWindow window(services, windows);
        // With no database, first activation leaves the loan grid unqueried.
        window.firstActivation();
        QVERIFY(!window.loanPage()->grid()->isQueried());
    }

    void unreadableDataFolderStartsWithDefaults_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes"); // empty: a real database under another key
        QTest::newRow("garbage database file")
            << QStringLiteral("DB/ZYDB.dat") << QByteArray("not a ledger database\n").repeated(200);
        QTest::newRow("truncated database file")
            << QStringLiteral("DB/ZYDB.dat") << QByteArray("SQLite");
        QTest::newRow("database under another key")
            << QStringLiteral("DB/ZYDB.dat") << QByteArray();
        // A plain file named DB stands where the data folder should be, so the folder cannot be
        // opened or made.
        QTest::newRow("DB is a file") << QStringLiteral("DB") << QByteArray("not a folder");
    }
    void unreadableDataFolderStartsWithDefaults()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        const QString path = m_dir->filePath(file);
        // Only the other-key row has empty bytes; the other rows write their bytes verbatim.
        if (bytes.isEmpty()) {
            // A password in it must not be asked for: nothing of this file can be read.
            makeDatabase(
                [](Database &db) { ParameterStore(db).setLoginPassword(QStringLiteral("abc")); },
                AppSettings::databaseKey() + QStringLiteral("-other"));
        } else {
            // For the "DB" row the parent is the program folder itself; for the others it is the
            // DB folder.
            QVERIFY(QDir(programPath()).mkpath(QFileInfo(path).path()));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        // Captured so the end of the test can show that Startup neither rewrote nor replaced the
        // unreadable file.
        const QByteArray before = contents(path);
        QVERIFY(!before.isEmpty());

        ScriptedPrompter prompter;
        Startup startup(programPath(), prompter);
        QCOMPARE(startup.run(), Startup::Outcome::Run);

        QCOMPARE(prompter.texts(), QStringList{kNoDatabase});
        QCOMPARE(prompter.shown().first().kind, ScriptedPrompter::Kind::Warning);
        QVERIFY(!startup.database());
        // A default-constructed RunTimeValues gives the values the program must fall back to.
        const RunTimeValues defaults;
        QCOMPARE(startup.values().displayName, defaults.displayName);
        QCOMPARE(startup.values().hintDays, defaults.hintDays);
        QCOMPARE(startup.values().overdueCalcOn, defaults.overdueCalcOn);
        // The other-key file holds a password, yet no login is required, because nothing of that
        // file could be read.
        QVERIFY(!startup.values().loginRequired());
        QCOMPARE(contents(path), before);

        // The program goes on with closed lists; each query reports its own error.
        RecordingDesktopOpener desktop;
        SystemClock clock;
        const WindowServices services{startup.database(), startup.values(), prompter, desktop,
                                      clock};
        RecordingWindowOpener windows;
        MainWindow window(services, windows);
        QCOMPARE(window.windowTitle(), kDefaultName);
        window.firstActivation();
        // On this first activation the guide window is opened exactly once.
        QCOMPARE(windows.count(WindowKind::Guide), 1);
        QVERIFY(!window.loanPage()->grid()->isQueried());
        // The failed query reports its read error through the same prompter.
        QVERIFY(prompter.texts().contains(QStringLiteral("读取数据库发生错误！")));
    }

    void adminGate_data()
    {
        QTest::addColumn<QString>("loginPasswordHash");
        QTest::addColumn<QString>("entered"); // null: no prompt may come
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QStringList>("texts");
        // LogPass is written through setLogPass, so the rows store the hashed form that the login
        // check compares against.
        const QString abc = LoginPassword::hash(QStringLiteral("abc"));
        QTest::newRow("no password") << QString() << QString() << true << QStringList();
        QTest::newRow("sentinel 907")
            << QStringLiteral("907") << QString() << true << QStringList();
        QTest::newRow("right") << abc << QStringLiteral("abc") << true << QStringList{kAdminPrompt};
        QTest::newRow("wrong") << abc << QStringLiteral("ab") << false
                               << QStringList{kAdminPrompt, kWrongPassword};
        // An empty answer counts as wrong and shows the same warning.
        QTest::newRow("cancelled empty")
            << abc << QStringLiteral("") << false << QStringList{kAdminPrompt, kWrongPassword};
    }
    void adminGate()
    {
        QFETCH(QString, loginPasswordHash);
        QFETCH(QString, entered);
        QFETCH(bool, allowed);
        QFETCH(QStringList, texts);
        makeDatabase([&](Database &db) { setLogPass(db, loginPasswordHash); });
        ScriptedPrompter login;
        // When a password is stored, start-up first has to get past its own login, which is
        // answered with "abc".
        if (!entered.isNull())
            login.answerText(QStringLiteral("abc"));
        Startup startup(programPath(), login);
        QCOMPARE(startup.run(), Startup::Outcome::Run);

        // A separate prompter keeps the gate's texts apart from those recorded during start-up.
        ScriptedPrompter gate;
        if (!entered.isNull())
            gate.answerText(entered);
        QCOMPARE(adminCommandAllowed(startup.values(), gate), allowed);
        QCOMPARE(gate.texts(), texts);
        // No answer left over: a gate that was expected to prompt did so exactly once.
        QCOMPARE(gate.unusedAnswers(), 0);
        if (!texts.isEmpty())
            QCOMPARE(gate.shown().first().caption, kAdminPrompt);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
