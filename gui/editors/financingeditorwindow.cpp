/*
 * Runs the financing record dialog as a thin view over a FinancingEditor that holds the record and
 * every rule. Control signals push each entered value into the editor, and the editor's changed
 * handler calls refresh(), which copies header, totals, rates, schedule and attachments back into
 * the form and decides which controls are enabled. The m_refreshing flag stops the signals fired
 * by refresh() itself from flowing back into the editor. Without a database no editor is built, so
 * open() warns and the dialog is never shown. Callers use editFinancing or
 * confirmFinancingPayment, which open the record, run the dialog modally and report whether it was
 * saved.
 */
#include "gui/editors/financingeditorwindow.h"

#include "core/common/money.h"
#include "core/store/clerklistquery.h"
#include "core/store/datafolder.h"
#include "core/store/ledgerstore.h"
#include "core/store/runtimevalues.h"
#include "core/store/schedulecolumns.h"
#include "core/store/storeerror.h"
#include "gui/editors/agreementlinedialog.h"
#include "gui/editors/editorcontrols.h"
#include "gui/editors/financingbill.h"
#include "gui/editors/loanbill.h"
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

#include <algorithm>

namespace lend {

namespace {

// Maximum remark length in characters; longer remark text is cut to this before it reaches the
// editor.
constexpr int kRemarkLength = 250;

} // namespace

FinancingEditorWindow::FinancingEditorWindow(const WindowServices &services, WindowOpener &windows,
                                             QWidget *parent)
    : QDialog(parent), m_services(services), m_windows(windows),
      m_form(buildFinancingEditorForm(this))
{
    // Placeholder caption; refresh() replaces it with the editor's caption once a record is open.
    setWindowTitle(QStringLiteral("融资记录登记"));
    resize(1060, 760);
    // Store, files and editor exist only with a database; every later use of m_editor depends on
    // this.
    if (services.database) {
        m_store = std::make_unique<FinancingStore>(*services.database, services.clock);
        m_files = std::make_unique<AttachmentFiles>(
            DataFolder(services.values.programPath).dbFolder(), services.clock);
        m_editor = std::make_unique<FinancingEditor>(*m_store, *m_files, services.clock,
                                                     services.prompter);
        try {
            // Fills the clerk box's suggestions from the clerks already used on financing records.
            m_form.clerk->addItems(ClerkListQuery(*services.database).financingClerks());
        } catch (const StoreError &) {
            // Without the suggestions the user types the clerk; nothing else depends on them.
        }
    }
    // Signals are connected before open(), so the first refresh already passes through the
    // m_refreshing guard.
    connectHeader();
    connectCommands();
    installEnterAsTab(this);
}

// Gives the editor its close step on every exit path, whether saved, cancelled or never shown.
FinancingEditorWindow::~FinancingEditorWindow()
{
    if (m_editor)
        m_editor->close();
}

bool FinancingEditorWindow::open(qint64 id, EditorMode mode)
{
    // No database at construction means no editor; the read-failure warning stands in for the
    // record.
    if (!m_editor) {
        m_services.prompter.warning(readFailedMessage());
        return false;
    }
    // Remembers the mode the window was opened in, because the editor's own mode can change after
    // an early payment while the save caption still depends on the original mode.
    m_openedForPayment = mode == EditorMode::Confirm;
    // Set before open() so that changes the editor makes while loading are shown too.
    m_editor->setChangedHandler([this] { refresh(); });
    if (!m_editor->open(id, mode))
        return false;
    refresh();
    // Selects the line the editor proposes; a negative row leaves the grid's selection as it is.
    if (const int row = m_editor->initialRow(); row >= 0)
        m_form.schedule->setCurrentRow(row);
    refreshLineButtons();
    // In confirmation mode the user works on the schedule, so focus starts there; otherwise it
    // starts on the bill number.
    if (mode == EditorMode::Confirm)
        m_form.schedule->view()->setFocus();
    else
        m_form.billId->setFocus();
    return true;
}

void FinancingEditorWindow::connectHeader()
{
    FinancingEditorForm &f = m_form;
    // Each control hands its value to the editor; a value refused is taken back.
    const auto bind = [this](auto *control, auto signal, auto set) {
        connect(control, signal, this, [this, set](const auto &...value) {
            // Skips values written by refresh() itself and windows without an editor.
            if (!m_refreshing && m_editor)
                keep(set(*m_editor, value...));
        });
    };
    bind(f.billId, &QLineEdit::textEdited,
         [](FinancingEditor &e, const QString &text) { return e.setBillId(text); });
    bind(f.enteredAt, &QDateTimeEdit::dateTimeChanged, [](FinancingEditor &e, const QDateTime &at) {
        return e.setEnteredAt(DateTime::fromQDateTime(at));
    });
    bind(f.startDate, &QDateEdit::dateChanged, [](FinancingEditor &e, const QDate &date) {
        return e.setStartDate(DateTime(Date::fromQDate(date)));
    });
    bind(f.endDate, &QDateEdit::dateChanged, [](FinancingEditor &e, const QDate &date) {
        return e.setEndDate(DateTime(Date::fromQDate(date)));
    });
    // Amount and rate are taken when the box is left; the box then shows the value as kept.
    for (QLineEdit *box : {f.amount, f.rate}) {
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            if (m_refreshing || !m_editor)
                return;
            if (box == m_form.amount)
                m_editor->setAmount(numberOf(box));
            else
                m_editor->setRate(numberOf(box));
            // Always refreshes, so the box shows the kept value in its display form, e.g. a rate
            // typed as "3.2" comes back as "3.20000".
            refresh();
        });
    }
    // The combo index is the rate type's code; refresh() maps back with rateTypeCode.
    bind(f.rateType, &QComboBox::currentIndexChanged,
         [](FinancingEditor &e, int index) { return e.setRateType(rateTypeFromCode(index)); });
    bind(f.clerk, &QComboBox::currentTextChanged,
         [](FinancingEditor &e, const QString &text) { return e.setClerk(text); });
    connect(f.remark, &QPlainTextEdit::textChanged, this, [this] {
        if (m_refreshing || !m_editor)
            return;
        QString text = m_form.remark->toPlainText();
        // A paste of 300 characters is cut to 250; the refresh then rewrites the box from the
        // record, so the extra text does not stay visible.
        if (text.size() > kRemarkLength) {
            text.truncate(kRemarkLength);
            refresh();
        }
        keep(m_editor->setRemark(text));
    });
    connect(f.pickProvider, &QToolButton::clicked, this, [this] { pickProvider(); });
    // The provider field takes a double-click as a shortcut for the pick button; see eventFilter.
    f.provider->installEventFilter(this);
}

void FinancingEditorWindow::connectCommands()
{
    FinancingEditorForm &f = m_form;
    // One button per plan; the editor asks for the schedule parameters through the callback from
    // askParams().
    for (const auto &[plan, button] : f.plans) {
        connect(button, &QPushButton::clicked, this,
                [this, plan] { m_editor->runPlan(plan, askParams()); });
    }
    connect(f.exportSchedule, &QAction::triggered, this, [this] { exportSchedule(); });
    connect(f.clearOpenLines, &QAction::triggered, this, [this] { m_editor->clearOpenLines(); });
    connect(f.addLine, &QPushButton::clicked, this, [this] { m_editor->addLine(askLine()); });
    // Edit and delete work on the schedule's last line, not on the selected row;
    // refreshLineButtons only decides whether they are enabled.
    connect(f.editLine, &QPushButton::clicked, this, [this] { m_editor->editLastLine(askLine()); });
    connect(f.deleteLine, &QPushButton::clicked, this, [this] { m_editor->deleteLastLine(); });
    connect(f.schedule, &DataGrid::currentRowChanged, this, [this] { refreshLineButtons(); });
    f.schedule->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-click menu on the grid offering the same Excel export as the toolbar action.
    connect(f.schedule, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu;
        connect(menu.addAction(QStringLiteral("输出Excel")), &QAction::triggered, this,
                [this] { exportSchedule(); });
        menu.exec(m_form.schedule->mapToGlobal(at));
    });

    connect(f.addFile, &QPushButton::clicked, this, [this] {
        const QString path = m_services.prompter.openFile(QStringLiteral("选择附件文件"), QString(),
                                                          QStringLiteral("*.*"));
        // An empty path means the file dialog was cancelled.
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
    connect(f.attachments, &QTableWidget::cellDoubleClicked, this, [this] { openAttachment(); });
    connect(f.removeFile, &QPushButton::clicked, this, [this] {
        // selectedAttachment maps the table selection to an index in the record's attachments.
        m_editor->removeAttachment(
            selectedAttachment(m_form.attachments, m_editor->record().attachments));
    });

    connect(f.print, &QPushButton::clicked, this, [this] { printBill(); });
    connect(f.earlyPayment, &QPushButton::clicked, this, [this] { payEarly(); });
    connect(f.save, &QPushButton::clicked, this, [this] { save(); });
    connect(f.cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Called with a setter's result; nothing is redrawn when the value was accepted.
void FinancingEditorWindow::keep(bool taken)
{
    if (!taken)
        refresh();
}

void FinancingEditorWindow::refresh()
{
    if (!m_editor)
        return;
    // Every control written below emits its change signal; the flag keeps those handlers from
    // calling the editor back.
    m_refreshing = true;
    FinancingEditorForm &f = m_form;
    const FinancingHeader &h = m_editor->record().header;
    setWindowTitle(m_editor->caption());
    showText(f.billId, h.billId);
    f.enteredAt->setDateTime(h.enteredAt.toQDateTime());
    showText(f.provider, h.clientName);
    showText(f.tel, h.tel);
    showText(f.mobile, h.mobileCode);
    showText(f.address, h.address);
    showText(f.bankNo, h.bankNo);
    f.startDate->setDate(h.startDate.date().toQDate());
    f.endDate->setDate(h.endDate.date().toQDate());
    showText(f.amount, formatAmount(h.amount));
    // The rate-type code is used as the combo index, the reverse of the mapping in connectHeader.
    f.rateType->setCurrentIndex(rateTypeCode(h.rateType));
    // Five decimals, matching the rate edit's mask.
    showText(f.rate, formatFixed(h.rate, 5));
    showText(f.clerk, h.clerk);
    const FinancingTotals totals = m_editor->totals();
    showText(f.principal, formatAmount(totals.principal));
    showText(f.repaid, formatAmount(totals.repaidPrincipal));
    showText(f.waiting, formatAmount(totals.waiting));
    // Combo index 1 shows the finished state and 0 the open one; the combo only displays it.
    f.finishState->setCurrentIndex(h.finishState == FinishState::Finished ? 1 : 0);
    // Writing only when the text differs keeps the cursor position and avoids a textChanged round
    // trip while the user types.
    if (f.remark->toPlainText() != h.remark)
        f.remark->setPlainText(h.remark);
    const FinancingRates rates = m_editor->rates();
    f.rates->setText(
        QStringLiteral("名义年利率：%1　　实际年化成本：%2")
            .arg(percentText(rates.annualRate), percentText(rates.effectiveAnnualRate)));

    // A finished record is shown only; once money was paid, provider, start and amount are
    // fixed; payment-confirmation mode pays, it does not plan.
    const bool editable = m_editor->canSave();
    const bool confirming = m_editor->mode() == EditorMode::Confirm;
    const bool frozen = m_editor->headerFrozen();
    for (QWidget *input : std::initializer_list<QWidget *>{f.billId, f.enteredAt, f.endDate,
                                                           f.rateType, f.rate, f.clerk, f.remark})
        input->setEnabled(editable);
    f.startDate->setEnabled(editable && !frozen);
    f.amount->setEnabled(editable && !frozen);
    // Picking needs the provider picker window to be openable as well; in confirmation mode and
    // once the header is frozen the provider stays fixed.
    f.pickProvider->setEnabled(editable && !confirming && !frozen &&
                               m_windows.canOpen(WindowKind::ProviderPicker));
    // Whether plan buttons show at all is the editor's decision; editability only enables them.
    f.planPanel->setVisible(m_editor->planPanelVisible());
    f.planPanel->setEnabled(editable);
    for (QPushButton *b : {f.addFile, f.importFolder, f.removeFile})
        b->setEnabled(editable);
    f.earlyPayment->setVisible(confirming && editable);
    f.save->setVisible(editable);
    // After an early payment the window saves as in editing mode, under the plain caption.
    f.save->setText(confirming           ? QStringLiteral("支付确认(&E)")
                    : m_openedForPayment ? QStringLiteral("保存")
                                         : QStringLiteral("保存(&S)"));
    // Gives screen readers the caption without its mnemonic marker.
    f.save->setAccessibleName(spokenCaption(f.save->text()));

    // Runs inside the m_refreshing span, so grid and attachment updates do not trigger editor
    // calls either.
    refreshSchedule();
    showAttachments(f.attachments, m_editor->record().attachments);
    m_refreshing = false;
}

void FinancingEditorWindow::refreshSchedule()
{
    DataGrid *grid = m_form.schedule;
    // The selected row is read before setRows replaces the data.
    const int current = grid->currentRow();
    const Schedule &schedule = m_editor->schedule();
    grid->setRows(gridRows(financingScheduleColumns(), schedule.lines()));
    if (schedule.count() > 0)
        grid->setCurrentRow(std::clamp(current, 0, schedule.count() - 1));
    refreshLineButtons();
}

void FinancingEditorWindow::refreshLineButtons()
{
    const int row = m_form.schedule->currentRow();
    const Schedule &schedule = m_editor->schedule();
    // With no row selected, or one past the end, the buttons stay enabled; otherwise the selected
    // line decides through lineCommandsEnabledOn.
    const bool enabled =
        row < 0 || row >= schedule.count() || lineCommandsEnabledOn(schedule.at(row));
    m_form.editLine->setEnabled(enabled);
    m_form.deleteLine->setEnabled(enabled);
}

bool FinancingEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The double-click is consumed even when picking is disabled, so the field never gets its
    // default text selection.
    if (watched == m_form.provider && event->type() == QEvent::MouseButtonDblClick) {
        if (m_form.pickProvider->isEnabled())
            pickProvider();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FinancingEditorWindow::pickProvider()
{
    // An empty result means the picker was cancelled and the record stays unchanged.
    if (const std::optional<ChosenParty> chosen = m_windows.pickProvider())
        m_editor->pickProvider(chosen->id);
}

void FinancingEditorWindow::save()
{
    // m_closing is set before accept() so that a reject() arriving during closing does not ask
    // about unsaved changes.
    if (m_editor->confirmOrSave()) {
        m_closing = true;
        accept();
    }
}

void FinancingEditorWindow::payEarly()
{
    // A plain input box: cancelling it gives back the empty start, which the engine refuses as
    // an amount like any other text that is not one.
    m_editor->payEarly([this](const QString &title, const QString &prompt) {
        // The optional is always filled; cancelling the box yields an empty string.
        return std::optional<QString>(m_services.prompter.input(title, prompt, QString()));
    });
}

void FinancingEditorWindow::printBill()
{
    const FinancingRecord &record = m_editor->record();
    // A negative id marks a record not yet saved, such as a new one opened with -1.
    if (record.header.id < 0) {
        m_services.prompter.warning(QStringLiteral("打印之前，请首先保存当前单据！"));
        return;
    }
    previewBill(financingBill(record,
                              billBusinessName(m_services.database, m_services.values.displayName),
                              m_services.clock.today()),
                m_services.prompter, this);
}

void FinancingEditorWindow::exportSchedule()
{
    // The window title, i.e. the editor's caption, names the export.
    exportGridToExcel(windowTitle(), *m_form.schedule, m_services.prompter, m_services.desktop);
}

void FinancingEditorWindow::openAttachment()
{
    const int row = selectedAttachment(m_form.attachments, m_editor->record().attachments);
    if (row >= 0)
        m_services.desktop.openFile(m_editor->attachmentPath(row));
}

void FinancingEditorWindow::reject()
{
    // A confirmed or already closing window closes at once; otherwise the editor may keep it open
    // by refusing.
    if (!m_closing && m_editor && !m_editor->mayClose())
        return;
    m_closing = true;
    QDialog::reject();
}

AskScheduleParams FinancingEditorWindow::askParams()
{
    // The editor calls this when it needs schedule parameters; the dialog starts from the values
    // it passes and is parented to this window.
    return [this](const ScheduleParams &start) {
        return askScheduleParams(start, m_services.prompter, this);
    };
}

AskAgreementLine FinancingEditorWindow::askLine()
{
    // Same pattern for one agreement line, used by add and edit.
    return [this](const LineDialogInput &input) {
        return askAgreementLine(input, m_services.prompter, this);
    };
}

namespace {

bool runFinancingEditor(const WindowServices &services, WindowOpener &windows, qint64 id,
                        EditorMode mode, QWidget *parent)
{
    // The window lives on the stack; returning destroys it, which also closes the editor.
    FinancingEditorWindow window(services, windows, parent);
    // A failed open has already shown its warning; the dialog is not run.
    if (!window.open(id, mode))
        return false;
    window.exec();
    // The result is the editor's saved flag, not the dialog's exec result, so a save followed by
    // another close still counts.
    return window.editor().saved();
}

} // namespace

bool editFinancing(const WindowServices &services, WindowOpener &windows, qint64 id,
                   QWidget *parent)
{
    return runFinancingEditor(services, windows, id, EditorMode::Edit, parent);
}

bool confirmFinancingPayment(const WindowServices &services, WindowOpener &windows, qint64 id,
                             QWidget *parent)
{
    return runFinancingEditor(services, windows, id, EditorMode::Confirm, parent);
}

} // namespace lend
