/*
 * Drives the financing editor window through its controls as a user would: new records under each
 * plan, payment confirmation from the list, the finishing question, early payment, lines edited by
 * hand, the other-functions menu, control states, closing, printing and accessible names. Book
 * gathers a test database with one provider, a fixed clock, and recording fakes for prompts,
 * desktop opening and window opening, with WindowServices built over them. saveFinancing writes a
 * record directly through FinancingStore so a test starts from a known state. Prompter answers are
 * queued before the click that asks, and texts() records what was asked. ModalScript steps handle
 * each modal dialog as it opens, and pending() and met() show which steps ran.
 */
#include "core/store/ledgerstore.h"
#include "core/store/runtimevalues.h"
#include "gui/editors/agreementlinedialog.h"
#include "gui/editors/financingeditorwindow.h"
#include "gui/editors/scheduleparamsdialog.h"
#include "gui/mainwin/listpages.h"
#include "gui/mainwin/mainwindow.h"
#include "gui/mainwin/programwindowopener.h"
#include "gui/printing/billprinting.h"
#include "gui/services/recordingdesktopopener.h"
#include "gui/services/scriptedprompter.h"
#include "gui/services/windowservices.h"
#include "gui/support/modalscript.h"
#include "gui/support/recordingwindowopener.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridmodel.h"
#include "support/dates.h"
#include "support/testdatabase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace lend;
using namespace lend::test;
using Call = RecordingWindowOpener::Call;

// Registering EditorMode and FinancingPlan as metatypes lets them be data-table columns read back
// with QFETCH.
Q_DECLARE_METATYPE(EditorMode)
Q_DECLARE_METATYPE(FinancingPlan)

namespace {

// A data folder with one provider, the program's services over it and the fakes of a test.
struct Book
{
    TestDatabase t;
    // saveFinancing sets no start date, and every expected schedule begins on this day,
    // 2013-01-10. Tests that need another "today" move the clock with set().
    FixedClock clock{DateTime(d("2013-01-10"), 9 * 3600)};
    RunTimeValues values;
    ScriptedPrompter prompter;
    RecordingDesktopOpener desktop;
    RecordingWindowOpener windows;
    // Members are built in declaration order, so the database, values, prompter, fakes and clock
    // already exist when services is built from them. The provider is added once t exists.
    WindowServices services{&t.db(), values, prompter, desktop, clock};
    qint64 provider = t.addProvider(QStringLiteral("李四"));

    Book()
    {
        // The program path is taken from the test folder, and the prompter is pointed at the
        // database before any window is opened.
        values.programPath = t.folder().programPath();
        prompter.watchTransactions(&t.db());
    }

    // 100,000 borrowed on 2013-01-10 at 1 % a month, ending 2013-04-10, with three periods of
    // `plan`, saved; the first `paid` lines confirmed, the record finished when all are.
    qint64 saveFinancing(FinancingPlan plan, int paid = 0)
    {
        // The record is built through the store so it receives a new record from the store and the
        // store's next bill number.
        FinancingStore store(t.db(), clock);
        FinancingRecord record = store.newRecord();
        FinancingHeader &h = record.header;
        h.billId = store.nextBillId();
        h.clientId = provider;
        h.endDate = DateTime(d("2013-04-10"));
        h.amount = 100000;
        h.rateType = RateType::Month;
        h.rate = 1;
        h.clerk = QStringLiteral("李经办");
        // The plan parameters are optional and are only changed when present. Three periods of 1%
        // a month on 100,000 give 1000.00 interest each.
        std::optional<ScheduleParams> params = financingPlanParams(plan, h.terms());
        if (params)
            params->count = 3;
        applyFinancingPlan(plan, h.terms(), record.schedule, params);
        for (int i = 0; i < paid; ++i)
            confirmPayment(record.schedule.at(i));
        // When every line is paid, for example 3 of the 3 interest-after lines, the header is
        // marked finished before saving. This is the "finished" state the control tests expect.
        if (paid == record.schedule.count())
            h.finishState = FinishState::Finished;
        store.save(record);
        // The id is read from the header after the record has gone through save.
        return h.id;
    }

    FinancingRecord load(qint64 id)
    {
        // A record that cannot be loaded ends the whole test run with qFatal rather than failing
        // only the current test.
        std::optional<FinancingRecord> record = FinancingStore(t.db(), clock).load(id);
        if (!record)
            qFatal("no financing record %lld", id);
        return *record;
    }
};

// Finds a control by object name. A missing or renamed control stops the run and names the
// control.
template <typename T> T *child(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

QPushButton *button(QWidget &window, const char *name)
{
    return child<QPushButton>(window, name);
}

// Select-all plus Delete clears the old text, and the new text arrives as keystrokes, so the
// edit's own input handling runs, unlike setText.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Return finishes the entry, and the window then reformats it, as in 100000 → 100000.00 or 1 →
// 1.00000.
void enterValue(QLineEdit *edit, const QString &text)
{
    typeInto(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Only visible columns are collected, in model order, so expected lists match what the user sees.
QStringList rowTexts(const GridModel &model, int row)
{
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        if (model.columns()[column].visible)
            cells << model.cellText(row, column);
    return cells;
}

// The column is found by field name, so the footer check does not depend on column positions.
QString footer(const DataGrid &grid, const char *field)
{
    return grid.model().footerText(grid.findColumnByField(QLatin1String(field)));
}

QString text(QWidget &window, const char *name)
{
    return child<QLineEdit>(window, name)->text();
}

// Shows the window and waits until it is active, since clicks, key presses and focus are only
// reliable then. Returns false if it never becomes active.
bool showAndActivate(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// Objects named qt_… and widgets nested inside combo boxes, spin boxes or item views belong to
// those composite controls. The naming check skips them.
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

// A label with non-empty text whose buddy is the widget gives the widget its spoken name.
bool hasLabelBuddy(const QWidget &window, const QWidget *widget)
{
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->buddy() == widget && !label->text().isEmpty())
            return true;
    return false;
}

// The three placeholders take principal, interest and total as two-decimal text. \r separates the
// lines as the prompter records them.
const QString kPaymentQuestion =
    QStringLiteral("您确认选定付息记录已经支付吗？\r本次需支付本金：%1\r本次需支付利息：%2\r"
                   "合计需支付：%3\r确认后，该付息记录将不能再更改！");
const QString kFinishQuestion = QStringLiteral(
    "所有付息约定均以完成，合同状态变为已归还。\r保存后，本合同将不能再修改，是否继续？");

} // namespace

class TestFinancingEditorWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A new record under each plan: the provider from the picker, the figures typed, the plan
    // through its dialog in the financing wording, the save; reopened it shows what was saved.
    void newRecordUnderEachPlanSavedAndReopened_data()
    {
        // planButton is the object name of the plan button to press. asksPeriods says whether that
        // plan opens ScheduleParamsDialog. rows, firstRow and lastRow describe the generated grid,
        // and interest is its PayLX footer.
        QTest::addColumn<QString>("planButton");
        QTest::addColumn<bool>("asksPeriods");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("firstRow");
        QTest::addColumn<QStringList>("lastRow");
        QTest::addColumn<QString>("interest");
        // 90 days at 1 % a month: three whole months of interest with the principal.
        QTest::newRow("一次支付本息")
            << "financingLumpSumButton" << false << 1
            << QStringList{"第1期",   "13-04-10",  "100000.00", "100000.00",
                           "3000.00", "103000.00", "未还",      "0.00"}
            << QStringList{"第1期",   "13-04-10",  "100000.00", "100000.00",
                           "3000.00", "103000.00", "未还",      "0.00"}
            << "3000.00";
        // Interest after each 30-day period from the start, the principal with the last.
        QTest::newRow("后付息") << "financingPeriodicInterestButton" << true << 3
                                << QStringList{"第1期",   "13-02-09", "100000.00", "0.00",
                                               "1000.00", "1000.00",  "未还",      "0.00"}
                                << QStringList{"第3期",   "13-04-09",  "100000.00", "100000.00",
                                               "1000.00", "101000.00", "未还",      "0.00"}
                                << "3000.00";
        // Interest a period ahead from the start, the principal one period after the last.
        QTest::newRow("先付息") << "financingPeriodicInterestAdvanceButton" << true << 4
                                << QStringList{"第1期",   "13-01-10", "100000.00", "0.00",
                                               "1000.00", "1000.00",  "未还",      "0.00"}
                                << QStringList{"第4期", "13-04-10",  "100000.00", "100000.00",
                                               "0.00",  "100000.00", "未还",      "0.00"}
                                << "3000.00";
    }
    void newRecordUnderEachPlanSavedAndReopened()
    {
        QFETCH(QString, planButton);
        QFETCH(bool, asksPeriods);
        QFETCH(int, rows);
        QFETCH(QStringList, firstRow);
        QFETCH(QStringList, lastRow);
        QFETCH(QString, interest);
        // The pick answer is queued before the pick button is pressed. The window opener records
        // the call instead of opening a picker.
        Book b;
        b.windows.answerPick(ChosenParty{b.provider, QStringLiteral("李四")});
        qint64 id = -1;
        {
            FinancingEditorWindow w(b.services, b.windows);
            // A new record opens with a daily rate type and an end date one year after the clock
            // day (2013-01-10 → 2014-01-10). It is not finished, and early payment is hidden while
            // editing.
            QVERIFY(w.open(WindowOpener::kNewRecord, EditorMode::Edit));
            QVERIFY(showAndActivate(w));
            QCOMPARE(w.windowTitle(), QStringLiteral("新增贷款信息"));
            QCOMPARE(text(w, "financingBillIdEdit"), QStringLiteral("R201301100001"));
            QCOMPARE(child<QComboBox>(w, "financingRateTypeBox")->currentText(),
                     QStringLiteral("日"));
            QCOMPARE(child<QDateEdit>(w, "financingEndDateEdit")->date(), QDate(2014, 1, 10));
            QCOMPARE(child<QComboBox>(w, "financingFinishStateBox")->currentText(),
                     QStringLiteral("未付"));
            QVERIFY(!button(w, "financingEarlyPaymentButton")->isVisible());

            // Picking the provider fills the bank number and telephone from the provider row the
            // test database created.
            child<QToolButton>(w, "financingPickProviderButton")->click();
            QCOMPARE(b.windows.calls(), QList<Call>{Call{WindowKind::ProviderPicker}});
            QCOMPARE(text(w, "financingProviderEdit"), QStringLiteral("李四"));
            QCOMPARE(text(w, "financingBankNoEdit"), QStringLiteral("6222"));
            QCOMPARE(text(w, "financingTelEdit"), QStringLiteral("0571-2"));

            enterValue(child<QLineEdit>(w, "financingAmountEdit"), QStringLiteral("100000"));
            QCOMPARE(text(w, "financingAmountEdit"), QStringLiteral("100000.00"));
            // rateTypeCode turns the rate type into the combo box index.
            child<QComboBox>(w, "financingRateTypeBox")
                ->setCurrentIndex(rateTypeCode(RateType::Month));
            enterValue(child<QLineEdit>(w, "financingRateEdit"), QStringLiteral("1"));
            QCOMPARE(text(w, "financingRateEdit"), QStringLiteral("1.00000"));
            child<QDateEdit>(w, "financingEndDateEdit")->setDate(QDate(2013, 4, 10));
            child<QComboBox>(w, "financingClerkBox")->setCurrentText(QStringLiteral("王经办"));

            // The step is registered before the click because the plan dialog opens modally inside
            // that click. When it opens, the default period count of 12 is replaced by 3 and
            // confirmed.
            ModalScript script;
            if (asksPeriods) {
                script.then<ScheduleParamsDialog>([](ScheduleParamsDialog &plan) {
                    QCOMPARE(plan.windowTitle(), QStringLiteral("融资约定生成参数设置"));
                    QCOMPARE(child<QComboBox>(plan, "planPeriodBox")->currentText(),
                             QStringLiteral("月"));
                    QCOMPARE(child<QLineEdit>(plan, "planCountEdit")->text(), QStringLiteral("12"));
                    typeInto(child<QLineEdit>(plan, "planCountEdit"), QStringLiteral("3"));
                    button(plan, "planConfirmButton")->click();
                });
            }
            // The button helper takes a C string, hence the Latin-1 conversion of the data column.
            button(w, planButton.toLatin1().constData())->click();
            // No step left pending means the plan dialog appeared whenever one was scripted. For
            // the lump sum no step is queued.
            QCOMPARE(script.pending(), 0);

            const DataGrid *grid = child<DataGrid>(w, "financingScheduleGrid");
            QCOMPARE(grid->model().rowCount(), rows);
            QCOMPARE(rowTexts(grid->model(), 0), firstRow);
            QCOMPARE(rowTexts(grid->model(), rows - 1), lastRow);
            // The SortIdx footer counts the lines, for example 共4期 under the interest-ahead plan.
            // PayLX sums the interest to 3000.00 under every plan.
            QCOMPARE(footer(*grid, "SortIdx"), QStringLiteral("共%1期").arg(rows));
            QCOMPARE(footer(*grid, "PayLX"), interest);
            QCOMPARE(text(w, "financingPrincipalEdit"), QStringLiteral("100000.00"));
            QCOMPARE(text(w, "financingRepaidEdit"), QStringLiteral("0.00"));
            QCOMPARE(text(w, "financingWaitingEdit"), QStringLiteral("100000.00"));
            // 1 % a month is 12 % a year; what it costs depends on when the interest is paid.
            QVERIFY2(child<QLabel>(w, "financingRatesLabel")
                         ->text()
                         .startsWith(QStringLiteral("名义年利率：12.00%　　实际年化成本：")),
                     qPrintable(child<QLabel>(w, "financingRatesLabel")->text()));

            // A valid save closes the window without asking anything.
            button(w, "financingSaveButton")->click();
            QVERIFY(!w.isVisible());
            QVERIFY(w.editor().saved());
            QVERIFY(b.prompter.texts().isEmpty());
            // The new id is read while the window still exists. The window is destroyed at the end
            // of this block.
            id = w.editor().record().header.id;
        }
        // The record is reloaded straight from the store, independent of the window.
        const FinancingRecord saved = b.load(id);
        QCOMPARE(saved.header.billId, QStringLiteral("R201301100001"));
        QCOMPARE(saved.header.clientId, b.provider);
        QCOMPARE(saved.header.amount, 100000.0);
        QCOMPARE(saved.header.rateType, RateType::Month);
        QCOMPARE(saved.header.rate, 1.0);
        QCOMPARE(saved.header.clerk, QStringLiteral("王经办"));
        QCOMPARE(saved.schedule.count(), rows);

        // Opening an existing record changes the title to the view/modify wording. Provider,
        // clerk, rate type and lines come from the store.
        FinancingEditorWindow again(b.services, b.windows);
        QVERIFY(again.open(id, EditorMode::Edit));
        QCOMPARE(again.windowTitle(), QStringLiteral("查看/修改贷款信息"));
        QCOMPARE(text(again, "financingProviderEdit"), QStringLiteral("李四"));
        QCOMPARE(text(again, "financingBankNoEdit"), QStringLiteral("6222"));
        QCOMPARE(child<QComboBox>(again, "financingClerkBox")->currentText(),
                 QStringLiteral("王经办"));
        QCOMPARE(child<QComboBox>(again, "financingRateTypeBox")->currentText(),
                 QStringLiteral("月"));
        const DataGrid *grid = child<DataGrid>(again, "financingScheduleGrid");
        QCOMPARE(grid->model().rowCount(), rows);
        QCOMPARE(rowTexts(grid->model(), rows - 1), lastRow);
        // Saving again without a change keeps the record as it is.
        button(again, "financingSaveButton")->click();
        QVERIFY(!again.isVisible());
        // The record after the second save must equal the one read before it, field for field.
        QCOMPARE(b.load(id), saved);
    }

    // "利息支付确认" of the financing list: the editor in payment-confirmation mode confirms the
    // earliest open line whichever row is selected, asks first, saves; then the list alone runs
    // again with the same record selected.
    void paymentConfirmedFromTheList()
    {
        Book b;
        // Two records with interest-after plans, each with three open lines of 1000.00 interest,
        // the last also carrying the principal.
        const qint64 first = b.saveFinancing(FinancingPlan::PeriodicInterest);
        const qint64 second = b.saveFinancing(FinancingPlan::PeriodicInterest);
        // The real window opener is used here, so the editor opens from the list as a modal window
        // that the script handles.
        ProgramWindowOpener opener(b.services);
        MainWindow main(b.services, opener);
        opener.setParentWindow(&main);
        FinancingListPage *page = main.financingPage();
        page->runQuery();
        DataGrid *list = page->grid();
        QCOMPARE(list->model().rowCount(), 2);
        for (const char *name :
             {"financingAddButton", "financingEditButton", "financingPaymentButton"})
            QVERIFY2(button(main, name)->isEnabled(), name);
        // the second row, so keeping it selected is not what a fresh list does anyway
        list->setCurrentRow(1);
        // The list's row order is not fixed by the test, so the selected id may be either record.
        const qint64 other = list->currentValue(QStringLiteral("ID")).toLongLong();
        QVERIFY(other == first || other == second);

        ModalScript script;
        // In confirmation mode the grid starts on row 0, the earliest open line. Moving to row 2
        // before saving must not change which line is confirmed, as the question text and the
        // saved lines show.
        script.then<FinancingEditorWindow>([](FinancingEditorWindow &editor) {
            QCOMPARE(button(editor, "financingSaveButton")->text(), QStringLiteral("支付确认(&E)"));
            QVERIFY(button(editor, "financingEarlyPaymentButton")->isVisible());
            QVERIFY(!child<QWidget>(editor, "financingPickProviderButton")->isEnabled());
            QVERIFY(!editor.form().planPanel->isVisible());
            DataGrid *grid = child<DataGrid>(editor, "financingScheduleGrid");
            QCOMPARE(grid->currentRow(), 0);
            grid->setCurrentRow(2);
            button(editor, "financingSaveButton")->click();
        });
        // The Yes to the payment question is queued before the click that opens the editor.
        b.prompter.answerQuestion(true);
        button(main, "financingPaymentButton")->click();
        QCOMPARE(script.met(), QStringList{"lend::FinancingEditorWindow"});
        // The first line carries no principal: 0.00 principal + 1000.00 interest = 1000.00.
        QCOMPARE(b.prompter.texts(),
                 QStringList{kPaymentQuestion.arg("0.00", "1000.00", "1000.00")});

        const FinancingRecord saved = b.load(other);
        QCOMPARE(saved.schedule.at(0).state, RepaymentState::Repaid);
        QCOMPARE(saved.schedule.at(0).amountRepaid, 1000.0);
        QCOMPARE(saved.schedule.at(0).interestRepaid, 1000.0);
        QCOMPARE(saved.schedule.at(1).state, RepaymentState::NotRepaid);
        QCOMPARE(saved.schedule.at(2).state, RepaymentState::NotRepaid);
        // After the editor closes and the list runs again, the same record is still selected.
        QCOMPARE(list->currentValue(QStringLiteral("ID")).toLongLong(), other);
    }

    // The last open line: Yes finishes the record ("已付", read only); No leaves it unsaved and
    // every further press finds nothing to confirm.
    void finishingQuestion_data()
    {
        QTest::addColumn<bool>("finish");
        QTest::newRow("finish") << true;
        QTest::newRow("decline") << false;
    }
    void finishingQuestion()
    {
        QFETCH(bool, finish);
        Book b;
        const qint64 id = b.saveFinancing(FinancingPlan::PeriodicInterest, 2);
        FinancingEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(id, EditorMode::Confirm));
        QVERIFY(showAndActivate(w));
        QCOMPARE(child<DataGrid>(w, "financingScheduleGrid")->currentRow(), 2);
        // Two answers are queued: Yes to the payment question, then the finish answer under test.
        b.prompter.answerQuestion(true);
        b.prompter.answerQuestion(finish);
        button(w, "financingSaveButton")->click();
        // The last line carries the principal: 100000.00 + 1000.00 = 101000.00. After it, every
        // line is paid, which triggers the finishing question.
        QCOMPARE(b.prompter.texts(),
                 QStringList(
                     {kPaymentQuestion.arg("100000.00", "1000.00", "101000.00"), kFinishQuestion}));
        // Yes saves and closes. No leaves the window open with nothing saved, so the stored line
        // stays open.
        QCOMPARE(w.isVisible(), !finish);
        QCOMPARE(w.editor().saved(), finish);
        const FinancingRecord saved = b.load(id);
        QCOMPARE(saved.header.finishState, finish ? FinishState::Finished : FinishState::Open);
        QCOMPARE(saved.schedule.at(2).state,
                 finish ? RepaymentState::Repaid : RepaymentState::NotRepaid);
        if (finish) {
            // On finishing, the stored repaid total is the full 100,000 principal.
            QCOMPARE(saved.header.totalRepaid, 100000.0);
            return;
        }
        // The confirmation given before No is still held by the window, so a second press finds no
        // open line.
        button(w, "financingSaveButton")->click();
        QCOMPARE(b.prompter.texts().last(), QStringLiteral("没有需要确认的付息约定！"));
        // Cancelling asks whether to give up the changes; Yes closes and the store is unchanged.
        b.prompter.answerQuestion(true); // give up the confirmed line
        button(w, "financingCancelButton")->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(b.load(id), saved);
    }

    // "提前支付": before the first interest date on the interest-after plan, and after two
    // payments of the interest-ahead plan (interest paid ahead is deducted). Paying the
    // principal finishes the record; paying less shows the plan buttons to schedule the rest.
    void earlyPayment_data()
    {
        // paid is the number of lines confirmed before. on is the payment day. range is the text
        // of the amount prompt. amount is what is typed. paidOff says whether the record ends
        // finished. interest is the new line's interest.
        QTest::addColumn<FinancingPlan>("plan");
        QTest::addColumn<int>("paid");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("paidOff");
        QTest::addColumn<double>("interest");
        // 15 days of 100,000 at 1 % a month: 500.
        QTest::newRow("before the first interest date")
            << FinancingPlan::PeriodicInterest << 0 << "2013-01-25"
            << "当前未结算利息：500.00 元（已扣除先付利息0.00）,未结算本金：100000.00 元。\r"
               "可提前支付金额为：500.00 元 至 100500.00 元"
            << "100500" << true << 500.0;
        // 43 days since the last payment make a month, paid ahead with the first line.
        QTest::newRow("after two payments, all")
            << FinancingPlan::PeriodicInterestAdvance << 2 << "2013-03-25"
            << "当前未结算利息：0.00 元（已扣除先付利息1000.00）,未结算本金：100000.00 元。\r"
               "可提前支付金额为：0.00 元 至 100000.00 元"
            << "100000" << true << 0.0;
        // Same state as the previous row, but 40000 leaves 60000 unscheduled. The record stays
        // open and the plan buttons appear.
        QTest::newRow("after two payments, part")
            << FinancingPlan::PeriodicInterestAdvance << 2 << "2013-03-25"
            << "当前未结算利息：0.00 元（已扣除先付利息1000.00）,未结算本金：100000.00 元。\r"
               "可提前支付金额为：0.00 元 至 100000.00 元"
            << "40000" << false << 0.0;
    }
    void earlyPayment()
    {
        QFETCH(FinancingPlan, plan);
        QFETCH(int, paid);
        QFETCH(QString, on);
        QFETCH(QString, range);
        QFETCH(QString, amount);
        QFETCH(bool, paidOff);
        QFETCH(double, interest);
        Book b;
        const qint64 id = b.saveFinancing(plan, paid);
        // The clock moves to the payment day only after saving, so the record keeps 2013-01-10 as
        // its start.
        b.clock.set(DateTime(d(qPrintable(on)), 10 * 3600));
        FinancingEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(id, EditorMode::Confirm));
        QVERIFY(showAndActivate(w));

        // Three answers in the order they are asked: the first question, the typed amount, and the
        // confirmation of that amount.
        b.prompter.answerQuestion(true);
        b.prompter.answerText(amount);
        b.prompter.answerQuestion(true);
        button(w, "financingEarlyPaymentButton")->click();
        const auto &shown = b.prompter.shown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).text,
                 QStringLiteral("你确认要提前支付吗？\r一旦提前支付，以前生成的未确认为已归还支"
                                "付的付息约定将自动删除，后期约定需要重新添加！\r"));
        QCOMPARE(shown.at(1).caption, QStringLiteral("请输入提前支付金额"));
        QCOMPARE(shown.at(1).text, range);
        // The confirmation repeats the amount exactly as typed.
        QCOMPARE(shown.at(2).text, QStringLiteral("你确认要提前支付吗？\r支付金额为：") + amount);

        // Saved at once; the window stays open and now saves as in editing mode.
        QVERIFY(w.isVisible());
        QVERIFY(w.editor().saved());
        QVERIFY(!button(w, "financingEarlyPaymentButton")->isVisible());
        QCOMPARE(button(w, "financingSaveButton")->text(), QStringLiteral("保存"));
        QCOMPARE(w.form().planPanel->isVisible(), !paidOff);
        QCOMPARE(child<QComboBox>(w, "financingFinishStateBox")->currentText(),
                 paidOff ? QStringLiteral("已付") : QStringLiteral("未付"));
        const FinancingRecord saved = b.load(id);
        QCOMPARE(saved.header.finishState, paidOff ? FinishState::Finished : FinishState::Open);
        // The open lines are removed and one paid line is appended, so the count and the new
        // line's instalment number are both paid + 1.
        QCOMPARE(saved.schedule.count(), paid + 1);
        const AgreementLine &line = saved.schedule.last();
        QCOMPARE(line.state, RepaymentState::Repaid);
        QCOMPARE(line.instalment, paid + 1);
        QCOMPARE(line.interestDue, interest);
        // The principal part is the amount less interest: 100500 − 500 = 100000; 40000 − 0 =
        // 40000.
        QCOMPARE(line.principalDue, amount.toDouble() - interest);
        QCOMPARE(line.amountRepaid, amount.toDouble());
        // The new line falls due on the clock's day.
        QCOMPARE(line.dueDate.date(), d(qPrintable(on)));
    }

    // Amounts the box cannot hold are refused before anything is written; the open lines the
    // first question removed stay removed in the window only.
    void earlyPaymentRefusesAnAmountThatIsNone_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        // Text that does not parse as a finite amount gets the general message. 499.99 is below
        // the 500.00 interest owed after 15 days.
        const QString bad = QStringLiteral("输入的金额不正确！");
        QTest::newRow("empty, or the box cancelled") << "" << bad;
        QTest::newRow("letters") << "abc" << bad;
        QTest::newRow("nan") << "nan" << bad;
        QTest::newRow("inf") << "inf" << bad;
        QTest::newRow("below the interest")
            << "499.99" << QStringLiteral("提前支付的金额至少需要大于当前应支付利息！");
    }
    void earlyPaymentRefusesAnAmountThatIsNone()
    {
        QFETCH(QString, amount);
        QFETCH(QString, message);
        Book b;
        // Interest-after plan with nothing paid, with the clock at 2013-01-25, so 500.00 interest
        // is owed as in earlyPayment.
        const qint64 id = b.saveFinancing(FinancingPlan::PeriodicInterest);
        const FinancingRecord before = b.load(id);
        b.clock.set(DateTime(d("2013-01-25"), 10 * 3600));
        FinancingEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(id, EditorMode::Confirm));
        // Only two answers are queued: the first question and the amount. The third prompt text is
        // the refusal.
        b.prompter.answerQuestion(true);
        b.prompter.answerText(amount);
        button(w, "financingEarlyPaymentButton")->click();
        QCOMPARE(b.prompter.texts().size(), 3);
        QCOMPARE(b.prompter.texts().last(), message);
        QVERIFY(!w.editor().saved());
        QCOMPARE(w.editor().mode(), EditorMode::Confirm);
        // The first Yes already removed the three open lines from the window, and the refusal does
        // not bring them back. The window stays in confirmation mode, and the store is unchanged.
        QCOMPARE(child<DataGrid>(w, "financingScheduleGrid")->model().rowCount(), 0);
        QCOMPARE(b.load(id), before);
    }

    // "增加" proposes 30 days after the last line on the principal it leaves, "修改" rewrites
    // the last line from the date before it, "删除" asks first; none touches a paid line.
    void linesEditedByHand()
    {
        Book b;
        const qint64 id = b.saveFinancing(FinancingPlan::PeriodicInterest, 1);
        FinancingEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(id, EditorMode::Edit));
        QVERIFY(showAndActivate(w));
        DataGrid *grid = child<DataGrid>(w, "financingScheduleGrid");
        // A paid row disables editing and deleting; an open row enables them.
        grid->setCurrentRow(0);
        QVERIFY(!button(w, "financingEditLineButton")->isEnabled());
        QVERIFY(!button(w, "financingDeleteLineButton")->isEnabled());
        grid->setCurrentRow(1);
        QVERIFY(button(w, "financingEditLineButton")->isEnabled());

        // With the two open lines removed by hand every line is paid: the save asks whether to
        // finish first, and No writes nothing.
        b.prompter.answerQuestion(true);
        // Two Yes answers for two deletes. Each delete removes the last line, whatever row is
        // selected, leaving only the paid line.
        b.prompter.answerQuestion(true);
        button(w, "financingDeleteLineButton")->click();
        button(w, "financingDeleteLineButton")->click();
        QCOMPARE(grid->model().rowCount(), 1);
        const QString deleteQuestion =
            QStringLiteral("您确认删除选定的融资约定吗？\r注意：删除/修改始终修改删除最后一条，"
                           "并不是您开始选择的那一条！");
        // Declining the finishing question writes nothing and keeps the window open.
        b.prompter.answerQuestion(false);
        button(w, "financingSaveButton")->click();
        QCOMPARE(b.prompter.texts(),
                 QStringList({deleteQuestion, deleteQuestion, kFinishQuestion}));
        QVERIFY(w.isVisible());

        ModalScript script;
        // The "增加" step expects the 100000.00 principal left unscheduled, the paid line's date
        // 2013-02-09 as the previous date, 30 days later (2013-03-11) as the proposal, and 1000.00
        // interest. It then chooses interest only.
        script.then<AgreementLineDialog>([](AgreementLineDialog &line) {
            QCOMPARE(child<QLineEdit>(line, "linePrincipalEdit")->text(),
                     QStringLiteral("100000.00"));
            QCOMPARE(child<QDateEdit>(line, "linePreviousDateEdit")->date(), QDate(2013, 2, 9));
            QCOMPARE(child<QDateEdit>(line, "lineDateEdit")->date(), QDate(2013, 3, 11));
            QCOMPARE(child<QLineEdit>(line, "lineInterestEdit")->text(), QStringLiteral("1000.00"));
            button(line, "lineInterestOnlyButton")->click();
            button(line, "lineConfirmButton")->click();
        });
        script.then<AgreementLineDialog>([](AgreementLineDialog &line) {
            // "修改" of that line: from the date of the line before it, on its date
            QCOMPARE(child<QDateEdit>(line, "linePreviousDateEdit")->date(), QDate(2013, 2, 9));
            QCOMPARE(child<QDateEdit>(line, "lineDateEdit")->date(), QDate(2013, 3, 11));
            // Moving the date to 2013-04-09 gives 59 days, which the grid shows as 2000.00
            // interest. Repay-all adds the principal, making 102000.00 due.
            child<QDateEdit>(line, "lineDateEdit")->setDate(QDate(2013, 4, 9));
            button(line, "lineRepayAllButton")->click();
            button(line, "lineConfirmButton")->click();
        });
        button(w, "financingAddLineButton")->click();
        // An interest-only line leaves the principal to no line: the save refuses.
        button(w, "financingSaveButton")->click();
        QCOMPARE(b.prompter.texts().last(),
                 QStringLiteral("还有剩余本金：100000.00 元未指定支付约定！"));
        QVERIFY(w.isVisible());
        // Editing the last open line runs the second scripted step.
        grid->setCurrentRow(1);
        button(w, "financingEditLineButton")->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(grid->model().rowCount(), 2);
        QCOMPARE(rowTexts(grid->model(), 1),
                 QStringList({"第2期", "13-04-09", "100000.00", "100000.00", "2000.00", "102000.00",
                              "未还", "0.00"}));

        // The prompt count is remembered to show that the final save asks nothing.
        const qsizetype asked = b.prompter.texts().size();
        button(w, "financingSaveButton")->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(b.prompter.texts().size(), asked);
        const FinancingRecord saved = b.load(id);
        QCOMPARE(saved.schedule.count(), 2);
        QCOMPARE(saved.schedule.at(0).state, RepaymentState::Repaid);
        // 102000 is 100000 principal plus 2000 interest.
        QCOMPARE(saved.schedule.at(1).amountDue, 102000.0);
    }

    // "其他功能": the schedule to a workbook, and the open lines cleared after the question,
    // leaving the totals of the paid lines.
    void otherFunctions()
    {
        Book b;
        // Interest-ahead plan with one of its four lines paid.
        const qint64 id = b.saveFinancing(FinancingPlan::PeriodicInterestAdvance, 1);
        FinancingEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(id, EditorMode::Edit));
        QVERIFY(showAndActivate(w));
        DataGrid *grid = child<DataGrid>(w, "financingScheduleGrid");
        QCOMPARE(grid->model().rowCount(), 4);

        // The export writes an .xlsx file that exists on disk and is handed to the desktop opener.
        child<QAction>(w, "financingExportScheduleAction")->trigger();
        QCOMPARE(b.desktop.opened().size(), 1);
        QVERIFY(b.desktop.opened().first().endsWith(QStringLiteral(".xlsx")));
        QVERIFY(QFile::exists(b.desktop.opened().first()));

        // No keeps all four rows. Yes clears the three open lines, leaving the paid one, and both
        // questions are recorded.
        b.prompter.answerQuestion(false);
        child<QAction>(w, "financingClearOpenLinesAction")->trigger();
        QCOMPARE(grid->model().rowCount(), 4);
        b.prompter.answerQuestion(true);
        child<QAction>(w, "financingClearOpenLinesAction")->trigger();
        QCOMPARE(grid->model().rowCount(), 1);
        QCOMPARE(b.prompter.texts(),
                 QStringList(2, QStringLiteral("您确认清除所有未确认为归还的约定吗？")));
        // The paid line's 1000.00 remains in the total. No principal is repaid, so 100000.00 is
        // still waiting.
        QCOMPARE(footer(*grid, "GHTotal"), QStringLiteral("1000.00"));
        QCOMPARE(text(w, "financingRepaidEdit"), QStringLiteral("0.00"));
        QCOMPARE(text(w, "financingWaitingEdit"), QStringLiteral("100000.00"));
    }

    // What can be changed in each opening of a record.
    void controlsFollowTheRecordsState_data()
    {
        // paid is the number of interest-after lines confirmed before opening; -1 opens a new
        // record. The boolean columns give the expected state of each control group.
        QTest::addColumn<int>("paid"); // -1: a new record
        QTest::addColumn<EditorMode>("mode");
        QTest::addColumn<bool>("saveShown");
        QTest::addColumn<bool>("headerEditable");
        QTest::addColumn<bool>("startAndAmount");
        QTest::addColumn<bool>("provider");
        QTest::addColumn<bool>("planPanelShown");
        QTest::newRow("new") << -1 << EditorMode::Edit << true << true << true << true << true;
        QTest::newRow("saved") << 0 << EditorMode::Edit << true << true << true << true << true;
        QTest::newRow("money paid")
            << 1 << EditorMode::Edit << true << true << false << false << true;
        QTest::newRow("confirming")
            << 0 << EditorMode::Confirm << true << true << true << false << false;
        // Three of three lines paid means saveFinancing marks the record finished, and nothing can
        // be saved or edited.
        QTest::newRow("finished") << 3 << EditorMode::Edit << false << false << false << false
                                  << true;
        QTest::newRow("finished, confirming")
            << 3 << EditorMode::Confirm << false << false << false << false << false;
    }
    void controlsFollowTheRecordsState()
    {
        QFETCH(int, paid);
        QFETCH(EditorMode, mode);
        QFETCH(bool, saveShown);
        QFETCH(bool, headerEditable);
        QFETCH(bool, startAndAmount);
        QFETCH(bool, provider);
        QFETCH(bool, planPanelShown);
        Book b;
        // -1 becomes kNewRecord; otherwise a record with paid lines confirmed is saved first.
        const qint64 id = paid < 0 ? WindowOpener::kNewRecord
                                   : b.saveFinancing(FinancingPlan::PeriodicInterest, paid);
        FinancingEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(id, mode));
        QVERIFY(showAndActivate(w));
        QCOMPARE(button(w, "financingSaveButton")->isVisible(), saveShown);
        // Early payment is shown only when confirming a record that can still be saved.
        QCOMPARE(button(w, "financingEarlyPaymentButton")->isVisible(),
                 mode == EditorMode::Confirm && saveShown);
        for (const char *name : {"financingBillIdEdit", "financingRateEdit", "financingClerkBox",
                                 "financingRemarkEdit", "financingEndDateEdit"})
            QVERIFY2(child<QWidget>(w, name)->isEnabled() == headerEditable, name);
        QCOMPARE(child<QWidget>(w, "financingAmountEdit")->isEnabled(), startAndAmount);
        QCOMPARE(child<QWidget>(w, "financingStartDateEdit")->isEnabled(), startAndAmount);
        QCOMPARE(child<QWidget>(w, "financingPickProviderButton")->isEnabled(), provider);
        QCOMPARE(w.form().planPanel->isVisible(), planPanelShown);
        // Whether or not the plan panel is shown, its enabled state follows whether the header is
        // editable.
        QCOMPARE(w.form().planPanel->isEnabled(), headerEditable);
        QCOMPARE(button(w, "financingAddFileButton")->isEnabled(), headerEditable);
        QVERIFY(button(w, "financingPrintBillButton")->isEnabled());
        // nothing changed, so closing asks nothing
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(b.prompter.texts().isEmpty());
        QVERIFY(!w.editor().saved());
    }

    // A change not saved is given up only when the user agrees; No keeps the window open.
    void closingWithUnsavedChangesAsks()
    {
        Book b;
        const qint64 id = b.saveFinancing(FinancingPlan::LumpSum);
        FinancingEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(id, EditorMode::Edit));
        QVERIFY(showAndActivate(w));
        child<QComboBox>(w, "financingClerkBox")->setCurrentText(QStringLiteral("王五"));
        // Three questions: No at Escape and No at close() keep the window open; Yes at cancel
        // closes it. The store still holds the clerk saved by saveFinancing.
        b.prompter.answerQuestion(false);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QCOMPARE(b.prompter.texts(), QStringList{discardChangesQuestion(LedgerKind::Financing)});
        b.prompter.answerQuestion(false);
        w.close();
        QVERIFY(w.isVisible());
        b.prompter.answerQuestion(true);
        button(w, "financingCancelButton")->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(b.prompter.texts().size(), 3);
        QCOMPARE(b.load(id).header.clerk, QStringLiteral("李经办"));
    }

    void printingNeedsASavedRecord()
    {
        Book b;
        FinancingEditorWindow fresh(b.services, b.windows);
        QVERIFY(fresh.open(WindowOpener::kNewRecord, EditorMode::Edit));
        // An unsaved new record is refused printing with a message.
        button(fresh, "financingPrintBillButton")->click();
        QCOMPARE(b.prompter.texts(), QStringList{QStringLiteral("打印之前，请首先保存当前单据！")});

        FinancingEditorWindow saved(b.services, b.windows);
        QVERIFY(saved.open(b.saveFinancing(FinancingPlan::LumpSum), EditorMode::Edit));
        QVERIFY(showAndActivate(saved));
        ModalScript script;
        // The preview is rejected, and the prompt count stays at the one message from the unsaved
        // record.
        script.then<BillPreviewDialog>([](BillPreviewDialog &preview) { preview.reject(); });
        button(saved, "financingPrintBillButton")->click();
        QCOMPARE(script.met(), QStringList{"lend::BillPreviewDialog"});
        QCOMPARE(b.prompter.texts().size(), 1);
    }

    void aRecordThatNoLongerExistsIsNotShown()
    {
        Book b;
        FinancingEditorWindow w(b.services, b.windows);
        // 4711 is not an id in the fresh database. open() returns false after showing the read
        // error.
        QVERIFY(!w.open(4711, EditorMode::Confirm));
        QCOMPARE(b.prompter.texts(), QStringList{QStringLiteral("读取数据发生错误！")});
    }

    void everyControlHasANameAndIsReadAloud()
    {
        Book b;
        FinancingEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(b.saveFinancing(FinancingPlan::LumpSum), EditorMode::Confirm));
        int checked = 0;
        // Every control a user operates, apart from the inner parts of composite controls, needs
        // an object name and a spoken name, given either by accessibleName or by a buddy label.
        for (QWidget *widget : w.findChildren<QWidget *>()) {
            const bool operated =
                qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget) ||
                qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget) ||
                qobject_cast<QAbstractItemView *>(widget) || qobject_cast<QPlainTextEdit *>(widget);
            if (!operated || isInnerPart(widget))
                continue;
            ++checked;
            const QString what =
                QStringLiteral("%1 \"%2\"")
                    .arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
            QVERIFY2(!widget->objectName().isEmpty(), qPrintable(what));
            QVERIFY2(!widget->accessibleName().isEmpty() || hasLabelBuddy(w, widget),
                     qPrintable(what));
        }
        // 13 header fields and the pick button; grid, 3 plans, "其他功能", 3 line buttons;
        // 4 totals, the remark, the attachment list and its 4 buttons; 4 buttons at the bottom.
        QCOMPARE(checked, 14 + 8 + 10 + 4);
    }
};

// QTEST_MAIN supplies main() with a QApplication. The moc include is needed for the Q_OBJECT class
// declared in this file.
QTEST_MAIN(TestFinancingEditorWindow)
#include "tst_financingeditorwindow.moc"
