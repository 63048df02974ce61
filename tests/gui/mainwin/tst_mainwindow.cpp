/*
 * Drives the lending program's main window through Qt Test, with a fresh temporary program folder
 * for each test function and each data row. A test first writes its data straight through the
 * stores with makeBook, and sometimes writes a run marker or a password. Only then does it build a
 * Running, because the start sequence reads the folder while Running is being constructed. The
 * tests then press controls found by object name. They check three things: the calls the recording
 * window opener received, the texts the scripted prompter showed, and the rows and current values
 * of the list grids. A fixed clock keeps every due date and overdue count the same from run to
 * run.
 */
#include "core/common/appsettings.h"
#include "core/store/ledgerstore.h"
#include "core/store/parameterstore.h"
#include "gui/collection/reminderwindow.h"
#include "gui/mainwin/listpages.h"
#include "gui/mainwin/mainwindow.h"
#include "gui/mainwin/programwindowopener.h"
#include "gui/mainwin/startup.h"
#include "gui/services/recordingdesktopopener.h"
#include "gui/services/scriptedprompter.h"
#include "gui/services/windowservices.h"
#include "gui/settings/parametersdialog.h"
#include "gui/statistics/reportpanel.h"
#include "gui/statistics/reportspage.h"
#include "gui/support/recordingwindowopener.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridmodel.h"
#include "support/dates.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace lend;
using lend::test::d;
using lend::test::RecordingWindowOpener;
using Call = RecordingWindowOpener::Call;

// Registers WindowKind with Qt's meta-type system, so it can serve as a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(WindowKind)

namespace {

// The program started on a folder: its start sequence and main window, with a scripted
// prompter that refuses any box while a transaction is open, and a recording window opener
// (or the program's own). `prepare` scripts the fakes before the start.
struct Running
{
    using Prepare = std::function<void(ScriptedPrompter &, RecordingWindowOpener &)>;

    // The initializer list depends on declaration order: prompter, startup, desktop and windows
    // are all built before services calls started(). That lets prepare script the fakes and lets
    // the start sequence prompt. The window then gets either the program's own opener or the
    // recording one, chosen by programWindows.
    Running(const QString &folder, const Clock &clock, bool programWindows = false,
            const Prepare &prepare = {})
        : startup(folder, prompter), services{started(prepare), startup.values(), prompter, desktop,
                                              clock},
          programOpener(services),
          window(services, programWindows ? static_cast<WindowOpener &>(programOpener) : windows)
    {
    }
    // Runs the caller's scripting, then the start sequence, and hands the opened database to
    // services. Any outcome other than Run ends the whole test binary with qFatal, not just the
    // current test.
    Database *started(const Prepare &prepare)
    {
        if (prepare)
            prepare(prompter, windows);
        if (startup.run() != Startup::Outcome::Run)
            qFatal("start refused");
        // Watching begins only once the start has finished, so the refusal of boxes inside an open
        // transaction applies to what the window does later.
        prompter.watchTransactions(startup.database());
        return startup.database();
    }
    // Searches every descendant of the main window, at any depth, for an object with that name.
    // qFatal is used here because QVERIFY returns void and so cannot appear in a function that
    // returns a pointer.
    template <typename T> T *control(const char *name)
    {
        T *found = window.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }

    // Declaration order is construction order, and the constructor above relies on it. Moving
    // these members would hand services a prompter or opener that does not exist yet.
    ScriptedPrompter prompter;
    Startup startup;
    RecordingDesktopOpener desktop;
    RecordingWindowOpener windows;
    // Holds the database pointer returned by started(); later tests reach the live database
    // through it or through startup.
    WindowServices services;
    ProgramWindowOpener programOpener;
    MainWindow window;
};

// Parts of Qt's composite controls (the text of a combo or date box, a table's headers and
// corner, a date box's calendar, a toolbar's overflow button) belong to the control around them.
bool isInnerPart(const QWidget *widget)
{
    // Qt gives the private children of its composite widgets object names starting with "qt_", so
    // these are skipped by name.
    if (widget->objectName().startsWith(QLatin1String("qt_")))
        return true;
    // Walks every ancestor, not just the direct parent. Anything nested inside a combo box, a spin
    // box (QDateEdit is one) or an item view therefore counts as part of that control.
    for (const QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        if (qobject_cast<const QComboBox *>(outer) ||
            qobject_cast<const QAbstractSpinBox *>(outer) ||
            qobject_cast<const QAbstractItemView *>(outer))
            return true;
    }
    return false;
}

// A double-click as the window system delivers it: press, release, double-click, release.
void doubleClick(QWidget *widget, QPoint at)
{
    // Sending the press and release before mouseDClick gives widgets that act on the first press
    // the same sequence a real double-click produces.
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// Accepts the widget when any label in the whole window names it as buddy. A buddy label whose
// text is empty does not count.
bool hasLabelBuddy(const QWidget &window, const QWidget *widget)
{
    // A linear scan over all labels, repeated for each widget checked; the cost is fine for one
    // window in a test.
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->buddy() == widget && !label->text().isEmpty())
            return true;
    return false;
}

} // namespace

// Each test slot gets a new folder from init(). The clock stands still at 2011-03-20 with a time
// part of 10 * 3600 = 36000, ten hours in seconds. Every overdue and due-date expectation below is
// counted from that instant.
class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    FixedClock m_clock{DateTime(d("2011-03-20"), 10 * 3600)};

    // The trailing slash lets a file name be appended directly, as writeFirstRunMarker does.
    QString programPath() const { return m_dir->path() + QLatin1Char('/'); }

    // A customer with two loans, one with a repaid first line, one untouched and overdue; a
    // provider with one financing record.
    void makeBook(bool overdueSwitch)
    {
        // Uses the same key the program opens the folder with. The connection closes when db goes
        // out of scope, before any Running opens the database again.
        Database db = DataFolder(m_dir->path()).openOrCreate(AppSettings::databaseKey());
        // The records below use clientId 1, which refers to these first customer and provider rows
        // in the fresh tables.
        db.execScript(
            QStringLiteral("INSERT INTO TBuy (Name, Code) VALUES ('张三', 'ZS');"
                           "INSERT INTO TProvider (ClientName, ClientCode) VALUES ('李四', 'LS')"));
        // Switches on the parameter that normalStartRunsOverdueInterestOnce relies on to get an
        // overdue run on a normal start.
        if (overdueSwitch)
            db.execScript(QStringLiteral("UPDATE TPara SET YQLXCalc = 1"));
        LoanStore store(db, m_clock);
        // Two identical loans of 12000 each, which is where the report's 24000 = 2 * 12000 comes
        // from. Of the lines due before the clock's date, the first loan has only one left unpaid
        // and the second loan has two, giving the 1 + 2 = 3 seen in the reminder and overdue
        // tests.
        for (int i = 0; i < 2; ++i) {
            LoanRecord record = store.newRecord();
            record.header.billId = store.nextBillId();
            record.header.clientId = 1;
            record.header.startDate = DateTime(d("2011-01-15"));
            record.header.endDate = DateTime(d("2011-04-15"));
            record.header.amount = 12000;
            record.header.rateType = RateType::Month;
            record.header.rate = 1;
            // The schedule is built from the header's terms, so every header field above must be
            // set before this call.
            applyLoanPlan(LoanPlan::EqualPrincipal, record.header.terms(), record.schedule);
            // Only the first loan gets a repaid line, with the amount repaid equal to the amount
            // due. That line is what makes its deletion refused; since it is the older bill, it
            // lists as row 1.
            if (i == 0) {
                record.schedule.at(0).state = RepaymentState::Repaid;
                record.schedule.at(0).amountRepaid = record.schedule.at(0).amountDue;
            }
            store.save(record);
        }
        // One financing record of 50000 for provider 1. It needs no schedule for these tests.
        FinancingStore financing(db, m_clock);
        FinancingRecord record = financing.newRecord();
        record.header.billId = financing.nextBillId();
        record.header.clientId = 1;
        record.header.amount = 50000;
        financing.save(record);
    }

    void writeFirstRunMarker()
    {
        // Opening the file for writing creates it empty, and QFile closes it when destroyed. With
        // the marker present, the next start is a normal one rather than a first run.
        QFile marker(programPath() + QStringLiteral("NotFirst.txt"));
        // A failed QVERIFY here returns from this helper only. The failure is still recorded, but
        // the calling test keeps running.
        QVERIFY(marker.open(QIODevice::WriteOnly));
    }

    // What a window of another program part would write: the amounts of every record.
    static void changeAmounts(Database &db)
    {
        // Writes behind the main window's back, so a grid shows 99999 or 88888 only if its list is
        // queried again. Every loan and every financing record changes, which lets a test tell
        // which list was rerun.
        db.execScript(
            QStringLiteral("UPDATE TDKMain SET Total = 99999; UPDATE TRZMain SET Total = 88888"));
    }

private slots:
    // Test mode sends QStandardPaths to test-specific locations, so nothing the program stores
    // there touches the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Runs before each test function and each data row. Replacing the pointer destroys the
        // previous QTemporaryDir, which removes its folder.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // No marker is written, so this is a first start.
    void firstStartShowsNoticeAndWritesMarker()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        MainWindow &window = run.window;
        // Called directly instead of showing the window; it performs the same first-activation
        // steps without a window system.
        window.firstActivation();
        // A first start opens only the guide, shows one notice, writes the marker and leaves the
        // overdue timer off. Both loans are listed because none is given up.
        QCOMPARE(run.windows.calls(), QList<Call>{{WindowKind::Guide}});
        QCOMPARE(window.currentPage(), 0);
        QCOMPARE(run.prompter.texts(),
                 QStringList{
                     QStringLiteral("您是首次运行本软件，点击确认按钮然后查看软件使用动画说明！")});
        QVERIFY(QFile::exists(programPath() + QStringLiteral("NotFirst.txt")));
        QVERIFY(!window.isOverdueTimerActive());
        QCOMPARE(window.loanPage()->grid()->model().rowCount(), 2);
    }

    // The count is shown before the lines are charged, with no transaction open (the prompter
    // refuses a box inside one), and the caption tells the run has ended after the commit.
    // The reminder opens on a normal start when lines need attention, lines of given-up loans
    // not counted; "查看日程" shows the calendar with its toolbar button pressed.
    void reminderAtStart_data()
    {
        // The row "every loan given up" checks that lines of given-up loans are not counted. The
        // row "first start" checks that no reminder appears without the marker.
        QTest::addColumn<bool>("normalStart");
        QTest::addColumn<bool>("allGivenUp");
        QTest::addColumn<QString>("message"); // empty: no reminder
        QTest::newRow("normal start")
            << true << false << "您有 3 条贷款记录需立即处理，请在主界面勾选[需立即处理]进行查看!";
        QTest::newRow("every loan given up") << true << true << "";
        QTest::newRow("first start") << false << false << "";
    }
    void reminderAtStart()
    {
        QFETCH(bool, normalStart);
        QFETCH(bool, allGivenUp);
        QFETCH(QString, message);
        makeBook(false);
        if (normalStart)
            writeFirstRunMarker();
        if (allGivenUp) {
            // A separate connection that closes at the end of this block, before Running starts.
            // SZStu = 1 is set on every loan row.
            Database db = DataFolder(m_dir->path()).openOrCreate(AppSettings::databaseKey());
            db.execScript(QStringLiteral("UPDATE TDKMain SET SZStu = 1"));
        }
        Running run(m_dir->path(), m_clock);
        MainWindow &window = run.window;
        window.firstActivation();
        if (message.isEmpty()) {
            QVERIFY(!window.reminder());
            return;
        }
        // A QPointer turns null when the reminder is destroyed. That lets QTRY_VERIFY at the end
        // wait, while processing events, until the window has gone.
        QPointer<ReminderWindow> reminder = window.reminder();
        QVERIFY(reminder);
        QVERIFY(reminder->isVisible());
        QCOMPARE(reminder->message(), message);
        QCOMPARE(window.currentPage(), 0);
        // Page 1 is the calendar page; the button both switches the page and closes the reminder.
        reminder->findChild<QPushButton *>(QStringLiteral("reminderViewButton"))->click();
        QCOMPARE(window.currentPage(), 1);
        QVERIFY(run.control<QAction>("calendarPageAction")->isChecked());
        QTRY_VERIFY(!reminder);
    }

    void normalStartRunsOverdueInterestOnce()
    {
        // The overdue switch plus the marker give a normal start on which the overdue timer is
        // armed.
        makeBook(true);
        writeFirstRunMarker();
        Running run(m_dir->path(), m_clock);
        MainWindow &window = run.window;
        Database &db = *run.startup.database();
        // Counts detail lines with a positive charged amount in YCGHLX. The result is -1 if the
        // query yields no row, which keeps it distinct from a real 0.
        const auto charged = [&db] {
            Statement st =
                db.prepare(QStringLiteral("SELECT count(*) FROM TDKYDDetail WHERE YCGHLX > 0"));
            return st.step() ? st.integer(0) : -1;
        };
        qint64 chargedWhenShown = -1;
        QString captionWhenShown;
        // Runs at the moment a box is shown. It records the charged count and the caption then, so
        // the test can show the box came before any charging and before the caption changed.
        run.prompter.setOnShown([&](const ScriptedPrompter::Shown &) {
            chargedWhenShown = charged();
            captionWhenShown = window.windowTitle();
        });
        window.firstActivation();
        QVERIFY(window.isOverdueTimerActive());
        // While a report reads under its progress window, a tick leaves the run for later.
        db.setProgressHandler([] { return true; });
        window.overdueTimerTick();
        QVERIFY(window.isOverdueTimerActive());
        QCOMPARE(run.prompter.texts(), QStringList());
        QCOMPARE(charged(), 0);
        db.setProgressHandler({});
        window.overdueTimerTick();
        // After the run the timer is stopped, so the overdue charge happens only once per start.
        QVERIFY(!window.isOverdueTimerActive());
        // Lines due 2011-02-14 (untouched loan) and 2011-03-14 (both loans) are overdue.
        QCOMPARE(run.prompter.texts(),
                 QStringList{QStringLiteral(
                     "有3条贷款记录已经逾期未归还，请点确认软件自动按日利息生成逾期利息！")});
        QCOMPARE(chargedWhenShown, 0);
        QCOMPARE(captionWhenShown, QStringLiteral("禾川民间借贷管理软件"));
        QCOMPARE(charged(), 3);
        // The prompter would have refused the box inside a transaction; this also checks that none
        // is left open after the commit.
        QVERIFY(!db.inTransaction());
        QCOMPARE(window.windowTitle(), QStringLiteral("禾川贷款管理"));
    }

    void needsAttentionTakesOverTheFilters()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        LoanListPage *page = run.window.loanPage();
        // Filters are set first so that clicking the attention box can be seen overriding them.
        QCheckBox *dates = run.control<QCheckBox>("loanUseDatesBox");
        QCheckBox *attention = run.control<QCheckBox>("loanNeedsAttentionBox");
        QComboBox *status = run.control<QComboBox>("loanStatusBox");
        QLineEdit *customer = run.control<QLineEdit>("loanPartyEdit");
        dates->setChecked(true);
        status->setCurrentIndex(2);
        // click() rather than setChecked, so the box's clicked signal and whatever the page
        // connects to it run as for a user.
        attention->click();
        QVERIFY(!dates->isChecked());
        QCOMPARE(status->currentText(), QStringLiteral("待归还"));
        // Both loans still show with the other filters overridden.
        QCOMPARE(page->grid()->model().rowCount(), 2);
        // a name with an apostrophe is matched literally and finds nothing
        customer->setText(QStringLiteral("张'"));
        // The query is run explicitly after each edit, and the grid must be in its queried state
        // even though it returned no rows.
        page->runQuery();
        QVERIFY(page->grid()->isQueried());
        QCOMPARE(page->grid()->model().rowCount(), 0);
        QCOMPARE(run.prompter.texts(), QStringList()); // and without an error message
        // Lowercase "zs" finds the code stored as "ZS".
        customer->setText(QStringLiteral("zs"));
        page->runQuery();
        QCOMPARE(page->grid()->model().rowCount(), 2); // the pinyin code, either case
    }

    void deleteRefusedWithRepaidLineAllowedOtherwise()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        ScriptedPrompter &prompter = run.prompter;
        LoanListPage *page = run.window.loanPage();
        // The list is queried first so that there are rows to make current.
        page->runQuery();
        DataGrid *grid = page->grid();
        // newest bill first: row 0 is the untouched loan, row 1 has a repaid line
        grid->setCurrentRow(1);
        run.control<QPushButton>("loanDeleteButton")->click();
        QCOMPARE(prompter.texts().last(), QStringLiteral("选定贷款单存在已归还记录，不能删除！"));
        grid->setCurrentRow(0);
        // The answer must be scripted before the click, because the confirmation box is shown
        // while the click is handled.
        prompter.answerQuestion(true);
        run.control<QPushButton>("loanDeleteButton")->click();
        QCOMPARE(prompter.texts().last(), QStringLiteral("您确认删除选定的贷款记录吗？"));
        // Only the untouched loan, row 0, is deleted; the repaid one stays.
        QCOMPARE(grid->model().rowCount(), 1);
    }

    void giveUpToggles()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        ScriptedPrompter &prompter = run.prompter;
        LoanListPage *page = run.window.loanPage();
        page->runQuery();
        // Row 0 is the newer, untouched loan. startsWith is used because the box text may go on
        // after this opening.
        page->grid()->setCurrentRow(0);
        prompter.answerQuestion(true);
        run.control<QPushButton>("loanGiveUpButton")->click();
        QVERIFY(prompter.texts().last().startsWith(
            QStringLiteral("你确认将顾客[张三]的贷款记录标记为已放弃吗？")));
        QCOMPARE(page->grid()->model().rowCount(), 1); // given-up loans are left out by default
        // Clicking the box reruns the list with given-up loans, bringing back the second row.
        run.control<QCheckBox>("loanIncludeGivenUpBox")->click();
        QCOMPARE(page->grid()->model().rowCount(), 2);
    }

    void everyControlHasANameAndIsReadAloud()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        MainWindow &window = run.window;
        int checked = 0;
        for (QWidget *widget : window.findChildren<QWidget *>()) {
            // Only controls a user operates are checked; labels, frames and containers are
            // skipped.
            const bool operated =
                qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget) ||
                qobject_cast<QComboBox *>(widget) || qobject_cast<QDateEdit *>(widget) ||
                qobject_cast<QAbstractItemView *>(widget) || qobject_cast<QCheckBox *>(widget);
            if (!operated || isInnerPart(widget))
                continue;
            ++checked;
            const QString what =
                QStringLiteral("%1 \"%2\"")
                    .arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
            // The failure message carries the class and object name, so a failing widget can be
            // found.
            QVERIFY2(!widget->objectName().isEmpty(), qPrintable(what));
            QVERIFY2(!widget->accessibleName().isEmpty() || hasLabelBuddy(window, widget),
                     qPrintable(what));
        }
        // Each list page's 9 filter controls (the picker button beside the name box included),
        // buttons (9 and 7) and grid, the loan page's given-up box, the financing page's class
        // box, and 14 toolbar buttons; the calendar's two boxes, four buttons and grid; each due
        // list's 8 filter controls, buttons (6 and 4) and grid; the statistics page's 5 report
        // buttons, each report's base date, "统计(&C)", 3 buttons and grid, the name boxes and
        // "查看明细" of the two per-party reports, and the liquidity view's week box.
        QCOMPARE(checked,
                 2 * 9 + 9 + 7 + 2 + 2 + 14 + 7 + 2 * 8 + 6 + 4 + 2 + 5 + 5 * 6 + 2 * 2 + 1);
        // Exactly one widget carries this name, and its accessible name is the button's caption.
        const QList<QWidget *> named =
            window.findChildren<QWidget *>(QStringLiteral("loanAddButton"));
        QCOMPARE(named.size(), 1);
        QCOMPARE(named.first()->accessibleName(), QStringLiteral("增加"));
    }

    // With the program's opener every control whose window exists is enabled.
    void programWindowsEnableOnlyWhatExists()
    {
        makeBook(false);
        // Passing true makes the window use the program's own ProgramWindowOpener instead of the
        // recording one.
        Running run(m_dir->path(), m_clock, true);
        // Each failing control is reported by name through QVERIFY2.
        for (const char *name : {"financingAddButton",
                                 "financingEditButton",
                                 "financingPaymentButton",
                                 "financingDuePaymentButton",
                                 "loanPageButton",
                                 "financingPageButton",
                                 "loanQueryButton",
                                 "loanAddButton",
                                 "loanEditButton",
                                 "loanRepaymentButton",
                                 "loanDeleteButton",
                                 "loanGiveUpButton",
                                 "loanExportButton",
                                 "loanPrintListButton",
                                 "loanPrintButton",
                                 "financingQueryButton",
                                 "financingDeleteButton",
                                 "financingExportButton",
                                 "financingPrintListButton",
                                 "updateButton",
                                 "guideButton",
                                 "helpButton",
                                 "exitButton",
                                 "parametersButton",
                                 "passwordButton",
                                 "maintenanceButton",
                                 "statisticsPageButton",
                                 "dictionaryButton",
                                 "loanDuePickButton",
                                 "financingDuePickButton"})
            QVERIFY2(run.control<QAbstractButton>(name)->isEnabled(), name);
        // The buttons of the calendar page and the two due lists.
        for (const char *name :
             {"calendarPageButton", "loanDuePageButton", "financingDuePageButton",
              "loanDueNoticeButton", "loanDueMessageButton"})
            QVERIFY2(run.control<QAbstractButton>(name)->isEnabled(), name);
        // Menu and toolbar entries are QActions, not buttons, so they are looked up as such.
        for (const char *name :
             {"tutorialAction", "calculatorAction", "aboutAction", "backupAction", "restoreAction",
              "clearingAction", "customersAction", "providersAction"})
            QVERIFY2(run.control<QAction>(name)->isEnabled(), name);
    }

    // "在线升级" starts the updater beside the program on the same program folder and carries on.
    void updateStartsTheUpdaterAndCarriesOn()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock, true);
        // The program's own opener starts the updater through the recording desktop opener, so
        // nothing is actually launched.
        run.control<QAction>("updateAction")->trigger();
        const QString updater = QDir(QCoreApplication::applicationDirPath()).filePath("lendupdate");
        // One start is expected: the updater next to the test executable, with the program folder
        // given as an absolute path.
        QCOMPARE(run.desktop.started(), (QList<QStringList>{{updater, "--program-dir",
                                                             QDir(m_dir->path()).absolutePath()}}));
        // No box of any kind is shown, so the window carries on.
        QCOMPARE(run.prompter.shown().size(), 0);
    }

    // The toolbar's "统计" shows the page and computes the report showing, anew each time.
    void statisticsButtonComputesTheReportShowing()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        // A real mouse click on the toolbar button rather than triggering its action.
        QTest::mouseClick(run.control<QAbstractButton>("statisticsPageButton"), Qt::LeftButton);
        // Page 5 is the statistics page. It opens on the loan report, already computed: one row
        // whose principal total is 2 * 12000 = 24000.
        QCOMPARE(run.window.currentPage(), 5);
        const DataGrid *loans = run.control<DataGrid>("loanReportGrid");
        QVERIFY(loans->isQueried());
        QCOMPARE(loans->model().rowCount(), 1);
        QCOMPARE(loans->currentValue(QStringLiteral("BJTotal")), QVariant(24000.0));

        QTest::mouseClick(run.control<QAbstractButton>("fundPositionPageButton"), Qt::LeftButton);
        const DataGrid *fund = run.control<DataGrid>("fundPositionGrid");
        // Reads the Data field of the third row, index 2, of the fund position view, whose label
        // per the comment below is the principal total.
        const auto lent = [fund] {
            const RowSet &rows = fund->model().rows();
            return rows.value(2, rows.fieldIndex(QStringLiteral("Data")));
        };
        QCOMPARE(lent(), QVariant(24000.0)); // 本金总额
        // Two loans at 99999 each make 199998 once the report is computed again.
        changeAmounts(*run.services.database);
        // Pressing the toolbar button again recomputes the report that is showing; it neither
        // returns to the loan report nor keeps the old figures.
        QTest::mouseClick(run.control<QAbstractButton>("statisticsPageButton"), Qt::LeftButton);
        QCOMPARE(lent(), QVariant(2 * 99999.0));
        QCOMPARE(run.window.statisticsPage()->showing(), ReportsPage::FundPosition);
        QCOMPARE(run.prompter.texts(), QStringList());
    }

    // "查看明细" shows the party's records on its list page; the toolbar keeps "统计" pressed.
    void reportDetailsShowThePartysRecords()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        // These filters are set beforehand so the details button can be seen resetting them.
        run.control<QComboBox>("loanClerkBox")->setCurrentText(QStringLiteral("王"));
        run.control<QCheckBox>("loanUseDatesBox")->setChecked(true);
        run.control<QLineEdit>("loanBillEdit")->setText(QStringLiteral("X"));
        run.control<QComboBox>("financingClerkBox")->setCurrentText(QStringLiteral("王"));
        run.control<QComboBox>("financingClassBox")->setCurrentIndex(0);
        QTest::mouseClick(run.control<QAbstractButton>("statisticsPageButton"), Qt::LeftButton);
        QTest::mouseClick(run.control<QAbstractButton>("loanReportDetailsButton"), Qt::LeftButton);
        // The loan details land on page 0 with the customer's name as the only filter and given-up
        // loans included, so both loans are listed.
        QCOMPARE(run.window.currentPage(), 0);
        QVERIFY(run.control<QAction>("statisticsPageAction")->isChecked());
        QCOMPARE(run.control<QLineEdit>("loanPartyEdit")->text(), QStringLiteral("张三"));
        QCOMPARE(run.control<QLineEdit>("loanBillEdit")->text(), QString());
        QCOMPARE(run.control<QComboBox>("loanClerkBox")->currentText(), QString());
        QCOMPARE(run.control<QComboBox>("loanStatusBox")->currentText(), QStringLiteral("全部"));
        QVERIFY(!run.control<QCheckBox>("loanUseDatesBox")->isChecked());
        QVERIFY(!run.control<QCheckBox>("loanNeedsAttentionBox")->isChecked());
        QVERIFY(run.control<QCheckBox>("loanIncludeGivenUpBox")->isChecked());
        QCOMPARE(run.window.loanPage()->grid()->model().rowCount(), 2);

        // Returns to the statistics page directly to reach the financing report.
        run.window.showPage(5);
        QTest::mouseClick(run.control<QAbstractButton>("financingReportPageButton"),
                          Qt::LeftButton);
        QTest::mouseClick(run.control<QAbstractButton>("financingReportDetailsButton"),
                          Qt::LeftButton);
        // Page 3 is the financing list. The clerk typed earlier stays, while the class and status
        // boxes are reset.
        QCOMPARE(run.window.currentPage(), 3);
        QCOMPARE(run.control<QLineEdit>("financingPartyEdit")->text(), QStringLiteral("李四"));
        QCOMPARE(run.control<QComboBox>("financingClerkBox")->currentText(), QStringLiteral("王"));
        QCOMPARE(run.control<QComboBox>("financingClassBox")->currentText(),
                 QStringLiteral("全部"));
        QCOMPARE(run.control<QComboBox>("financingStatusBox")->currentText(),
                 QStringLiteral("全部"));
        QCOMPARE(run.prompter.texts(), QStringList());
    }

    void buttonsFollowWhatTheOpenerCanOpen()
    {
        // Each window kind is paired with every button that opens it. When the opener reports a
        // kind unavailable, all its buttons must be disabled.
        const QList<std::pair<WindowKind, QStringList>> opening{
            {WindowKind::LoanEditor, {"loanAddButton", "loanEditButton"}},
            {WindowKind::RepaymentConfirmation, {"loanRepaymentButton", "loanDueRepaymentButton"}},
            {WindowKind::CustomerPicker, {"loanDuePickButton"}},
            {WindowKind::ProviderPicker, {"financingDuePickButton"}},
            {WindowKind::FinancingEditor, {"financingAddButton", "financingEditButton"}},
            {WindowKind::FinancingPayment, {"financingPaymentButton", "financingDuePaymentButton"}},
            {WindowKind::Parameters, {"parametersButton"}},
            {WindowKind::LoginPassword, {"passwordButton"}},
            {WindowKind::Guide, {"guideButton"}},
        };
        // The book is written once; both runs below start on the same folder.
        makeBook(false);
        for (bool available : {true, false}) {
            // Availability is set in prepare, before the start, so the window enables its controls
            // from the opener's answers while it is built.
            Running run(m_dir->path(), m_clock, false,
                        [&](ScriptedPrompter &, RecordingWindowOpener &windows) {
                if (!available)
                    for (const auto &[kind, controls] : opening)
                        windows.setUnavailable(kind);
            });
            for (const auto &[kind, controls] : opening) {
                for (const QString &name : controls)
                    QVERIFY2(run.control<QAbstractButton>(qPrintable(name))->isEnabled() ==
                                 available,
                             qPrintable(name));
            }
        }
    }

    // Each window opened from a list page is opened on the current record (or a new one); after
    // a save that page alone runs its list again, the same record still current.
    void aSaveRerunsOnlyTheListThatOpenedTheWindow_data()
    {
        // A row gives the page, how the window is opened, the kind expected, whether a new record
        // is asked for, and whether the fake window reports a save.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("how"); // a button's name, or "double-click"
        QTest::addColumn<WindowKind>("kind");
        QTest::addColumn<bool>("newRecord");
        QTest::addColumn<bool>("saved");
        QTest::newRow("loan double-click")
            << "loan"
            << "double-click" << WindowKind::LoanEditor << false << true;
        QTest::newRow("loan edit") << "loan"
                                   << "loanEditButton" << WindowKind::LoanEditor << false << true;
        QTest::newRow("loan edit, closed unsaved")
            << "loan"
            << "loanEditButton" << WindowKind::LoanEditor << false << false;
        QTest::newRow("loan add") << "loan"
                                  << "loanAddButton" << WindowKind::LoanEditor << true << true;
        QTest::newRow("repayment")
            << "loan"
            << "loanRepaymentButton" << WindowKind::RepaymentConfirmation << false << true;
        QTest::newRow("financing double-click")
            << "financing"
            << "double-click" << WindowKind::FinancingEditor << false << true;
        QTest::newRow("financing add")
            << "financing"
            << "financingAddButton" << WindowKind::FinancingEditor << true << true;
        QTest::newRow("payment, closed unsaved")
            << "financing"
            << "financingPaymentButton" << WindowKind::FinancingPayment << false << false;
    }
    void aSaveRerunsOnlyTheListThatOpenedTheWindow()
    {
        QFETCH(QString, page);
        QFETCH(QString, how);
        QFETCH(WindowKind, kind);
        QFETCH(bool, newRecord);
        QFETCH(bool, saved);
        makeBook(false);
        writeFirstRunMarker();
        Running run(m_dir->path(), m_clock);
        MainWindow &window = run.window;
        // The window is shown and exposed so the table has real geometry for visualRect and the
        // double-click lands on a cell.
        window.resize(1400, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Both lists are queried so that each has a current row whose total can be compared
        // afterwards.
        window.loanPage()->runQuery();
        window.financingPage()->runQuery();
        const bool loan = page == QLatin1String("loan");
        ListPage *opener =
            loan ? static_cast<ListPage *>(window.loanPage()) : window.financingPage();
        ListPage *other =
            loan ? static_cast<ListPage *>(window.financingPage()) : window.loanPage();
        // Page 0 is the loan list and page 3 the financing list.
        window.showPage(loan ? 0 : 3);
        DataGrid *grid = opener->grid();
        // The last row, so that keeping it current is not the list's own first-row default.
        const int row = grid->model().rowCount() - 1;
        // The view row is passed through sourceRow before being made current.
        grid->setCurrentRow(grid->model().sourceRow(row));
        const qint64 id = grid->currentValue(QStringLiteral("ID")).toLongLong();
        const double before = grid->currentValue(QStringLiteral("Total")).toDouble();
        const double otherBefore = other->grid()->currentValue(QStringLiteral("Total")).toDouble();

        // Stands in for the opened window: it changes both tables, then reports saved or not.
        // Since both tables change, the other list's total staying the same shows that only the
        // opening list was rerun.
        run.windows.onOpen(kind, [&](std::optional<qint64>) {
            changeAmounts(*run.startup.database());
            return saved;
        });
        if (how == QLatin1String("double-click")) {
            QTableView *view = grid->view();
            // Column 1 of the chosen row, double-clicked at the centre of its cell on the
            // viewport, which is what receives mouse input.
            const QRect cell = view->visualRect(grid->model().index(row, 1));
            doubleClick(view->viewport(), cell.center());
        } else {
            run.control<QPushButton>(qPrintable(how))->click();
        }

        // Add asks for kNewRecord; every other way passes the current record's ID.
        const Call expected{kind, newRecord ? WindowOpener::kNewRecord : id};
        QCOMPARE(run.windows.calls(), QList<Call>{expected});
        QCOMPARE(grid->currentValue(QStringLiteral("ID")).toLongLong(), id);
        // After a save the opening list shows the new total, 99999 for a loan or 88888 for
        // financing, and the same ID is still current. Without a save the total is unchanged.
        QCOMPARE(grid->currentValue(QStringLiteral("Total")).toDouble(),
                 saved ? (loan ? 99999.0 : 88888.0) : before);
        QCOMPARE(other->grid()->currentValue(QStringLiteral("Total")).toDouble(), otherBefore);
        QVERIFY(run.prompter.texts().isEmpty());
    }

    void nothingOpensOnAnEmptyList()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        // A bill number that matches no record empties both lists.
        run.control<QLineEdit>("loanBillEdit")->setText(QStringLiteral("无此单号"));
        run.control<QLineEdit>("financingBillEdit")->setText(QStringLiteral("无此单号"));
        run.window.loanPage()->runQuery();
        run.window.financingPage()->runQuery();
        QCOMPARE(run.window.loanPage()->grid()->model().rowCount(), 0);
        QCOMPARE(run.window.financingPage()->grid()->model().rowCount(), 0);
        // With no current record, none of these buttons asks the opener for a window.
        for (const char *name : {"loanEditButton", "loanRepaymentButton", "financingEditButton",
                                 "financingPaymentButton"})
            run.control<QPushButton>(name)->click();
        QVERIFY(run.windows.calls().isEmpty());
    }

    void aDoubleClickInTheNameBoxPicksTheName_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<WindowKind>("picker");
        QTest::addColumn<QString>("name");
        // A null QString in the last row means no pick is scripted; isNull, not isEmpty, separates
        // that case.
        QTest::newRow("customer") << "loanPartyEdit" << WindowKind::CustomerPicker
                                  << QStringLiteral("张三");
        QTest::newRow("provider") << "financingPartyEdit" << WindowKind::ProviderPicker
                                  << QStringLiteral("李四");
        QTest::newRow("customer, none picked")
            << "loanPartyEdit" << WindowKind::CustomerPicker << QString();
    }
    void aDoubleClickInTheNameBoxPicksTheName()
    {
        QFETCH(QString, box);
        QFETCH(WindowKind, picker);
        QFETCH(QString, name);
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        // The picker returns party 1 with the given name only when a pick is scripted.
        if (!name.isNull())
            run.windows.answerPick(ChosenParty{1, name});
        QLineEdit *edit = run.control<QLineEdit>(qPrintable(box));
        // Prefilled text shows whether a pick replaces it or, without one, leaves it as it was.
        edit->setText(QStringLiteral("王"));
        doubleClick(edit, edit->rect().center());
        QCOMPARE(run.windows.calls(), QList<Call>{Call{picker}});
        ListPage *page = box.startsWith(QLatin1String("loan"))
                             ? static_cast<ListPage *>(run.window.loanPage())
                             : run.window.financingPage();
        QCOMPARE(edit->text(), name.isNull() ? QStringLiteral("王") : name);
        // The list runs with the picked name; without a pick it does not run at all.
        QCOMPARE(page->grid()->isQueried(), !name.isNull());
        if (!name.isNull())
            QCOMPARE(page->grid()->currentValue(QStringLiteral("ClientName")).toString(), name);
    }

    void theButtonBesideTheNameBoxPicks_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<WindowKind>("picker");
        QTest::addColumn<bool>("available");
        QTest::newRow("customer") << "loan" << WindowKind::CustomerPicker << true;
        QTest::newRow("provider") << "financing" << WindowKind::ProviderPicker << true;
        QTest::newRow("no customer picker") << "loan" << WindowKind::CustomerPicker << false;
    }
    void theButtonBesideTheNameBoxPicks()
    {
        QFETCH(QString, page);
        QFETCH(WindowKind, picker);
        QFETCH(bool, available);
        makeBook(false);
        Running run(m_dir->path(), m_clock, false,
                    [&](ScriptedPrompter &, RecordingWindowOpener &windows) {
            if (!available)
                windows.setUnavailable(picker);
        });
        run.windows.answerPick(ChosenParty{1, QStringLiteral("王五")});
        // The button and edit names are built from the page prefix, for example
        // "loanPartyPickButton".
        auto *button = run.control<QToolButton>(qPrintable(page + "PartyPickButton"));
        QCOMPARE(button->isEnabled(), available);
        QVERIFY(!button->accessibleName().isEmpty());
        // click() does nothing on a disabled button, so the unavailable case records no call and
        // leaves the edit empty.
        button->click();
        QCOMPARE(run.windows.calls(), available ? QList<Call>{Call{picker}} : QList<Call>{});
        QCOMPARE(run.control<QLineEdit>(qPrintable(page + "PartyEdit"))->text(),
                 available ? QStringLiteral("王五") : QString());
    }

    void toolbarEntriesOpenTheirWindows()
    {
        // Triggered in this order; the recorded calls must follow the same order, one call for
        // each entry.
        const QList<std::pair<const char *, WindowKind>> entries{
            {"customersAction", WindowKind::CustomerList},
            {"providersAction", WindowKind::ProviderList},
            {"parametersAction", WindowKind::Parameters},
            {"passwordAction", WindowKind::LoginPassword},
            {"backupAction", WindowKind::Backup},
            {"restoreAction", WindowKind::Restore},
            {"clearingAction", WindowKind::DataClearing},
            {"guideAction", WindowKind::Guide},
            {"aboutAction", WindowKind::About},
        };
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        QList<Call> expected;
        for (const auto &[action, kind] : entries) {
            run.control<QAction>(action)->trigger();
            expected.append(Call{kind});
        }
        QCOMPARE(run.windows.calls(), expected);
        QVERIFY(run.prompter.texts().isEmpty()); // no login password: no gate to pass
    }

    // After the parameters window the parameters are read again: the caption and the
    // application title show the new name, and a login password set meanwhile is asked for.
    void parametersWindowReloadsCaptionAndTitle_data()
    {
        QTest::addColumn<bool>("passwordSet");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("ends"); // a wrong entry ends the program after its message
        QTest::newRow("no password") << false << "" << false;
        QTest::newRow("password asked, right") << true << "abc" << false;
        QTest::newRow("password asked, wrong") << true << "abd" << true;
    }
    void parametersWindowReloadsCaptionAndTitle()
    {
        QFETCH(bool, passwordSet);
        QFETCH(QString, entered);
        QFETCH(bool, ends);
        makeBook(false);
        Running run(m_dir->path(), m_clock, true);
        // Of the program hooks, only the first is set: it reloads the parameters and reports
        // whether the outcome is still Run. The other two are left empty.
        run.programOpener.setProgramHooks(
            {[&run] { return run.startup.loadParameters() == Startup::Outcome::Run; }, {}, {}});
        if (passwordSet) {
            // The password is written while the program runs, so it is asked for only when the
            // parameters are read again. answerText scripts the entry typed at that prompt.
            ParameterStore(*run.startup.database()).setLoginPassword(QStringLiteral("abc"));
            run.prompter.answerText(entered);
        }
        bool saved = false;
        // A zero-delay timer fires once the dialog's modal loop is running. It edits the display
        // name and saves from inside the dialog. If no modal dialog is active, saved stays false
        // and the test fails below.
        QTimer::singleShot(0, [&saved] {
            auto *window = qobject_cast<ParametersDialog *>(QApplication::activeModalWidget());
            if (!window)
                return;
            window->findChild<QLineEdit *>(QStringLiteral("displayNameEdit"))
                ->setText(QStringLiteral("城东借贷台账"));
            window->save();
            saved = true;
        });
        // Triggering blocks until the dialog closes, so by the next line the timer has already
        // run.
        run.control<QAction>("parametersAction")->trigger();
        QVERIFY(saved);
        QCOMPARE(run.window.windowTitle(), QStringLiteral("城东借贷台账"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("城东借贷台账"));
        QStringList texts;
        if (passwordSet)
            texts << QStringLiteral("请输入登陆密码：");
        if (ends)
            texts << QStringLiteral("密码错误！");
        QCOMPARE(run.prompter.texts(), texts);
        // A password set while the program runs leaves the login required afterwards.
        QCOMPARE(run.startup.values().loginRequired(), passwordSet);
    }

    void restoreAndClearingPassThePasswordGate_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("opened");
        QTest::newRow("restore, right") << "restoreAction"
                                        << "abc" << true;
        QTest::newRow("restore, wrong") << "restoreAction"
                                        << "abd" << false;
        QTest::newRow("clearing, right") << "clearingAction"
                                         << "abc" << true;
        // An empty entry counts as wrong, just like "abd".
        QTest::newRow("clearing, wrong") << "clearingAction"
                                         << "" << false;
    }
    void restoreAndClearingPassThePasswordGate()
    {
        QFETCH(QString, action);
        QFETCH(QString, entered);
        QFETCH(bool, opened);
        makeBook(false);
        {
            // Scoped so that this connection closes before Running opens the database.
            Database db = DataFolder(m_dir->path()).openOrCreate(AppSettings::databaseKey());
            ParameterStore(db).setLoginPassword(QStringLiteral("abc"));
        }
        // The login at the start, then the gate.
        Running run(m_dir->path(), m_clock, false,
                    [&](ScriptedPrompter &prompter, RecordingWindowOpener &) {
            prompter.answerText(QStringLiteral("abc"));
            prompter.answerText(entered);
        });
        run.control<QAction>(qPrintable(action))->trigger();
        QCOMPARE(run.windows.calls().size(), opened ? 1 : 0);
        QStringList texts{QStringLiteral("请输入登陆/管理密码：")};
        if (!opened)
            texts << QStringLiteral("密码错误！");
        // mid(1) drops the start's login prompt, leaving only the gate's prompt and any error
        // message.
        QCOMPARE(run.prompter.texts().mid(1), texts);
    }
};

// QTEST_MAIN creates the application object and runs every private slot, with init before each.
// The moc include is needed because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
