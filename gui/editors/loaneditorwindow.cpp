/*
 * Hosts one loan's LoanEditor in a modal dialog and keeps the form's controls and the editor's
 * record in step. The constructor builds the store, the attachment files and the editor only when
 * a database exists, then wires the header controls to editor setters and the buttons and actions
 * to editor commands. open installs the editor's changed handler, which calls refresh; refresh
 * copies the record back into the controls with m_refreshing set, so the signals those writes emit
 * are ignored by the handlers. A value the editor refuses is undone by keep, which refreshes.
 * editLoan and confirmLoanRepayment open, run the dialog and report whether the editor saved.
 */
#include "gui/editors/loaneditorwindow.h"

#include "core/common/money.h"
#include "core/store/datafolder.h"
#include "core/store/ledgerstore.h"
#include "core/store/runtimevalues.h"
#include "core/store/schedulecolumns.h"
#include "core/store/storeerror.h"
#include "gui/editors/agreementlinedialog.h"
#include "gui/editors/decimaldialog.h"
#include "gui/editors/editorcontrols.h"
#include "gui/editors/loanbill.h"
#include "gui/editors/repaymentdialog.h"
#include "gui/editors/scheduleparamsdialog.h"
#include "gui/printing/billprinting.h"
#include "gui/services/desktopopener.h"
#include "gui/services/prompter.h"
#include "gui/services/windowopener.h"
#include "gui/services/windowservices.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/enterkeys.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/listgrid.h"
#include "gui/widgets/numberedit.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

namespace lend {

namespace {

// Upper bound on the remark's characters; the remark handler cuts longer text to this size.
constexpr int kRemarkLength = 250;

// Adds the store's suggestions for one column to a combo box; on a StoreError the box keeps
// whatever items it already had.
void fillSuggestions(QComboBox *box, LoanStore &store, const QString &column)
{
    try {
        box->addItems(store.suggestions(column));
    } catch (const StoreError &) {
        // Without the suggestions the user types the value; nothing else depends on them.
    }
}

} // namespace

LoanEditorWindow::LoanEditorWindow(const WindowServices &services, WindowOpener &windows,
                                   QWidget *parent)
    : QDialog(parent), m_services(services), m_windows(windows), m_form(buildLoanEditorForm(this))
{
    setWindowTitle(QStringLiteral("新增/修改贷款业务"));
    resize(1120, 780);
    // Without a database no store, files or editor are made; open then warns and returns false, so
    // runLoanEditor never shows the window.
    if (services.database) {
        m_store = std::make_unique<LoanStore>(*services.database, services.clock);
        m_files = std::make_unique<AttachmentFiles>(
            DataFolder(services.values.programPath).dbFolder(), services.clock);
        // Built last because it takes the store and files made just above; m_editor is declared
        // after them, so it is also destroyed before them.
        m_editor =
            std::make_unique<LoanEditor>(*m_store, *m_files, services.clock, services.prompter);
        // Each call fills one combo with the store's values for the named column.
        fillSuggestions(m_form.purpose, *m_store, QStringLiteral("UseFor"));
        fillSuggestions(m_form.industry, *m_store, QStringLiteral("Industry"));
        fillSuggestions(m_form.clientType, *m_store, QStringLiteral("ClientType"));
        fillSuggestions(m_form.creditForm, *m_store, QStringLiteral("XYXT"));
        fillSuggestions(m_form.clerk, *m_store, QStringLiteral("YWJB"));
    }
    connectHeader();
    connectCommands();
    installEnterAsTab(this);
}

LoanEditorWindow::~LoanEditorWindow()
{
    // Lets the editor close before m_editor, m_files and m_store are destroyed.
    if (m_editor)
        m_editor->close();
}

bool LoanEditorWindow::open(qint64 id, EditorMode mode)
{
    if (!m_editor) {
        m_services.prompter.warning(readFailedMessage());
        return false;
    }
    // Installed before the load is attempted, so the window follows every change the editor
    // reports from then on.
    m_editor->setChangedHandler([this] { refresh(); });
    if (!m_editor->open(id, mode))
        return false;
    refresh();
    // A negative initial row leaves the grid's selection as refresh left it; edit and delete are
    // then recomputed for the row now selected.
    if (const int row = m_editor->initialRow(); row >= 0)
        m_form.schedule->setCurrentRow(row);
    refreshLineButtons();
    if (mode == EditorMode::Confirm)
        m_form.schedule->view()->setFocus();
    else
        m_form.billId->setFocus();
    return true;
}

void LoanEditorWindow::connectHeader()
{
    LoanEditorForm &f = m_form;
    // Each control hands its value to the editor; a value refused is taken back.
    const auto bind = [this](auto *control, auto signal, auto set) {
        connect(control, signal, this, [this, set](const auto &...value) {
            if (!m_refreshing && m_editor)
                keep(set(*m_editor, value...));
        });
    };
    // textEdited fires only for the user's typing, not for the text refresh writes.
    bind(f.billId, &QLineEdit::textEdited,
         [](LoanEditor &e, const QString &text) { return e.setBillId(text); });
    bind(f.enteredAt, &QDateTimeEdit::dateTimeChanged, [](LoanEditor &e, const QDateTime &at) {
        return e.setEnteredAt(DateTime::fromQDateTime(at));
    });
    bind(f.startDate, &QDateEdit::dateChanged, [](LoanEditor &e, const QDate &date) {
        return e.setStartDate(DateTime(Date::fromQDate(date)));
    });
    bind(f.endDate, &QDateEdit::dateChanged, [](LoanEditor &e, const QDate &date) {
        return e.setEndDate(DateTime(Date::fromQDate(date)));
    });
    // Amount and rate are taken when the box is left; the box then shows the value as kept.
    connect(f.amount, &QLineEdit::editingFinished, this, [this] {
        if (m_refreshing || !m_editor)
            return;
        m_editor->setAmount(numberOf(m_form.amount));
        refresh();
    });
    connect(f.rate, &QLineEdit::editingFinished, this, [this] {
        if (m_refreshing || !m_editor)
            return;
        m_editor->setRate(numberOf(m_form.rate));
        refresh();
    });
    // The combo's index is the rate type code; rateTypeFromCode here and rateTypeCode in refresh
    // map between the two.
    bind(f.rateType, &QComboBox::currentIndexChanged,
         [](LoanEditor &e, int index) { return e.setRateType(rateTypeFromCode(index)); });
    // Index 1 means tiered interest; refresh writes 1 or 0 from the header's flag.
    bind(f.tiered, &QComboBox::currentIndexChanged,
         [](LoanEditor &e, int index) { return e.setTieredInterest(index == 1); });
    bind(f.purpose, &QComboBox::currentTextChanged,
         [](LoanEditor &e, const QString &text) { return e.setPurpose(text); });
    bind(f.industry, &QComboBox::currentTextChanged,
         [](LoanEditor &e, const QString &text) { return e.setIndustry(text); });
    bind(f.clientType, &QComboBox::currentTextChanged,
         [](LoanEditor &e, const QString &text) { return e.setClientType(text); });
    bind(f.creditForm, &QComboBox::currentTextChanged,
         [](LoanEditor &e, const QString &text) { return e.setCreditForm(text); });
    bind(f.clerk, &QComboBox::currentTextChanged,
         [](LoanEditor &e, const QString &text) { return e.setClerk(text); });
    bind(f.collateral, &QLineEdit::textEdited,
         [](LoanEditor &e, const QString &text) { return e.setCollateral(text); });
    // The plain text edit has no length limit of its own, so the length is enforced here: pasting
    // 260 characters keeps the first 250. Refresh runs first, with m_refreshing set, so rewriting
    // the box from the record does not re-enter this handler; the cut text then goes to setRemark.
    connect(f.remark, &QPlainTextEdit::textChanged, this, [this] {
        if (m_refreshing || !m_editor)
            return;
        QString text = m_form.remark->toPlainText();
        if (text.size() > kRemarkLength) {
            text.truncate(kRemarkLength);
            refresh();
        }
        keep(m_editor->setRemark(text));
    });
    connect(f.pickCustomer, &QToolButton::clicked, this, [this] { pickCustomer(); });
    // A double click on the customer box is routed through eventFilter to the same picker.
    f.customer->installEventFilter(this);
}

void LoanEditorWindow::connectCommands()
{
    LoanEditorForm &f = m_form;
    // Each plan button runs its own plan; askParams gives the editor a callback that opens the
    // schedule parameters dialog when the editor asks for them.
    for (const auto &[plan, button] : f.plans) {
        connect(button, &QPushButton::clicked, this,
                [this, plan] { m_editor->runPlan(plan, askParams()); });
    }
    // The interest adjustment applies to the grid's current row, with a decimal prompt the editor
    // may open.
    connect(f.adjustInterest, &QAction::triggered, this,
            [this] { m_editor->adjustInterest(m_form.schedule->currentRow(), askDecimalValue()); });
    connect(f.exportSchedule, &QAction::triggered, this, [this] { exportSchedule(); });
    connect(f.clearOpenLines, &QAction::triggered, this, [this] { m_editor->clearOpenLines(); });
    connect(f.clearKeepingLateInterest, &QAction::triggered, this,
            [this] { m_editor->clearOpenLinesKeepingLateInterest(); });
    connect(f.addLine, &QPushButton::clicked, this, [this] { m_editor->addLine(askLine()); });
    // Edit and delete act on the last line of the schedule, not on the selected row.
    connect(f.editLine, &QPushButton::clicked, this, [this] { m_editor->editLastLine(askLine()); });
    connect(f.deleteLine, &QPushButton::clicked, this, [this] { m_editor->deleteLastLine(); });
    connect(f.schedule, &DataGrid::currentRowChanged, this, [this] { refreshLineButtons(); });
    f.schedule->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid's context menu holds only the Excel export; the menu is a local, so exec blocks
    // until it closes and it is destroyed when the lambda returns.
    connect(f.schedule, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu;
        connect(menu.addAction(QStringLiteral("输出Excel")), &QAction::triggered, this,
                [this] { exportSchedule(); });
        menu.exec(m_form.schedule->mapToGlobal(at));
    });

    connect(f.addFile, &QPushButton::clicked, this, [this] {
        const QString path = m_services.prompter.openFile(QStringLiteral("选择附件文件"), QString(),
                                                          QStringLiteral("*.*"));
        // An empty path is taken as no choice and adds nothing; the same holds for an empty folder
        // below.
        if (!path.isEmpty())
            m_editor->addAttachment(path);
    });
    connect(f.importFolder, &QPushButton::clicked, this, [this] {
        const QString folder =
            m_services.prompter.chooseFolder(QStringLiteral("选择要导入的目录："), QString());
        if (!folder.isEmpty())
            m_editor->importAttachments(folder);
    });
    connect(f.openFile, &QPushButton::clicked, this, [this] { openAttachment(); });
    // A double click on any cell opens the selected attachment, as the open button does.
    connect(f.attachments, &QTableWidget::cellDoubleClicked, this, [this] { openAttachment(); });
    connect(f.removeFile, &QPushButton::clicked, this,
            [this] { m_editor->removeAttachment(attachmentRow()); });

    connect(f.print, &QPushButton::clicked, this, [this] { printBill(); });
    connect(f.earlyRepayment, &QPushButton::clicked, this, [this] { repayEarly(); });
    connect(f.save, &QPushButton::clicked, this, [this] { save(); });
    // Cancel goes through reject, so its close questions apply.
    connect(f.cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void LoanEditorWindow::keep(bool taken)
{
    if (!taken)
        refresh();
}

// It returns before setting m_refreshing when there is no editor.
void LoanEditorWindow::refresh()
{
    if (!m_editor)
        return;
    m_refreshing = true;
    LoanEditorForm &f = m_form;
    const LoanHeader &h = m_editor->record().header;
    setWindowTitle(m_editor->caption());
    showText(f.billId, h.billId);
    f.enteredAt->setDateTime(h.enteredAt.toQDateTime());
    showText(f.customer, h.clientName);
    showText(f.tel, h.tel);
    showText(f.mobile, h.mobile);
    showText(f.address, h.address);
    showText(f.idNumber, h.idNumber);
    f.startDate->setDate(h.startDate.date().toQDate());
    f.endDate->setDate(h.endDate.date().toQDate());
    showText(f.amount, formatAmount(h.amount));
    f.rateType->setCurrentIndex(rateTypeCode(h.rateType));
    showText(f.rate, formatFixed(h.rate, 5));
    showText(f.purpose, h.purpose);
    showText(f.industry, h.industry);
    showText(f.clientType, h.clientType);
    showText(f.creditForm, h.creditForm);
    showText(f.collateral, h.collateral);
    showText(f.clerk, h.clerk);
    f.tiered->setCurrentIndex(h.tieredInterest ? 1 : 0);
    const LoanTotals totals = m_editor->totals();
    showText(f.totalDue, formatAmount(totals.due));
    showText(f.totalRepaid, formatAmount(totals.repaid));
    showText(f.waiting, formatAmount(totals.waiting));
    f.finishState->setCurrentIndex(h.finishState == FinishState::Finished ? 1 : 0);
    // Rewritten only when it differs, so text the user is typing, and the cursor in it, are left
    // alone.
    if (f.remark->toPlainText() != h.remark)
        f.remark->setPlainText(h.remark);
    showRateCheck();

    // A finished loan is shown only; once money came in, party, start and amount are fixed;
    // confirmation mode confirms and settles, it does not plan.
    const bool editable = m_editor->canSave();
    const bool confirming = m_editor->mode() == EditorMode::Confirm;
    const bool frozen = m_editor->headerFrozen();
    // These fields follow only whether the record may be saved; a frozen header does not lock
    // them.
    for (QWidget *input : std::initializer_list<QWidget *>{
             f.billId, f.enteredAt, f.endDate, f.rateType, f.rate, f.purpose, f.industry,
             f.clientType, f.creditForm, f.collateral, f.clerk, f.tiered, f.remark})
        input->setEnabled(editable);
    // Start date and amount also lock once the editor reports the header frozen.
    f.startDate->setEnabled(editable && !frozen);
    f.amount->setEnabled(editable && !frozen);
    // The picker further needs a mode other than confirmation and a picker window the opener
    // allows.
    f.pickCustomer->setEnabled(editable && !confirming && !frozen &&
                               m_windows.canOpen(WindowKind::CustomerPickerForLoan));
    f.planPanel->setVisible(m_editor->planPanelVisible());
    f.planPanel->setEnabled(editable);
    for (QPushButton *b : {f.addFile, f.importFolder, f.removeFile})
        b->setEnabled(editable);
    // Early repayment appears only while confirming a loan that may still be saved.
    f.earlyRepayment->setVisible(confirming && editable);
    f.save->setVisible(editable);
    // The same button confirms in confirmation mode and saves otherwise; its spoken name follows
    // the text just set.
    f.save->setText(confirming ? QStringLiteral("回款确认(&E)") : QStringLiteral("保存(&S)"));
    f.save->setAccessibleName(spokenCaption(f.save->text()));

    refreshSchedule();
    refreshAttachments();
    // Cleared only after the schedule and attachments are rewritten, so their signals are ignored
    // too.
    m_refreshing = false;
}

// The rates a year beside the rate: nominal, effective over the schedule, and the cap the
// courts protect; above the cap a plain warning, never a block.
void LoanEditorWindow::showRateCheck()
{
    const RateCheck check = m_editor->rateCheck();
    m_form.rateCheck->setText(QStringLiteral("名义年利率：%1　　实际年化利率：%2　　法定上限：%3")
                                  .arg(percentText(check.annualRate),
                                       percentText(check.effectiveAnnualRate),
                                       percentText(check.legalCap)));
    const std::optional<QString> warning = rateCapWarning(check);
    m_form.rateWarning->setText(warning.value_or(QString()));
    m_form.rateWarning->setVisible(warning.has_value());
}

void LoanEditorWindow::refreshSchedule()
{
    DataGrid *grid = m_form.schedule;
    // The selection survives the rebuild, clamped to the new count: row 7 with 5 lines left
    // selects row 4, row -1 selects row 0, and with no lines no row is set.
    const int current = grid->currentRow();
    const Schedule &schedule = m_editor->schedule();
    grid->setRows(gridRows(loanScheduleColumns(), schedule.lines()));
    if (schedule.count() > 0)
        grid->setCurrentRow(std::clamp(current, 0, schedule.count() - 1));
    refreshLineButtons();
}

void LoanEditorWindow::refreshLineButtons()
{
    const int row = m_form.schedule->currentRow();
    const Schedule &schedule = m_editor->schedule();
    // With no valid selection (row -1 or past the end) edit and delete stay enabled; on a line
    // they follow lineCommandsEnabledOn.
    const bool enabled =
        row < 0 || row >= schedule.count() || lineCommandsEnabledOn(schedule.at(row));
    m_form.editLine->setEnabled(enabled);
    m_form.deleteLine->setEnabled(enabled);
}

void LoanEditorWindow::refreshAttachments()
{
    showAttachments(m_form.attachments, m_editor->record().attachments);
}

int LoanEditorWindow::attachmentRow() const
{
    // openAttachment treats a negative result as no selection.
    return selectedAttachment(m_form.attachments, m_editor->record().attachments);
}

bool LoanEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The double click is consumed even when the picker is disabled, so the line edit never
    // handles it; other events go to QDialog.
    if (watched == m_form.customer && event->type() == QEvent::MouseButtonDblClick) {
        if (m_form.pickCustomer->isEnabled())
            pickCustomer();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void LoanEditorWindow::pickCustomer()
{
    // Nothing changes when the picker returns no party.
    if (const std::optional<ChosenParty> chosen = m_windows.pickCustomerForLoan())
        m_editor->pickCustomer(chosen->id);
}

void LoanEditorWindow::save()
{
    // confirmOrSave gets a callback that opens the repayment dialog for a line and its due total;
    // only a successful result sets m_closing and accepts.
    const bool saved = m_editor->confirmOrSave([this](const AgreementLine &line, double due) {
        return askRepayment(line, due, m_services.prompter, this);
    });
    if (saved) {
        m_closing = true;
        accept();
    }
}

void LoanEditorWindow::repayEarly()
{
    m_editor->repayEarly(askDecimalValue());
}

void LoanEditorWindow::printBill()
{
    const LoanRecord &record = m_editor->record();
    // A negative id marks a record never saved, which is refused with a warning; otherwise the
    // bill is built from the record, the business name and today's date, then previewed.
    if (record.header.id < 0) {
        m_services.prompter.warning(QStringLiteral("打印之前，请首先保存当前单据！"));
        return;
    }
    previewBill(loanBill(record,
                         billBusinessName(m_services.database, m_services.values.displayName),
                         m_services.clock.today()),
                m_services.prompter, this);
}

void LoanEditorWindow::exportSchedule()
{
    // The window's title is handed to the export along with the grid.
    exportGridToExcel(windowTitle(), *m_form.schedule, m_services.prompter, m_services.desktop);
}

void LoanEditorWindow::openAttachment()
{
    const int row = attachmentRow();
    if (row >= 0)
        m_services.desktop.openFile(m_editor->attachmentPath(row));
}

void LoanEditorWindow::reject()
{
    // Asks the editor first whether unsaved changes may go, then, through the short-circuit,
    // whether unscheduled principal may stay; either refusal keeps the window open. Both questions
    // are skipped once m_closing is set or when no editor exists.
    if (!m_closing && m_editor && (!m_editor->mayClose() || !m_editor->mayCloseUnscheduled()))
        return;
    m_closing = true;
    QDialog::reject();
}

AskScheduleParams LoanEditorWindow::askParams()
{
    // These return callbacks, not answers: the editor decides when to open each dialog. Each
    // captures this as the dialog's parent, so it must not be kept past the window's life.
    return [this](const ScheduleParams &start) {
        return askScheduleParams(start, m_services.prompter, this);
    };
}

AskAgreementLine LoanEditorWindow::askLine()
{
    return [this](const LineDialogInput &input) {
        return askAgreementLine(input, m_services.prompter, this);
    };
}

AskDecimal LoanEditorWindow::askDecimalValue()
{
    return [this](const QString &prompt, double value) { return askDecimal(prompt, value, this); };
}

namespace {

bool runLoanEditor(const WindowServices &services, WindowOpener &windows, qint64 id,
                   EditorMode mode, QWidget *parent)
{
    // The window is a local; when open fails it is never shown. The result is the editor's saved
    // flag, not exec's return value.
    LoanEditorWindow window(services, windows, parent);
    if (!window.open(id, mode))
        return false;
    window.exec();
    return window.editor().saved();
}

} // namespace

bool editLoan(const WindowServices &services, WindowOpener &windows, qint64 id, QWidget *parent)
{
    return runLoanEditor(services, windows, id, EditorMode::Edit, parent);
}

bool confirmLoanRepayment(const WindowServices &services, WindowOpener &windows, qint64 id,
                          QWidget *parent)
{
    return runLoanEditor(services, windows, id, EditorMode::Confirm, parent);
}

} // namespace lend
