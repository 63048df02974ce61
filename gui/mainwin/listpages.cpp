/*
 * Implements the two list pages of the main window. The ListPage constructor builds the shared
 * filter row, the grid and an empty vertical button column. Each derived constructor then appends
 * its own filters, sets the grid's columns, adds buttons in display order and wires the party
 * picker. Any query trigger calls the virtual runQuery: it first shows the needs-attention
 * takeover, builds a filter from the boxes and runs the store query into the grid. If there is no
 * database or the store throws, it clears the grid and warns instead. Row commands read the
 * current row's hidden "ID"; after a window reports a save, rerunAfterSave runs the list again and
 * reselects that ID.
 */
#include "gui/mainwin/listpages.h"

#include "core/common/clock.h"
#include "core/store/clerklistquery.h"
#include "core/store/giveupmark.h"
#include "core/store/recorddeletion.h"
#include "core/store/runtimevalues.h"
#include "gui/editors/loanbill.h"
#include "gui/printing/gridpreviewdialog.h"
#include "gui/services/prompter.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/gridmodel.h"
#include "gui/widgets/listgrid.h"
#include "gui/widgets/sorttoggle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lend {

namespace {

// A label read aloud for the input it stands before.
QLabel *labelFor(const QString &text, QWidget *input)
{
    // The label has no parent until the filter row takes it; the buddy sends the label's focus to
    // the input.
    auto *label = new QLabel(text);
    label->setBuddy(input);
    return label;
}

} // namespace

ListPage::ListPage(const WindowServices &services, WindowOpener &windows, const QString &prefix,
                   const QString &billLabel, const QString &partyLabel,
                   const QStringList &statusItems, QWidget *parent)
    : QWidget(parent), m_services(services), m_windows(windows), m_prefix(prefix)
{
    // The filter row sits above the body, and the body gets stretch 1 so the grid and buttons take
    // the spare height.
    auto *outer = new QVBoxLayout(this);
    m_filterRow = new QHBoxLayout;
    outer->addLayout(m_filterRow);
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);

    m_bill = new QLineEdit;
    m_bill->setObjectName(prefix + QStringLiteral("BillEdit"));
    m_party = new QLineEdit;
    m_party->setObjectName(prefix + QStringLiteral("PartyEdit"));
    m_clerk = new QComboBox;
    m_clerk->setObjectName(prefix + QStringLiteral("ClerkBox"));
    // Must be editable before lineEdit() is used below, since a non-editable combo box has no line
    // edit; it also lets a clerk name not in the list be typed.
    m_clerk->setEditable(true);
    m_clerk->setMinimumWidth(90);
    m_useDates = new QCheckBox(QStringLiteral("登记时间"));
    nameButton(m_useDates, prefix + QStringLiteral("UseDatesBox"));
    m_from = new QDateEdit;
    nameControl(m_from, prefix + QStringLiteral("FromDateEdit"), QStringLiteral("登记时间从"));
    m_to = new QDateEdit;
    nameControl(m_to, prefix + QStringLiteral("ToDateEdit"), QStringLiteral("登记时间至"));
    for (QDateEdit *edit : {m_from, m_to}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
    }
    m_needsAttention = new QCheckBox(QStringLiteral("需立即处理"));
    nameButton(m_needsAttention, prefix + QStringLiteral("NeedsAttentionBox"));
    m_status = new QComboBox;
    m_status->setObjectName(prefix + QStringLiteral("StatusBox"));
    // The item order must follow the status filter enums, because the filters cast the current
    // index directly; showLoansOf and showRecordsOf pick the last item as "全部".
    m_status->addItems(statusItems);

    m_filterRow->addWidget(labelFor(billLabel, m_bill));
    m_filterRow->addWidget(m_bill);
    m_filterRow->addWidget(labelFor(partyLabel, m_party));
    m_filterRow->addWidget(m_party);
    m_filterRow->addWidget(labelFor(QStringLiteral("业务经办"), m_clerk));
    m_filterRow->addWidget(m_clerk);
    m_filterRow->addWidget(m_useDates);
    m_filterRow->addWidget(m_from);
    m_filterRow->addWidget(new QLabel(QStringLiteral("至")));
    m_filterRow->addWidget(m_to);
    m_filterRow->addWidget(m_needsAttention);
    m_filterRow->addWidget(labelFor(QStringLiteral("状态"), m_status));
    m_filterRow->addWidget(m_status);

    m_grid = new DataGrid;
    setupGrid(*m_grid);
    m_grid->setSortToggle(&SortToggle::shared());
    body->addWidget(m_grid, 1);
    // Left empty here; addButton fills it in the order the derived constructors call it.
    m_buttons = new QVBoxLayout;
    body->addLayout(m_buttons);

    // Enter in a text box runs the query; so does a click on the date, status and clerk boxes.
    for (QLineEdit *edit : {m_bill, m_party})
        connect(edit, &QLineEdit::returnPressed, this, [this] { runQuery(); });
    connect(m_clerk->lineEdit(), &QLineEdit::returnPressed, this, [this] { runQuery(); });
    // activated fires only on a user's choice, so setting the index from code, as
    // setDefaultFilters does, runs no query.
    connect(m_clerk, &QComboBox::activated, this, [this] { runQuery(); });
    connect(m_status, &QComboBox::activated, this, [this] { runQuery(); });
    addQueryTrigger(m_useDates);
    addQueryTrigger(m_needsAttention);
}

const QString &ListPage::caption() const
{
    return m_services.values.displayName;
}

void ListPage::addQueryTrigger(QCheckBox *box)
{
    // clicked, not toggled, so setChecked from code never reruns the query; the callers that
    // change boxes call runQuery themselves when needed.
    connect(box, &QCheckBox::clicked, this, [this] { runQuery(); });
}

void ListPage::setDefaultFilters()
{
    // Dates come from the clock service rather than the system date; the range covers the 30 days
    // before its today and today itself.
    const QDate today = m_services.clock.today().toQDate();
    m_from->setDate(today.addDays(-30));
    m_to->setDate(today);
    m_useDates->setChecked(false);
    m_needsAttention->setChecked(false);
    m_status->setCurrentIndex(0);
}

// Unticked means no date limit at all; the two dates are passed as set, with no check that "from"
// is before "to".
std::optional<DateRange> ListPage::entryDates() const
{
    if (!m_useDates->isChecked())
        return std::nullopt;
    return DateRange{Date::fromQDate(m_from->date()), Date::fromQDate(m_to->date())};
}

// Changes the boxes only when "需立即处理" is ticked, to show what the filter's own needs-attention
// rule does; setChecked here emits no clicked, so it cannot trigger another query.
void ListPage::showNeedsAttentionTakeover()
{
    if (!m_needsAttention->isChecked())
        return;
    m_useDates->setChecked(false);
    m_status->setCurrentIndex(0);
}

// The grid's rows are closed before the warning, so rows from an earlier query are not left on
// view.
void ListPage::queryFailed()
{
    m_grid->closeRows();
    m_services.prompter.warning(QStringLiteral("读取数据库发生错误！"));
}

// E.g. prefix "loan" and name "Query" give "loanQueryButton"; buttons stack in the order they are
// added.
QPushButton *ListPage::addButton(const QString &caption, const QString &name, bool enabled)
{
    auto *button = new QPushButton(caption);
    nameButton(button, m_prefix + name + QStringLiteral("Button"));
    button->setEnabled(enabled);
    m_buttons->addWidget(button);
    return button;
}

// Does nothing without a current row; otherwise passes the row's "ID" and hands the window's saved
// flag to rerunAfterSave.
void ListPage::openOnCurrent(const std::function<bool(qint64)> &open)
{
    if (m_grid->currentRow() < 0)
        return;
    rerunAfterSave(open(m_grid->currentValue(QStringLiteral("ID")).toLongLong()));
}

// The current ID is read before runQuery because new rows replace the old ones. The rows are then
// searched by their "ID" field and the first match becomes current. If the record no longer
// appears, or there was no current ID or no "ID" field, the selection is left as the new rows set
// it.
void ListPage::rerunAfterSave(bool saved)
{
    if (!saved)
        return;
    const QVariant current = m_grid->currentValue(QStringLiteral("ID"));
    runQuery();
    const RowSet &rows = m_grid->model().rows();
    const int idField = rows.fieldIndex(QStringLiteral("ID"));
    if (current.isNull() || idField < 0)
        return;
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.value(row, idField) == current) {
            m_grid->setCurrentRow(row);
            return;
        }
    }
}

void ListPage::pickPartyOnDoubleClick(WindowKind picker,
                                      const std::function<std::optional<ChosenParty>()> &pick)
{
    // The small button beside the name box opens the picker as a double-click in the box does.
    auto *button = new QToolButton;
    button->setText(QStringLiteral("..."));
    nameControl(button, m_prefix + QStringLiteral("PartyPickButton"),
                picker == WindowKind::ProviderPicker ? QStringLiteral("选择拆借人")
                                                     : QStringLiteral("选择客户"));
    m_filterRow->insertWidget(m_filterRow->indexOf(m_party) + 1, button);
    button->setEnabled(m_windows.canOpen(picker));
    if (!m_windows.canOpen(picker))
        return;
    m_pickParty = [this, pick] {
        const std::optional<ChosenParty> chosen = pick();
        if (!chosen)
            return;
        m_party->setText(chosen->name);
        runQuery();
    };
    connect(button, &QToolButton::clicked, this, [this] { m_pickParty(); });
    m_party->installEventFilter(this);
}

bool ListPage::eventFilter(QObject *watched, QEvent *event)
{
    // The double-click is consumed so the line edit does not also handle it; all other events go
    // to the base filter.
    if (watched == m_party && event->type() == QEvent::MouseButtonDblClick && m_pickParty) {
        m_pickParty();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ListPage::exportToExcel()
{
    // The title of the export is the caption, the display name from the runtime values.
    exportGridToExcel(caption(), *m_grid, m_services.prompter, m_services.desktop);
}

void ListPage::previewGrid()
{
    lend::previewGrid(caption(), *m_grid, m_services.prompter);
}

void ListPage::addListOutputButtons()
{
    // Named "Export" and "PrintList", e.g. "loanExportButton"; only "打印列表" prints the grid
    // directly, without the preview.
    connect(addButton(QStringLiteral("发送Excel"), QStringLiteral("Export")), &QPushButton::clicked,
            this, [this] { exportToExcel(); });
    connect(addButton(QStringLiteral("打印列表"), QStringLiteral("PrintList")),
            &QPushButton::clicked, this, [this] { printGridList(*m_grid, m_services.prompter); });
}

void ListPage::setGridMenu(const std::function<void()> &exportList,
                           const std::function<void()> &printList)
{
    // The menu is built on the stack at each request and exec blocks until it closes; its two
    // actions call the functions given here, not the buttons' handlers. The click point is mapped
    // from grid coordinates to the screen.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, exportList, printList](const QPoint &at) {
        QMenu menu;
        connect(menu.addAction(QStringLiteral("发送Excel")), &QAction::triggered, this, exportList);
        connect(menu.addAction(QStringLiteral("打印")), &QAction::triggered, this, printList);
        menu.exec(m_grid->mapToGlobal(at));
    });
}

void ListPage::deleteCurrentRecord(RecordDeletion::Kind kind)
{
    // With no database or no current row it returns without any message.
    Database *db = m_services.database;
    if (!db || m_grid->currentRow() < 0)
        return;
    const qint64 id = m_grid->currentValue(QStringLiteral("ID")).toLongLong();
    Prompter &prompter = m_services.prompter;
    try {
        // Settled lines refuse the delete before the question is asked; remove can still refuse
        // afterwards and shows the same refusal. A StoreError at any step shows the failure text,
        // and the list reruns only after a removal.
        if (RecordDeletion::hasSettledLines(*db, kind, id)) {
            prompter.warning(RecordDeletion::refusalText(kind));
            return;
        }
        if (!prompter.question(RecordDeletion::questionText(kind)))
            return;
        if (RecordDeletion::remove(*db, kind, id) == RecordDeletion::Result::Refused) {
            prompter.warning(RecordDeletion::refusalText(kind));
            return;
        }
    } catch (const StoreError &) {
        prompter.warning(RecordDeletion::failureText());
        return;
    }
    runQuery();
}

// Status items: "待归还", "已全还", "全部". The give-up box comes after the shared filters, and the
// stretch keeps the row packed to the left.
LoanListPage::LoanListPage(const WindowServices &services, WindowOpener &windows, QWidget *parent)
    : ListPage(services, windows, QStringLiteral("loan"), QStringLiteral("借贷单号"),
               QStringLiteral("客户名称"),
               {QStringLiteral("待归还"), QStringLiteral("已全还"), QStringLiteral("全部")}, parent)
{
    m_includeGivenUp = new QCheckBox(QStringLiteral("含已放弃"));
    nameButton(m_includeGivenUp, QStringLiteral("loanIncludeGivenUpBox"));
    m_filterRow->addWidget(m_includeGivenUp);
    m_filterRow->addStretch(1);
    addQueryTrigger(m_includeGivenUp);

    m_grid->setColumns(gridColumns(LoanListQuery::columns()));
    m_grid->setHint(QStringLiteral("鼠标双击编辑/查看合同资料"));
    m_grid->setControlName(QStringLiteral("loanGrid"), QStringLiteral("借贷登记列表"));

    // Add and Edit depend on the loan editor being available; Delete and "放弃标记" are always
    // enabled.
    const bool editor = windows.canOpen(WindowKind::LoanEditor);
    connect(addButton(QStringLiteral("查询(&Q)"), QStringLiteral("Query")), &QPushButton::clicked,
            this, [this] { runQuery(); });
    connect(addButton(QStringLiteral("增加(&A)"), QStringLiteral("Add"), editor),
            &QPushButton::clicked, this, [this] { addRecord(); });
    connect(addButton(QStringLiteral("修改(&E)"), QStringLiteral("Edit"), editor),
            &QPushButton::clicked, this, [this] { editCurrent(); });
    connect(addButton(QStringLiteral("删除(&D)"), QStringLiteral("Delete")), &QPushButton::clicked,
            this, [this] { deleteCurrent(); });
    connect(addButton(QStringLiteral("回款确认"), QStringLiteral("Repayment"),
                      windows.canOpen(WindowKind::RepaymentConfirmation)),
            &QPushButton::clicked, this, [this] { confirmRepayment(); });
    connect(addButton(QStringLiteral("放弃标记"), QStringLiteral("GiveUp")), &QPushButton::clicked,
            this, [this] { toggleGiveUp(); });
    addListOutputButtons();
    connect(addButton(QStringLiteral("打印"), QStringLiteral("Print")), &QPushButton::clicked, this,
            [this] { printBill(); });
    m_buttons->addStretch(1);
    if (editor)
        connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] { editCurrent(); });
    pickPartyOnDoubleClick(WindowKind::CustomerPicker, [this] { return m_windows.pickCustomer(); });

    // Adding items to an empty combo box makes the first one current, so the text is cleared
    // afterwards to start with no clerk filter.
    if (services.database)
        m_clerk->addItems(ClerkListQuery(*services.database).loanClerks());
    m_clerk->setCurrentText(QString());
}

LoanListFilter LoanListPage::filter() const
{
    LoanListFilter f;
    f.billId = m_bill->text();
    f.clerk = m_clerk->currentText();
    f.customer = m_party->text();
    f.entryDates = entryDates();
    f.needsAttention = m_needsAttention->isChecked();
    f.hintDays = m_services.values.hintDays;
    // The status comes from the combo box index cast to the enum, and hintDays from the runtime
    // values. withNeedsAttentionApplied comes last so its rule overrides the boxes it concerns.
    f.status = LoanStatusFilter(m_status->currentIndex());
    f.includeGivenUp = m_includeGivenUp->isChecked();
    return f.withNeedsAttentionApplied();
}

void LoanListPage::showLoansOf(const QString &customer)
{
    m_bill->clear();
    m_clerk->setCurrentText(QString());
    m_party->setText(customer);
    // The last status item is "全部". Since setChecked emits no clicked, the query is run explicitly
    // at the end.
    m_status->setCurrentIndex(m_status->count() - 1);
    m_needsAttention->setChecked(false);
    m_useDates->setChecked(false);
    m_includeGivenUp->setChecked(true);
    runQuery();
}

void LoanListPage::runQuery()
{
    // Runs first so the boxes already show what the filter will send.
    showNeedsAttentionTakeover();
    if (!m_services.database) {
        queryFailed();
        return;
    }
    try {
        const auto rows = LoanListQuery(*m_services.database, m_services.clock).run(filter());
        // Rows are laid out by the same LoanListQuery::columns() the constructor gave the grid.
        m_grid->setRows(gridRows(LoanListQuery::columns(), rows));
    } catch (const StoreError &) {
        queryFailed();
    }
}

void LoanListPage::addRecord()
{
    // kNewRecord asks the opener for a new loan; the list reruns only if it was saved.
    rerunAfterSave(m_windows.editLoan(WindowOpener::kNewRecord));
}

void LoanListPage::editCurrent()
{
    openOnCurrent([this](qint64 id) { return m_windows.editLoan(id); });
}

void LoanListPage::confirmRepayment()
{
    openOnCurrent([this](qint64 id) { return m_windows.confirmRepayment(id); });
}

void LoanListPage::printBill()
{
    if (m_grid->currentRow() < 0)
        return;
    // Opens the print preview on the current loan's ID, parented to the top-level window.
    previewLoanBill(m_services, m_grid->currentValue(QStringLiteral("ID")).toLongLong(), window());
}

void LoanListPage::deleteCurrent()
{
    deleteCurrentRecord(RecordDeletion::Kind::Loan);
}

void LoanListPage::toggleGiveUp()
{
    // Both a missing database and an empty selection show the empty-list message.
    if (!m_services.database || m_grid->currentRow() < 0) {
        m_services.prompter.information(GiveUpMark::emptyListMessage());
        return;
    }
    const qint64 id = m_grid->currentValue(QStringLiteral("ID")).toLongLong();
    // The current give-up state and the client's name shape the question; the flipped state is
    // what gets stored.
    const int state = m_grid->currentValue(QStringLiteral("SZStu")).toInt();
    const QString name = m_grid->currentValue(QStringLiteral("ClientName")).toString();
    if (!m_services.prompter.question(GiveUpMark::question(name, state)))
        return;
    try {
        GiveUpMark::setState(*m_services.database, id, GiveUpMark::toggled(state));
    } catch (const StoreError &) {
        m_services.prompter.warning(QStringLiteral("存储数据库发生错误！"));
        return;
    }
    // Reached only when the state was stored, so the grid shows the new "SZStu".
    runQuery();
}

FinancingListPage::FinancingListPage(const WindowServices &services, WindowOpener &windows,
                                     QWidget *parent)
    : ListPage(services, windows, QStringLiteral("financing"), QStringLiteral("拆借单号"),
               QStringLiteral("拆借人"),
               {QStringLiteral("未付完"), QStringLiteral("已付完"), QStringLiteral("全部")}, parent)
{
    m_class = new QComboBox;
    m_class->setObjectName(QStringLiteral("financingClassBox"));
    // Item order "外拆", "自有", "全部" must match ProviderClassFilter, cast from the index; it starts
    // on "全部".
    m_class->addItems({QStringLiteral("外拆"), QStringLiteral("自有"), QStringLiteral("全部")});
    m_class->setCurrentIndex(2);
    m_filterRow->addWidget(labelFor(QStringLiteral("拆借类别"), m_class));
    m_filterRow->addWidget(m_class);
    m_filterRow->addStretch(1);
    connect(m_class, &QComboBox::activated, this, [this] { runQuery(); });

    m_grid->setColumns(gridColumns(FinancingListQuery::columns()));
    m_grid->setControlName(QStringLiteral("financingGrid"), QStringLiteral("拆借登记列表"));

    // Unlike the loan page, there is no row hint, no give-up mark and no bill print here.
    const bool editor = windows.canOpen(WindowKind::FinancingEditor);
    connect(addButton(QStringLiteral("查询(&Q)"), QStringLiteral("Query")), &QPushButton::clicked,
            this, [this] { runQuery(); });
    connect(addButton(QStringLiteral("增加(&A)"), QStringLiteral("Add"), editor),
            &QPushButton::clicked, this, [this] { addRecord(); });
    connect(addButton(QStringLiteral("修改(&E)"), QStringLiteral("Edit"), editor),
            &QPushButton::clicked, this, [this] { editCurrent(); });
    connect(addButton(QStringLiteral("删除(&D)"), QStringLiteral("Delete")), &QPushButton::clicked,
            this, [this] { deleteCurrent(); });
    connect(addButton(QStringLiteral("利息支付确认"), QStringLiteral("Payment"),
                      windows.canOpen(WindowKind::FinancingPayment)),
            &QPushButton::clicked, this, [this] { confirmPayment(); });
    addListOutputButtons();
    m_buttons->addStretch(1);
    if (editor)
        connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] { editCurrent(); });
    pickPartyOnDoubleClick(WindowKind::ProviderPicker, [this] { return m_windows.pickProvider(); });

    if (services.database)
        m_clerk->addItems(ClerkListQuery(*services.database).financingClerks());
    m_clerk->setCurrentText(QString());
}

// With `withTexts` false, the bill, clerk and provider fields keep FinancingListFilter's defaults,
// so the text boxes are ignored without being cleared.
FinancingListFilter FinancingListPage::filter(bool withTexts) const
{
    FinancingListFilter f;
    if (withTexts) {
        f.billId = m_bill->text();
        f.clerk = m_clerk->currentText();
        f.provider = m_party->text();
    }
    f.entryDates = entryDates();
    f.needsAttention = m_needsAttention->isChecked();
    f.hintDays = m_services.values.hintDays;
    f.status = FinancingStatusFilter(m_status->currentIndex());
    f.providerClass = ProviderClassFilter(m_class->currentIndex());
    return f.withNeedsAttentionApplied();
}

void FinancingListPage::showRecordsOf(const QString &provider)
{
    m_bill->clear();
    m_party->setText(provider);
    // Class and status both go to their last item, "全部"; the clerk box is left as it was.
    m_class->setCurrentIndex(m_class->count() - 1);
    m_status->setCurrentIndex(m_status->count() - 1);
    m_needsAttention->setChecked(false);
    m_useDates->setChecked(false);
    runQuery();
}

void FinancingListPage::runQuery()
{
    // Both query entries go through run, so they share the takeover and the error handling.
    run(filter());
}

void FinancingListPage::runQueryWithoutTexts()
{
    run(filter(false));
}

void FinancingListPage::run(const FinancingListFilter &f)
{
    showNeedsAttentionTakeover();
    if (!m_services.database) {
        queryFailed();
        return;
    }
    try {
        const auto rows = FinancingListQuery(*m_services.database, m_services.clock).run(f);
        // Rows are laid out by the same FinancingListQuery::columns() the constructor gave the
        // grid.
        m_grid->setRows(gridRows(FinancingListQuery::columns(), rows));
    } catch (const StoreError &) {
        queryFailed();
    }
}

void FinancingListPage::addRecord()
{
    // As on the loan page: a new record, with a rerun only after a save.
    rerunAfterSave(m_windows.editFinancing(WindowOpener::kNewRecord));
}

void FinancingListPage::editCurrent()
{
    openOnCurrent([this](qint64 id) { return m_windows.editFinancing(id); });
}

void FinancingListPage::confirmPayment()
{
    // Opens the interest payment confirmation on the current record; a save reruns the list.
    openOnCurrent([this](qint64 id) { return m_windows.confirmFinancingPayment(id); });
}

void FinancingListPage::deleteCurrent()
{
    deleteCurrentRecord(RecordDeletion::Kind::Financing);
}

} // namespace lend
