#include "core/common/appsettings.h"
#include "core/store/ledgerstore.h"
#include "core/store/parameterstore.h"
#include "gui/mainwin/listpages.h"
#include "gui/mainwin/mainwindow.h"
#include "gui/mainwin/programwindowopener.h"
#include "gui/mainwin/startup.h"
#include "gui/services/recordingdesktopopener.h"
#include "gui/services/scriptedprompter.h"
#include "gui/services/windowservices.h"
#include "gui/support/recordingwindowopener.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridmodel.h"
#include "support/dates.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace lend;
using lend::test::d;
using lend::test::RecordingWindowOpener;
using Call = RecordingWindowOpener::Call;

Q_DECLARE_METATYPE(WindowKind)

namespace {

// The program started on a folder: its start sequence and main window, with a scripted
// prompter that refuses any box while a transaction is open, and a recording window opener
// (or the program's own). `prepare` scripts the fakes before the start.
struct Running
{
    using Prepare = std::function<void(ScriptedPrompter &, RecordingWindowOpener &)>;

    Running(const QString &folder, const Clock &clock, bool programWindows = false,
            const Prepare &prepare = {})
        : startup(folder, prompter), services{started(prepare), startup.values(), prompter, desktop,
                                              clock},
          programOpener(services),
          window(services, programWindows ? static_cast<WindowOpener &>(programOpener) : windows)
    {
    }
    Database *started(const Prepare &prepare)
    {
        if (prepare)
            prepare(prompter, windows);
        if (startup.run() != Startup::Outcome::Run)
            qFatal("start refused");
        prompter.watchTransactions(startup.database());
        return startup.database();
    }
    template <typename T> T *control(const char *name)
    {
        T *found = window.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }

    ScriptedPrompter prompter;
    Startup startup;
    RecordingDesktopOpener desktop;
    RecordingWindowOpener windows;
    WindowServices services;
    ProgramWindowOpener programOpener;
    MainWindow window;
};

// Parts of Qt's composite controls (the text of a combo or date box, a table's headers and
// corner, a date box's calendar, a toolbar's overflow button) belong to the control around them.
bool isInnerPart(const QWidget *widget)
{
    if (widget->objectName().startsWith(QLatin1String("qt_")))
        return true;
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
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

bool hasLabelBuddy(const QWidget &window, const QWidget *widget)
{
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->buddy() == widget && !label->text().isEmpty())
            return true;
    return false;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    FixedClock m_clock{DateTime(d("2011-03-20"), 10 * 3600)};

    QString programPath() const { return m_dir->path() + QLatin1Char('/'); }

    // A customer with two loans, one with a repaid first line, one untouched and overdue; a
    // provider with one financing record.
    void makeBook(bool overdueSwitch)
    {
        Database db = DataFolder(m_dir->path()).openOrCreate(AppSettings::databaseKey());
        db.execScript(
            QStringLiteral("INSERT INTO TBuy (Name, Code) VALUES ('张三', 'ZS');"
                           "INSERT INTO TProvider (ClientName, ClientCode) VALUES ('李四', 'LS')"));
        if (overdueSwitch)
            db.execScript(QStringLiteral("UPDATE TPara SET YQLXCalc = 1"));
        LoanStore store(db, m_clock);
        for (int i = 0; i < 2; ++i) {
            LoanRecord record = store.newRecord();
            record.header.billId = store.nextBillId();
            record.header.clientId = 1;
            record.header.startDate = DateTime(d("2011-01-15"));
            record.header.endDate = DateTime(d("2011-04-15"));
            record.header.amount = 12000;
            record.header.rateType = RateType::Month;
            record.header.rate = 1;
            applyLoanPlan(LoanPlan::EqualPrincipal, record.header.terms(), record.schedule);
            if (i == 0) {
                record.schedule.at(0).state = RepaymentState::Repaid;
                record.schedule.at(0).amountRepaid = record.schedule.at(0).amountDue;
            }
            store.save(record);
        }
        FinancingStore financing(db, m_clock);
        FinancingRecord record = financing.newRecord();
        record.header.billId = financing.nextBillId();
        record.header.clientId = 1;
        record.header.amount = 50000;
        financing.save(record);
    }

    void writeFirstRunMarker()
    {
        QFile marker(programPath() + QStringLiteral("NotFirst.txt"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
    }

    // What a window of another program part would write: the amounts of every record.
    static void changeAmounts(Database &db)
    {
        db.execScript(
            QStringLiteral("UPDATE TDKMain SET Total = 99999; UPDATE TRZMain SET Total = 88888"));
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void firstStartShowsNoticeAndWritesMarker()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        MainWindow &window = run.window;
        window.firstActivation();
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
    void normalStartRunsOverdueInterestOnce()
    {
        makeBook(true);
        writeFirstRunMarker();
        Running run(m_dir->path(), m_clock);
        MainWindow &window = run.window;
        Database &db = *run.startup.database();
        const auto charged = [&db] {
            Statement st =
                db.prepare(QStringLiteral("SELECT count(*) FROM TDKYDDetail WHERE YCGHLX > 0"));
            return st.step() ? st.integer(0) : -1;
        };
        qint64 chargedWhenShown = -1;
        QString captionWhenShown;
        run.prompter.setOnShown([&](const ScriptedPrompter::Shown &) {
            chargedWhenShown = charged();
            captionWhenShown = window.windowTitle();
        });
        window.firstActivation();
        QVERIFY(window.isOverdueTimerActive());
        window.overdueTimerTick();
        QVERIFY(!window.isOverdueTimerActive());
        // Lines due 2011-02-14 (untouched loan) and 2011-03-14 (both loans) are overdue.
        QCOMPARE(run.prompter.texts(),
                 QStringList{QStringLiteral(
                     "有3条贷款记录已经逾期未归还，请点确认软件自动按日利息生成逾期利息！")});
        QCOMPARE(chargedWhenShown, 0);
        QCOMPARE(captionWhenShown, QStringLiteral("禾川民间借贷管理软件"));
        QCOMPARE(charged(), 3);
        QVERIFY(!db.inTransaction());
        QCOMPARE(window.windowTitle(), QStringLiteral("禾川贷款管理"));
    }

    void needsAttentionTakesOverTheFilters()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        LoanListPage *page = run.window.loanPage();
        QCheckBox *dates = run.control<QCheckBox>("loanUseDatesBox");
        QCheckBox *attention = run.control<QCheckBox>("loanNeedsAttentionBox");
        QComboBox *status = run.control<QComboBox>("loanStatusBox");
        QLineEdit *customer = run.control<QLineEdit>("loanPartyEdit");
        dates->setChecked(true);
        status->setCurrentIndex(2);
        attention->click();
        QVERIFY(!dates->isChecked());
        QCOMPARE(status->currentText(), QStringLiteral("待归还"));
        QCOMPARE(page->grid()->model().rowCount(), 2);
        // a name with an apostrophe is matched literally and finds nothing
        customer->setText(QStringLiteral("张'"));
        page->runQuery();
        QVERIFY(page->grid()->isQueried());
        QCOMPARE(page->grid()->model().rowCount(), 0);
        QCOMPARE(run.prompter.texts(), QStringList()); // and without an error message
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
        page->runQuery();
        DataGrid *grid = page->grid();
        // newest bill first: row 0 is the untouched loan, row 1 has a repaid line
        grid->setCurrentRow(1);
        run.control<QPushButton>("loanDeleteButton")->click();
        QCOMPARE(prompter.texts().last(), QStringLiteral("选定贷款单存在已归还记录，不能删除！"));
        grid->setCurrentRow(0);
        prompter.answerQuestion(true);
        run.control<QPushButton>("loanDeleteButton")->click();
        QCOMPARE(prompter.texts().last(), QStringLiteral("您确认删除选定的贷款记录吗？"));
        QCOMPARE(grid->model().rowCount(), 1);
    }

    void giveUpToggles()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        ScriptedPrompter &prompter = run.prompter;
        LoanListPage *page = run.window.loanPage();
        page->runQuery();
        page->grid()->setCurrentRow(0);
        prompter.answerQuestion(true);
        run.control<QPushButton>("loanGiveUpButton")->click();
        QVERIFY(prompter.texts().last().startsWith(
            QStringLiteral("你确认将顾客[张三]的贷款记录标记为已放弃吗？")));
        QCOMPARE(page->grid()->model().rowCount(), 1); // given-up loans are left out by default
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
            QVERIFY2(!widget->objectName().isEmpty(), qPrintable(what));
            QVERIFY2(!widget->accessibleName().isEmpty() || hasLabelBuddy(window, widget),
                     qPrintable(what));
        }
        // Each page's 8 filter controls, buttons (9 and 7) and grid, the loan page's given-up box,
        // the financing page's class box, and 14 toolbar buttons.
        QCOMPARE(checked, 2 * 8 + 9 + 7 + 2 + 2 + 14);
        const QList<QWidget *> named =
            window.findChildren<QWidget *>(QStringLiteral("loanAddButton"));
        QCOMPARE(named.size(), 1);
        QCOMPARE(named.first()->accessibleName(), QStringLiteral("增加"));
    }

    // The program's opener shows its windows that exist and keeps the rest closed.
    void programWindowsEnableOnlyWhatExists()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock, true);
        for (const char *name :
             {"financingAddButton", "financingEditButton", "financingPaymentButton",
              "dictionaryButton", "parametersButton", "passwordButton", "maintenanceButton",
              "updateButton", "calendarPageButton", "loanDuePageButton", "financingDuePageButton",
              "statisticsPageButton"})
            QVERIFY2(!run.control<QAbstractButton>(name)->isEnabled(), name);
        for (const char *name :
             {"loanPageButton", "financingPageButton", "loanQueryButton", "loanAddButton",
              "loanEditButton", "loanRepaymentButton", "loanDeleteButton", "loanGiveUpButton",
              "loanExportButton", "loanPrintListButton", "loanPrintButton", "financingQueryButton",
              "financingDeleteButton", "financingExportButton", "financingPrintListButton",
              "guideButton", "helpButton", "exitButton"})
            QVERIFY2(run.control<QAbstractButton>(name)->isEnabled(), name);
        for (const char *name : {"customersAction", "providersAction", "backupAction",
                                 "restoreAction", "clearingAction"})
            QVERIFY2(!run.control<QAction>(name)->isEnabled(), name);
        for (const char *name : {"tutorialAction", "calculatorAction", "aboutAction"})
            QVERIFY2(run.control<QAction>(name)->isEnabled(), name);
    }

    void buttonsFollowWhatTheOpenerCanOpen()
    {
        const QList<std::pair<WindowKind, QStringList>> opening{
            {WindowKind::LoanEditor, {"loanAddButton", "loanEditButton"}},
            {WindowKind::RepaymentConfirmation, {"loanRepaymentButton"}},
            {WindowKind::FinancingEditor, {"financingAddButton", "financingEditButton"}},
            {WindowKind::FinancingPayment, {"financingPaymentButton"}},
            {WindowKind::Parameters, {"parametersButton"}},
            {WindowKind::LoginPassword, {"passwordButton"}},
            {WindowKind::Guide, {"guideButton"}},
        };
        makeBook(false);
        for (bool available : {true, false}) {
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
        window.resize(1400, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.loanPage()->runQuery();
        window.financingPage()->runQuery();
        const bool loan = page == QLatin1String("loan");
        ListPage *opener =
            loan ? static_cast<ListPage *>(window.loanPage()) : window.financingPage();
        ListPage *other =
            loan ? static_cast<ListPage *>(window.financingPage()) : window.loanPage();
        window.showPage(loan ? 0 : 3);
        DataGrid *grid = opener->grid();
        // The last row, so that keeping it current is not the list's own first-row default.
        const int row = grid->model().rowCount() - 1;
        grid->setCurrentRow(grid->model().sourceRow(row));
        const qint64 id = grid->currentValue(QStringLiteral("ID")).toLongLong();
        const double before = grid->currentValue(QStringLiteral("Total")).toDouble();
        const double otherBefore = other->grid()->currentValue(QStringLiteral("Total")).toDouble();

        run.windows.onOpen(kind, [&](std::optional<qint64>) {
            changeAmounts(*run.startup.database());
            return saved;
        });
        if (how == QLatin1String("double-click")) {
            QTableView *view = grid->view();
            const QRect cell = view->visualRect(grid->model().index(row, 1));
            doubleClick(view->viewport(), cell.center());
        } else {
            run.control<QPushButton>(qPrintable(how))->click();
        }

        const Call expected{kind, newRecord ? WindowOpener::kNewRecord : id};
        QCOMPARE(run.windows.calls(), QList<Call>{expected});
        QCOMPARE(grid->currentValue(QStringLiteral("ID")).toLongLong(), id);
        QCOMPARE(grid->currentValue(QStringLiteral("Total")).toDouble(),
                 saved ? (loan ? 99999.0 : 88888.0) : before);
        QCOMPARE(other->grid()->currentValue(QStringLiteral("Total")).toDouble(), otherBefore);
        QVERIFY(run.prompter.texts().isEmpty());
    }

    void nothingOpensOnAnEmptyList()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        run.control<QLineEdit>("loanBillEdit")->setText(QStringLiteral("无此单号"));
        run.control<QLineEdit>("financingBillEdit")->setText(QStringLiteral("无此单号"));
        run.window.loanPage()->runQuery();
        run.window.financingPage()->runQuery();
        QCOMPARE(run.window.loanPage()->grid()->model().rowCount(), 0);
        QCOMPARE(run.window.financingPage()->grid()->model().rowCount(), 0);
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
        if (!name.isNull())
            run.windows.answerPick(ChosenParty{1, name});
        QLineEdit *edit = run.control<QLineEdit>(qPrintable(box));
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

    void toolbarEntriesOpenTheirWindows()
    {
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
        QCOMPARE(run.prompter.texts().mid(1), texts);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
