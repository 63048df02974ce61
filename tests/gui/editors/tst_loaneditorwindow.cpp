/*
 * Drives LoanEditorWindow through its controls, found by object name, to test creating, editing,
 * repaying, printing and closing loans. Each test builds a Book: a test database with one
 * customer, WindowServices over it, and fakes that record or script prompts, desktop openings,
 * window openings and the clock. Modal dialogs are answered by ModalScript callbacks queued before
 * the click that opens them. Questions are answered by answers queued on the ScriptedPrompter
 * before the action, and its texts afterwards show which questions were asked. Results are read
 * back from grid models, the form's edits and the store through Book::load.
 */
#include "core/ledger/scheduletools.h"
#include "core/store/ledgerstore.h"
#include "core/store/runtimevalues.h"
#include "gui/editors/agreementlinedialog.h"
#include "gui/editors/decimaldialog.h"
#include "gui/editors/loaneditorwindow.h"
#include "gui/editors/repaymentdialog.h"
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
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace lend;
using namespace lend::test;
using Call = RecordingWindowOpener::Call;

// Registers EditorMode as a metatype so QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(EditorMode)

namespace {

// A data folder with one customer, the program's services over it and the fakes of a test:
// a prompter that refuses any box while a transaction is open, a recording desktop and
// window opener, a fixed clock.
struct Book
{
    // Members are built in declaration order, so the database exists before services and customer
    // use it, and the other fakes and the clock exist before services takes them.
    TestDatabase t;
    FixedClock clock{DateTime(d("2011-01-15"), 9 * 3600)};
    RunTimeValues values;
    ScriptedPrompter prompter;
    RecordingDesktopOpener desktop;
    RecordingWindowOpener windows;
    WindowServices services{&t.db(), values, prompter, desktop, clock};
    qint64 customer = t.addCustomer(QStringLiteral("张三"), QStringLiteral("13800138000"));

    Book()
    {
        values.programPath = t.folder().programPath();
        prompter.watchTransactions(&t.db());
    }

    // 12,000 from 2011-01-15 to 2011-04-15 at 1 % a month in three equal-principal lines,
    // saved; `repaid` of them repaid in full, the loan finished when all are.
    qint64 saveLoan(int repaid = 0)
    {
        // Fields not set here keep what newRecord gives.
        LoanStore store(t.db(), clock);
        LoanRecord record = store.newRecord();
        record.header.billId = store.nextBillId();
        record.header.clientId = customer;
        record.header.endDate = DateTime(d("2011-04-15"));
        record.header.amount = 12000;
        record.header.rateType = RateType::Month;
        record.header.rate = 1;
        record.header.clerk = QStringLiteral("李经办");
        // With the default parameters the plan gives three lines here, with 4,120, 4,080 and 4,040
        // due, 12,240 in all; the tests below rely on these three rows.
        applyLoanPlan(LoanPlan::EqualPrincipal, record.header.terms(), record.schedule);
        // Each repaid line gets its full due amount, principal and interest in the repaid fields.
        for (int i = 0; i < repaid; ++i) {
            AgreementLine &line = record.schedule.at(i);
            line.state = RepaymentState::Repaid;
            line.amountRepaid = line.amountDue;
            line.principalRepaid = line.principalDue;
            line.interestRepaid = line.interestDue;
        }
        // The loan is marked finished only when every line is repaid; saveLoan(3) is the
        // "finished" row of the state test.
        if (repaid == record.schedule.count())
            record.header.finishState = FinishState::Finished;
        store.save(record);
        return record.header.id;
    }

    // Reads through a fresh LoanStore, so the check sees what reached the database rather than the
    // window's copy. A missing id aborts the whole run.
    LoanRecord load(qint64 id)
    {
        std::optional<LoanRecord> record = LoanStore(t.db(), clock).load(id);
        if (!record)
            qFatal("no loan %lld", id);
        return *record;
    }

    // Lists only files, sorted by name, so two listings compare equal whenever the same files are
    // present.
    QStringList dbFiles() const
    {
        return QDir(t.folder().dbFolder()).entryList(QDir::Files, QDir::Name);
    }
};

// Aborts with the control's name when nothing has that object name, so a renamed control fails
// with a clear message instead of a null pointer.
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

// Focus, select-all and Delete clear the old text with real key events, and the new text is typed
// key by key as a user would type it.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Types a value and presses Enter, which moves on to the next field as Tab would.
void enterValue(QLineEdit *edit, const QString &text)
{
    typeInto(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Only visible columns are taken, so the list matches what the grid shows.
QStringList rowTexts(const GridModel &model, int row)
{
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        if (model.columns()[column].visible)
            cells << model.cellText(row, column);
    return cells;
}

// The column is looked up by its database field name, so the check does not depend on column
// order.
QString footer(const DataGrid &grid, const char *field)
{
    return grid.model().footerText(grid.findColumnByField(QLatin1String(field)));
}

// Keyboard steps such as Enter moving focus and Escape closing need an active window; returns
// false if it never becomes active.
bool showAndActivate(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// Parts of Qt's composite controls belong to the control around them.
bool isInnerPart(const QWidget *widget)
{
    // Qt gives its own internal children names that start with "qt_".
    if (widget->objectName().startsWith(QLatin1String("qt_")))
        return true;
    // Anything inside a combo box, spin box or item view is treated as part of that control, for
    // example a combo's line edit or a view's scroll bars.
    for (const QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        if (qobject_cast<const QComboBox *>(outer) ||
            qobject_cast<const QAbstractSpinBox *>(outer) ||
            qobject_cast<const QAbstractItemView *>(outer))
            return true;
    }
    return false;
}

// A label with text whose buddy is the widget gives the widget a name a screen reader can read.
bool hasLabelBuddy(const QWidget &window, const QWidget *widget)
{
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->buddy() == widget && !label->text().isEmpty())
            return true;
    return false;
}

} // namespace

class TestLoanEditorWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A new loan: the customer from the picker, the figures typed with Enter moving on, a plan
    // through its dialog, then the save writes the loan with its lines and closes the window.
    void newLoanWithCustomerPlanAndSave()
    {
        Book b;
        // The picker's answer is queued first. Clicking the pick button then records one
        // CustomerPickerForLoan call and fills the contact fields from the chosen customer.
        b.windows.answerPick(ChosenParty{b.customer, QStringLiteral("张三")});
        LoanEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(WindowOpener::kNewRecord, EditorMode::Edit));
        QVERIFY(showAndActivate(w));
        QCOMPARE(w.windowTitle(), QStringLiteral("新增贷款信息"));
        // The new bill number carries the fixed clock's date with serial 0001; the end date starts
        // at 2011-02-14.
        QCOMPARE(child<QLineEdit>(w, "loanBillIdEdit")->text(), QStringLiteral("D201101150001"));
        QCOMPARE(child<QDateEdit>(w, "loanEndDateEdit")->date(), QDate(2011, 2, 14));
        QVERIFY(!button(w, "loanEarlyRepaymentButton")->isVisible());
        QCOMPARE(button(w, "loanSaveButton")->text(), QStringLiteral("保存(&S)"));

        child<QToolButton>(w, "loanPickCustomerButton")->click();
        QCOMPARE(b.windows.calls(), QList<Call>{Call{WindowKind::CustomerPickerForLoan}});
        const QList<std::pair<const char *, QString>> contact{
            {"loanCustomerEdit", "张三"}, {"loanMobileEdit", "13800138000"},
            {"loanTelEdit", "0571-1"},    {"loanAddressEdit", "Hangzhou"},
            {"loanIdNumberEdit", "3301"},
        };
        for (const auto &[name, text] : contact)
            QCOMPARE(child<QLineEdit>(w, name)->text(), text);

        auto *amount = child<QLineEdit>(w, "loanAmountEdit");
        enterValue(amount, QStringLiteral("12000"));
        // Enter reformats the amount to two decimals and moves focus away; the rate below gets
        // five decimals.
        QCOMPARE(amount->text(), QStringLiteral("12000.00"));
        QVERIFY(!amount->hasFocus()); // Enter moved on
        child<QComboBox>(w, "loanRateTypeBox")->setCurrentIndex(rateTypeCode(RateType::Month));
        enterValue(child<QLineEdit>(w, "loanRateEdit"), QStringLiteral("1"));
        QCOMPARE(child<QLineEdit>(w, "loanRateEdit")->text(), QStringLiteral("1.00000"));
        child<QDateEdit>(w, "loanEndDateEdit")->setDate(QDate(2011, 4, 15));
        child<QComboBox>(w, "loanPurposeBox")->setCurrentText(QStringLiteral("经营周转"));

        // The parameters dialog runs modally inside the click, so its callback is queued before
        // it. Its defaults follow the form: a monthly period for the monthly rate, and three lines
        // from 2011-02-14 up to the 2011-04-15 end.
        ModalScript script;
        script.then<ScheduleParamsDialog>([](ScheduleParamsDialog &plan) {
            QCOMPARE(plan.windowTitle(), QStringLiteral("贷款约定生成参数设置"));
            QCOMPARE(child<QComboBox>(plan, "planPeriodBox")->currentText(), QStringLiteral("月"));
            QCOMPARE(child<QLineEdit>(plan, "planCountEdit")->text(), QStringLiteral("3"));
            QCOMPARE(child<QDateEdit>(plan, "planFirstDateEdit")->date(), QDate(2011, 2, 14));
            button(plan, "planConfirmButton")->click();
        });
        button(w, "loanEqualPrincipalButton")->click();
        QCOMPARE(script.met(), QStringList{"lend::ScheduleParamsDialog"});

        const DataGrid *grid = child<DataGrid>(w, "loanScheduleGrid");
        QCOMPARE(grid->model().rowCount(), 3);
        // The first line is 4,000 of principal plus 1 % of 12,000, giving 4,120 due. The interest
        // of all three lines, 120 + 80 + 40, is the 240 in the footer.
        QCOMPARE(rowTexts(grid->model(), 0),
                 QStringList({"第1期", "11-02-14", "12000.00", "4000.00", "120.00", "4120.00",
                              "0.00", "未还", "0.00"}));
        QCOMPARE(footer(*grid, "SortIdx"), QStringLiteral("共3期"));
        QCOMPARE(footer(*grid, "PayLX"), QStringLiteral("240.00"));
        // Nothing is repaid yet, so the amount waiting equals the 12,240 due.
        QCOMPARE(child<QLineEdit>(w, "loanTotalDueEdit")->text(), QStringLiteral("12240.00"));
        QCOMPARE(child<QLineEdit>(w, "loanWaitingEdit")->text(), QStringLiteral("12240.00"));

        // Save closes the window without a question; the record then holds the id the store gave
        // it.
        button(w, "loanSaveButton")->click();
        QVERIFY(!w.isVisible());
        QVERIFY(w.editor().saved());
        QVERIFY(b.prompter.texts().isEmpty());
        const LoanRecord saved = b.load(w.editor().record().header.id);
        QCOMPARE(saved.header.billId, QStringLiteral("D201101150001"));
        QCOMPARE(saved.header.clientId, b.customer);
        QCOMPARE(saved.header.amount, 12000.0);
        QCOMPARE(saved.header.rateType, RateType::Month);
        QCOMPARE(saved.header.purpose, QStringLiteral("经营周转"));
        QCOMPARE(saved.header.totalDue, 12240.0);
        QCOMPARE(saved.schedule.count(), 3);
        // The last line falls on 2011-04-14, not on the 2011-04-15 end date typed in.
        QCOMPARE(saved.schedule.last().dueDate.date(), d("2011-04-14"));
    }

    // "增加" through the line dialog; "修改" and "删除" refuse on a repaid row.
    void lineButtonsUseTheLineDialog()
    {
        Book b;
        const qint64 id = b.saveLoan(1);
        LoanEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(id, EditorMode::Edit));
        QVERIFY(showAndActivate(w));
        DataGrid *grid = child<DataGrid>(w, "loanScheduleGrid");
        // Row 0 is repaid, so its edit and delete buttons are disabled; row 2 is still open and
        // can be edited.
        grid->setCurrentRow(0);
        QVERIFY(!button(w, "loanEditLineButton")->isEnabled());
        QVERIFY(!button(w, "loanDeleteLineButton")->isEnabled());
        grid->setCurrentRow(2);
        QVERIFY(button(w, "loanEditLineButton")->isEnabled());

        ModalScript script;
        script.then<AgreementLineDialog>([](AgreementLineDialog &line) {
            // one month after the last line, on the 4,000 it leaves... nothing: it leaves 0
            QCOMPARE(child<QLineEdit>(line, "linePrincipalEdit")->text(), QStringLiteral("0.00"));
            child<QDateEdit>(line, "lineDateEdit")->setDate(QDate(2011, 5, 14));
            button(line, "lineInterestOnlyButton")->click();
            button(line, "lineConfirmButton")->click();
        });
        button(w, "loanAddLineButton")->click();
        // pending() of 0 means the queued callback ran.
        QCOMPARE(script.pending(), 0);
        QCOMPARE(grid->model().rowCount(), 4);
        QCOMPARE(grid->model().cellText(3, 0), QStringLiteral("第4期"));
        // The new fourth line's date becomes the loan's end date.
        QCOMPARE(child<QDateEdit>(w, "loanEndDateEdit")->date(), QDate(2011, 5, 14));

        // One yes is queued; the delete then removes the last line, taking the grid back to three
        // rows after exactly one question.
        b.prompter.answerQuestion(true);
        button(w, "loanDeleteLineButton")->click();
        QCOMPARE(grid->model().rowCount(), 3);
        QCOMPARE(b.prompter.texts(), QStringList{deleteLastLineQuestion(LedgerKind::Loan)});
    }

    // The repayment from the loan list: the editor in confirmation mode, its repayment dialog,
    // the question, the save; then the list alone runs again with the same loan selected.
    void repaymentFromTheMainWindow_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("received");
        QTest::addColumn<double>("listRepaid"); // 已还金额: a part payment is not "repaid" yet
        QTest::addColumn<double>("listDue");    // 最近应还|应归还
        // In full: the first line's 4,120 is repaid, so the list shows 4,120 repaid and the next
        // line's 4,080 as due. In part: 1,000 of 4,120 leaves the line in state 2 with 3,120 due,
        // and the list's repaid figure stays 0.
        QTest::newRow("in full") << "4120.00"
                                 << "您确认选定还贷记录已经归还吗？" << 1 << 4120.0 << 4120.0
                                 << 4080.0;
        QTest::newRow("in part") << "1000"
                                 << "你确认部分归还选定约定吗？" << 2 << 1000.0 << 0.0 << 3120.0;
    }
    void repaymentFromTheMainWindow()
    {
        QFETCH(QString, amount);
        QFETCH(QString, question);
        QFETCH(int, state);
        QFETCH(double, received);
        QFETCH(double, listRepaid);
        QFETCH(double, listDue);
        Book b;
        const qint64 other = b.saveLoan();
        const qint64 id = b.saveLoan();
        // The main window as the program builds it, with the program's own window opener; it
        // is not shown, so its first activation (guide, reminder, overdue timer) stays out.
        ProgramWindowOpener opener(b.services);
        MainWindow main(b.services, opener);
        opener.setParentWindow(&main);
        LoanListPage *page = main.loanPage();
        page->runQuery();
        DataGrid *list = page->grid();
        // Two loans are listed, so the selection can stay on one that is not the default.
        QCOMPARE(list->model().rowCount(), 2);
        // the older loan, listed last, so keeping it selected is not the list's default
        list->setCurrentRow(list->model().sourceRow(1));
        QCOMPARE(list->currentValue(QStringLiteral("ID")).toLongLong(), other);
        Q_UNUSED(id);

        ModalScript script;
        // In confirmation mode the save button reads "回款确认", early repayment is shown, the
        // customer picker is disabled, the plan panel is hidden and row 0 is current. Its save
        // button opens the repayment dialog, queued next.
        script.then<LoanEditorWindow>([](LoanEditorWindow &editor) {
            QCOMPARE(button(editor, "loanSaveButton")->text(), QStringLiteral("回款确认(&E)"));
            QVERIFY(button(editor, "loanEarlyRepaymentButton")->isVisible());
            QVERIFY(!child<QWidget>(editor, "loanPickCustomerButton")->isEnabled());
            QVERIFY(!editor.form().planPanel->isVisible());
            QCOMPARE(child<DataGrid>(editor, "loanScheduleGrid")->currentRow(), 0);
            button(editor, "loanSaveButton")->click();
        });
        script.then<RepaymentDialog>([amount](RepaymentDialog &dialog) {
            typeInto(child<QLineEdit>(dialog, "repayAmountEdit"), amount);
            button(dialog, "repayConfirmButton")->click();
        });
        // One yes answers the single confirmation question; its wording differs between full and
        // part payment.
        b.prompter.answerQuestion(true);
        button(main, "loanRepaymentButton")->click();
        QCOMPARE(script.met(), QStringList({"lend::LoanEditorWindow", "lend::RepaymentDialog"}));
        QCOMPARE(b.prompter.texts().size(), 1);
        QVERIFY2(b.prompter.texts().first().startsWith(question),
                 qPrintable(b.prompter.texts().first()));

        // The repayment landed on line one of the selected older loan, and after the save the list
        // still has that loan current, with its figures refreshed.
        const AgreementLine &line = b.load(other).schedule.at(0);
        QCOMPARE(int(line.state), state);
        QCOMPARE(line.amountRepaid, received);
        QCOMPARE(list->currentValue(QStringLiteral("ID")).toLongLong(), other);
        QCOMPARE(list->currentValue(QStringLiteral("YiHTotal")).toDouble(), listRepaid);
        QCOMPARE(list->currentValue(QStringLiteral("PayTotal")).toDouble(), listDue);
    }

    // "提前还贷" a month after the start: 120 of interest is due on the 12,000. Paying it all
    // finishes the loan; paying less leaves the rest to be scheduled with the plan buttons.
    void earlyRepayment_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("paidOff");
        QTest::newRow("pays off") << "12120" << true;
        QTest::newRow("leaves principal") << "6120" << false;
    }
    void earlyRepayment()
    {
        QFETCH(QString, amount);
        QFETCH(bool, paidOff);
        Book b;
        const qint64 id = b.saveLoan();
        // Moving the clock to 2011-02-14 makes a month of interest due, 120. The dialog offers
        // from 120, the interest alone, up to 12,120, everything.
        b.clock.set(DateTime(d("2011-02-14"), 10 * 3600));
        LoanEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(id, EditorMode::Confirm));
        QVERIFY(showAndActivate(w));

        ModalScript script;
        script.then<DecimalDialog>([amount](DecimalDialog &dialog) {
            const QString prompt = child<QLabel>(dialog, "decimalPromptLabel")->text();
            QVERIFY2(prompt.contains(QStringLiteral("可提前还贷金额为：120.00 元 至 12120.00 元")),
                     qPrintable(prompt));
            typeInto(child<QLineEdit>(dialog, "decimalEdit"), amount);
            button(dialog, "decimalConfirmButton")->click();
        });
        // Two questions are answered yes. The second repeats the first and adds the amount with
        // two decimals.
        b.prompter.answerQuestion(true);
        b.prompter.answerQuestion(true);
        button(w, "loanEarlyRepaymentButton")->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(b.prompter.texts().size(), 2);
        QVERIFY(b.prompter.texts().at(0).startsWith(QStringLiteral("你确认要提前还贷吗？")));
        QCOMPARE(b.prompter.texts().at(1), QStringLiteral("你确认要提前还贷吗？\r归还金额为：") +
                                               QString::number(amount.toDouble(), 'f', 2));

        // Saved; the window stays open in edit mode.
        QVERIFY(w.isVisible());
        QVERIFY(w.editor().saved());
        QVERIFY(!button(w, "loanEarlyRepaymentButton")->isVisible());
        QCOMPARE(button(w, "loanSaveButton")->text(), QStringLiteral("保存(&S)"));
        QCOMPARE(w.form().planPanel->isVisible(), !paidOff);
        const LoanRecord saved = b.load(id);
        QCOMPARE(saved.header.finishState, paidOff ? FinishState::Finished : FinishState::Open);
        // One repaid line is kept, its principal being the amount less the 120 of interest. 12,120
        // pays all 12,000 and finishes the loan; 6,120 pays 6,000 and leaves 6,000 on no line, so
        // the plan panel stays visible.
        QCOMPARE(saved.schedule.count(), 1);
        QCOMPARE(saved.schedule.last().state, RepaymentState::Repaid);
        QCOMPARE(saved.schedule.last().principalDue, amount.toDouble() - 120);
        QCOMPARE(child<QComboBox>(w, "loanFinishStateBox")->currentText(),
                 paidOff ? QStringLiteral("已还") : QStringLiteral("待还"));

        // Principal left to no line: closing asks whether to leave it so.
        const qsizetype asked = b.prompter.texts().size();
        // With 6,000 unscheduled, Escape asks first and No keeps the window open; a yes is then
        // queued for the cancel below. The paid-off case closes without any question.
        if (!paidOff) {
            b.prompter.answerQuestion(false);
            QTest::keyClick(&w, Qt::Key_Escape);
            QVERIFY(w.isVisible());
            QCOMPARE(b.prompter.texts().mid(asked), QStringList{unscheduledCloseQuestion(6000)});
            b.prompter.answerQuestion(true);
        }
        button(w, "loanCancelButton")->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(b.prompter.texts().size(), asked + (paidOff ? 0 : 2));
    }

    // Beside the rate: the rate a year, the effective rate of the schedule and the cap of the
    // contract day (24 % before 2020-08-20), with a warning only above the cap.
    void rateFiguresAndTheCapWarning_data()
    {
        QTest::addColumn<QString>("monthlyRate");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<bool>("warned");
        // 1 % a month is 12 % a year, under the 24 % cap, so there is no warning. 2.5 % is 30 %,
        // above the cap, so it is warned. The effective rate equals the nominal one in both rows.
        QTest::newRow("1 % a month")
            << "1"
            << "名义年利率：12.00%　　实际年化利率：12.00%　　法定上限：24.00%" << false;
        QTest::newRow("2.5 % a month")
            << "2.5"
            << "名义年利率：30.00%　　实际年化利率：30.00%　　法定上限：24.00%" << true;
    }
    void rateFiguresAndTheCapWarning()
    {
        QFETCH(QString, monthlyRate);
        QFETCH(QString, figures);
        QFETCH(bool, warned);
        Book b;
        LoanEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(WindowOpener::kNewRecord, EditorMode::Edit));
        QVERIFY(showAndActivate(w));
        enterValue(child<QLineEdit>(w, "loanAmountEdit"), QStringLiteral("12000"));
        child<QComboBox>(w, "loanRateTypeBox")->setCurrentIndex(rateTypeCode(RateType::Month));
        enterValue(child<QLineEdit>(w, "loanRateEdit"), monthlyRate);
        child<QDateEdit>(w, "loanEndDateEdit")->setDate(QDate(2012, 1, 15));
        button(w, "loanLumpSumButton")->click(); // a year's interest with the principal
        QCOMPARE(child<DataGrid>(w, "loanScheduleGrid")->model().rowCount(), 1);
        QCOMPARE(child<QLabel>(w, "loanRateCheckLabel")->text(), figures);
        auto *warning = child<QLabel>(w, "loanRateWarningLabel");
        QCOMPARE(warning->isVisible(), warned);
        // The shown warning must be exactly what rateCapWarning gives for the editor's rate check,
        // and empty when that gives nothing.
        QCOMPARE(warning->text(), rateCapWarning(w.editor().rateCheck()).value_or(QString()));
        QCOMPARE(warning->text().isEmpty(), !warned);
    }

    // The four entries of "其他功能" on a loan whose second line carries late interest.
    void otherFunctions()
    {
        Book b;
        const qint64 id = b.saveLoan();
        b.t.db().execScript(QStringLiteral("UPDATE TDKYDDetail SET YCGHLX = 10 WHERE SortIdx = 2"));
        LoanEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(id, EditorMode::Edit));
        QVERIFY(showAndActivate(w));
        DataGrid *grid = child<DataGrid>(w, "loanScheduleGrid");
        QCOMPARE(grid->model().rowCount(), 3);

        // "调整应还利息" on the selected line: the amount box starts at its interest.
        grid->setCurrentRow(0);
        ModalScript script;
        script.then<DecimalDialog>([](DecimalDialog &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("请输入新的利息金额"));
            QCOMPARE(child<QLineEdit>(dialog, "decimalEdit")->text(), QStringLiteral("120.00"));
            typeInto(child<QLineEdit>(dialog, "decimalEdit"), QStringLiteral("150"));
            button(dialog, "decimalConfirmButton")->click();
        });
        child<QAction>(w, "loanAdjustInterestAction")->trigger();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(grid->model().cellText(0, grid->findColumnByField(QStringLiteral("PayTotal"))),
                 QStringLiteral("4150.00"));
        QCOMPARE(child<QLineEdit>(w, "loanTotalDueEdit")->text(), QStringLiteral("12280.00"));

        // "输出还贷约定到Excel": a workbook opened with the desktop's program.
        child<QAction>(w, "loanExportScheduleAction")->trigger();
        // The export writes an .xlsx file and hands it to the desktop opener, and the file must
        // exist on disk.
        QCOMPARE(b.desktop.opened().size(), 1);
        QVERIFY(b.desktop.opened().first().endsWith(QStringLiteral(".xlsx")));
        QVERIFY(QFile::exists(b.desktop.opened().first()));

        // Clearing without the lines that carry late interest stops at the second line.
        b.prompter.answerQuestion(true);
        // All three lines are open. Clearing while keeping late interest removes the third line
        // and stops at the second, which carries the late interest.
        child<QAction>(w, "loanClearKeepingLateAction")->trigger();
        QCOMPARE(grid->model().rowCount(), 2);
        // Clearing everything open takes it too.
        b.prompter.answerQuestion(true);
        child<QAction>(w, "loanClearOpenLinesAction")->trigger();
        QCOMPARE(grid->model().rowCount(), 0);
        // Each clear asked its own question, and each was answered yes in turn.
        QCOMPARE(b.prompter.texts(), QStringList({clearOpenLinesKeepingLateInterestQuestion(),
                                                  clearOpenLinesQuestion(LedgerKind::Loan)}));
        QCOMPARE(child<QLineEdit>(w, "loanTotalDueEdit")->text(), QStringLiteral("0.00"));
    }

    // Attachments are copied into DB/ at once, opened with the desktop's program, removed from
    // the list on request, and every copy no saved row refers to goes when the window closes.
    void attachmentsAddedOpenedRemovedAndCleanedUp()
    {
        Book b;
        const qint64 id = b.saveLoan();
        // The DB folder listing is taken first, so the end of the test can check that every copied
        // file is gone.
        const QStringList filesBefore = b.dbFiles();
        QTemporaryDir source;
        const QString contract = source.filePath(QStringLiteral("借款合同.pdf"));
        // One file is used for the single add and two sit in a subfolder for the folder import;
        // each holds one byte.
        for (const QString &path : {contract, source.filePath(QStringLiteral("folder/a.jpg")),
                                    source.filePath(QStringLiteral("folder/b.txt"))}) {
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        {
            LoanEditorWindow w(b.services, b.windows);
            QVERIFY(w.open(id, EditorMode::Edit));
            QVERIFY(showAndActivate(w));
            auto *list = child<QTableWidget>(w, "loanAttachmentList");

            // The file choice is answered through the prompter's text answer. The file is copied
            // into the DB folder at once, one file more there.
            b.prompter.answerText(contract);
            button(w, "loanAddFileButton")->click();
            QCOMPARE(list->rowCount(), 1);
            QCOMPARE(list->item(0, 0)->text(), QStringLiteral("借款合同.pdf"));
            QCOMPARE(b.dbFiles().size(), filesBefore.size() + 1);

            // Opening hands the copy inside the DB folder to the desktop, not the source file.
            button(w, "loanOpenFileButton")->click();
            QCOMPARE(b.desktop.opened().size(), 1);
            QVERIFY(QFile::exists(b.desktop.opened().first()));
            QVERIFY(b.desktop.opened().first().startsWith(b.t.folder().dbFolder()));

            b.prompter.answerText(source.filePath(QStringLiteral("folder")));
            button(w, "loanImportFolderButton")->click();
            QCOMPARE(list->rowCount(), 3);
            QCOMPARE(b.dbFiles().size(), filesBefore.size() + 3);

            list->selectRow(0);
            b.prompter.answerQuestion(true);
            button(w, "loanRemoveFileButton")->click();
            QCOMPARE(list->rowCount(), 2);

            b.prompter.answerQuestion(true); // give up the unsaved changes
            button(w, "loanCancelButton")->click();
            QVERIFY(!w.isVisible());
            // The last question shown is the one about discarding changes.
            QCOMPARE(b.prompter.shown().last().text, discardChangesQuestion(LedgerKind::Loan));
        }
        // After the block, the DB folder holds the same files as before and the saved loan has no
        // attachment rows, since the changes were given up.
        QCOMPARE(b.dbFiles(), filesBefore);
        QVERIFY(b.load(id).attachments.rows().empty());
    }

    // What can be changed in each opening of a loan.
    void controlsFollowTheLoansState_data()
    {
        QTest::addColumn<int>("repaid"); // -1: a new loan
        QTest::addColumn<EditorMode>("mode");
        QTest::addColumn<bool>("saveShown");
        QTest::addColumn<bool>("headerEditable");
        QTest::addColumn<bool>("startAndAmount");
        QTest::addColumn<bool>("customer");
        QTest::addColumn<bool>("planPanelShown");
        // New and saved loans allow every change. Once money came in, amount, start date and
        // customer are locked. Confirming locks the customer and hides the plan panel. A finished
        // loan hides save and locks the header, plan panel and file adding.
        QTest::newRow("new") << -1 << EditorMode::Edit << true << true << true << true << true;
        QTest::newRow("saved") << 0 << EditorMode::Edit << true << true << true << true << true;
        QTest::newRow("money came in")
            << 1 << EditorMode::Edit << true << true << false << false << true;
        QTest::newRow("confirming")
            << 0 << EditorMode::Confirm << true << true << true << false << false;
        QTest::newRow("finished") << 3 << EditorMode::Edit << false << false << false << false
                                  << true;
    }
    void controlsFollowTheLoansState()
    {
        QFETCH(int, repaid);
        QFETCH(EditorMode, mode);
        QFETCH(bool, saveShown);
        QFETCH(bool, headerEditable);
        QFETCH(bool, startAndAmount);
        QFETCH(bool, customer);
        QFETCH(bool, planPanelShown);
        Book b;
        const qint64 id = repaid < 0 ? WindowOpener::kNewRecord : b.saveLoan(repaid);
        LoanEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(id, mode));
        QVERIFY(showAndActivate(w));
        // Each control is checked against the flag of this row, and the loop names the control
        // that fails.
        QCOMPARE(button(w, "loanSaveButton")->isVisible(), saveShown);
        for (const char *name : {"loanBillIdEdit", "loanRateEdit", "loanCollateralEdit"})
            QVERIFY2(child<QWidget>(w, name)->isEnabled() == headerEditable, name);
        QCOMPARE(child<QWidget>(w, "loanRemarkEdit")->isEnabled(), headerEditable);
        QCOMPARE(child<QWidget>(w, "loanAmountEdit")->isEnabled(), startAndAmount);
        QCOMPARE(child<QWidget>(w, "loanStartDateEdit")->isEnabled(), startAndAmount);
        QCOMPARE(child<QWidget>(w, "loanPickCustomerButton")->isEnabled(), customer);
        QCOMPARE(w.form().planPanel->isVisible(), planPanelShown);
        QCOMPARE(w.form().planPanel->isEnabled(), headerEditable);
        QCOMPARE(button(w, "loanAddFileButton")->isEnabled(), headerEditable);
        // Printing is enabled in every state.
        QVERIFY(button(w, "loanPrintBillButton")->isEnabled());
        QCOMPARE(w.windowTitle(),
                 repaid < 0 ? QStringLiteral("新增贷款信息") : QStringLiteral("查看/修改贷款信息"));
        // nothing changed, so closing asks nothing
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(b.prompter.texts().isEmpty());
    }

    // A change not saved is given up only when the user agrees; No keeps the window open.
    void closingWithUnsavedChangesAsks()
    {
        Book b;
        const qint64 id = b.saveLoan();
        LoanEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(id, EditorMode::Edit));
        QVERIFY(showAndActivate(w));
        // Changing the clerk leaves the loan with unsaved changes.
        child<QComboBox>(w, "loanClerkBox")->setCurrentText(QStringLiteral("王五"));
        // Three closes follow: Escape answered No, the window's own close answered No, then Cancel
        // answered Yes. Only the last one closes, and the database keeps the old clerk.
        b.prompter.answerQuestion(false);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QCOMPARE(b.prompter.texts(), QStringList{discardChangesQuestion(LedgerKind::Loan)});
        b.prompter.answerQuestion(false);
        w.close(); // the window's close button
        QVERIFY(w.isVisible());
        b.prompter.answerQuestion(true);
        button(w, "loanCancelButton")->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(b.prompter.texts().size(), 3);
        QCOMPARE(b.load(id).header.clerk, QStringLiteral("李经办"));
        QVERIFY(!w.editor().saved());
    }

    void printingNeedsASavedLoan()
    {
        Book b;
        LoanEditorWindow fresh(b.services, b.windows);
        QVERIFY(fresh.open(WindowOpener::kNewRecord, EditorMode::Edit));
        // A new loan has no saved record, so printing only shows a message asking to save first.
        button(fresh, "loanPrintBillButton")->click();
        QCOMPARE(b.prompter.texts(), QStringList{QStringLiteral("打印之前，请首先保存当前单据！")});

        const qint64 id = b.saveLoan();
        LoanEditorWindow saved(b.services, b.windows);
        QVERIFY(saved.open(id, EditorMode::Edit));
        QVERIFY(showAndActivate(saved));
        ModalScript script;
        script.then<BillPreviewDialog>([](BillPreviewDialog &preview) {
            QCOMPARE(preview.windowTitle(), QStringLiteral("打印预览窗口"));
            preview.reject();
        });
        button(saved, "loanPrintBillButton")->click();
        QCOMPARE(script.met(), QStringList{"lend::BillPreviewDialog"});
        // Only the earlier message is there; printing a saved loan opens the preview without
        // asking anything.
        QCOMPARE(b.prompter.texts().size(), 1);
    }

    void aLoanThatNoLongerExistsIsNotShown()
    {
        Book b;
        LoanEditorWindow w(b.services, b.windows);
        // The database has no loan with this id, so open fails after one error message.
        QVERIFY(!w.open(4711, EditorMode::Edit));
        QCOMPARE(b.prompter.texts(), QStringList{QStringLiteral("读取数据发生错误！")});
    }

    void everyControlHasANameAndIsReadAloud()
    {
        Book b;
        LoanEditorWindow w(b.services, b.windows);
        QVERIFY(w.open(b.saveLoan(), EditorMode::Confirm));
        int checked = 0;
        // The window is never shown, and findChildren finds hidden controls as well, so every
        // control is checked.
        for (QWidget *widget : w.findChildren<QWidget *>()) {
            const bool operated =
                qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget) ||
                qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget) ||
                qobject_cast<QAbstractItemView *>(widget) || qobject_cast<QPlainTextEdit *>(widget);
            // Qt's inner parts are skipped, because the control around them carries the name.
            if (!operated || isInnerPart(widget))
                continue;
            ++checked;
            const QString what =
                QStringLiteral("%1 \"%2\"")
                    .arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
            QVERIFY2(!widget->objectName().isEmpty(), qPrintable(what));
            // A control passes with an accessible name of its own or with a labelled buddy.
            QVERIFY2(!widget->accessibleName().isEmpty() || hasLabelBuddy(w, widget),
                     qPrintable(what));
        }
        // 24 header fields and the pick button; grid, 7 plans, "其他功能", 3 line buttons;
        // the attachment list and its 4 buttons; 4 buttons at the bottom.
        QCOMPARE(checked, 25 + 12 + 5 + 4);
    }
};

QTEST_MAIN(TestLoanEditorWindow)
#include "tst_loaneditorwindow.moc"
