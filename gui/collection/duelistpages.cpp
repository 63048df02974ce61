/*
 * DueListPage is the shared base of two due-date lists. It builds the filters (a date range, three
 * exclusive range buttons, an include-older box and a name edit with an optional picker), a
 * DataGrid and a column of buttons. Each subclass sets the grid's columns, adds its buttons and
 * implements runQuery, which reads filter() and fills the grid. Nothing is queried until
 * ensureLoaded or a filter action runs. LoanDueListPage keeps its loaded rows to build message
 * targets, while FinancingDueListPage passes its results straight to the grid. Confirmations rerun
 * the query and try to keep the same line current.
 */
#include "gui/collection/duelistpages.h"

#include "core/common/clock.h"
#include "core/store/messagetargets.h"
#include "core/store/runtimevalues.h"
#include "gui/collection/messagesendwindow.h"
#include "gui/collection/noticedialog.h"
#include "gui/printing/gridpreviewdialog.h"
#include "gui/services/prompter.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/gridmodel.h"
#include "gui/widgets/listgrid.h"
#include "gui/widgets/sorttoggle.h"

#include <QButtonGroup>
#include <QCheckBox>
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

constexpr int kRowHeight = 26;

} // namespace

DueListPage::DueListPage(const WindowServices &services, WindowOpener &windows,
                         const QString &prefix, const QString &olderLabel, const QString &nameLabel,
                         QWidget *parent)
    : QWidget(parent), m_services(services), m_windows(windows), m_prefix(prefix)
{
    // The filters form a row above the body, and the body holds the grid and the button column and
    // takes the extra height.
    auto *outer = new QVBoxLayout(this);
    auto *filters = new QHBoxLayout;
    outer->addLayout(filters);
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);

    m_from = new QDateEdit;
    nameControl(m_from, prefix + QStringLiteral("FromDateEdit"), QStringLiteral("催款时间从"));
    m_to = new QDateEdit;
    nameControl(m_to, prefix + QStringLiteral("ToDateEdit"), QStringLiteral("催款时间至"));
    for (QDateEdit *edit : {m_from, m_to}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
    }
    auto *rangeLabel = new QLabel(QStringLiteral("催款时间在"));
    rangeLabel->setBuddy(m_from);
    filters->addWidget(rangeLabel);
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("至")));
    filters->addWidget(m_to);

    m_ranges = new QButtonGroup(this);
    m_ranges->setExclusive(true);
    // Button ids follow the array order, 0 to 2, and are cast to and from Range. This order must
    // therefore match the Range enumerators.
    const std::pair<const char *, const char *> rangeButtons[] = {
        {"本日", "TodayButton"}, {"本月", "ThisMonthButton"}, {"近月", "NextMonthButton"}};
    int id = 0;
    for (const auto &[caption, name] : rangeButtons) {
        auto *button = new QPushButton(QString::fromUtf8(caption));
        nameButton(button, prefix + QLatin1String(name));
        button->setCheckable(true);
        m_ranges->addButton(button, id++);
        filters->addWidget(button);
    }
    // This matches the this-month dates set at the end of the constructor, without running a
    // query.
    m_ranges->button(int(Range::ThisMonth))->setChecked(true);
    // A range button sets both dates and queries at once.
    connect(m_ranges, &QButtonGroup::idClicked, this,
            [this](int range) { runRange(Range(range)); });

    m_includeOlder = new QCheckBox(olderLabel);
    nameButton(m_includeOlder, prefix + QStringLiteral("IncludeOlderBox"));
    m_includeOlder->setChecked(true);
    // clicked fires only on user clicks, not on setChecked.
    connect(m_includeOlder, &QCheckBox::clicked, this, [this] { runQuery(); });
    filters->addWidget(m_includeOlder);

    m_name = new QLineEdit;
    m_name->setObjectName(prefix + QStringLiteral("NameEdit"));
    auto *label = new QLabel(nameLabel);
    label->setBuddy(m_name);
    filters->addWidget(label);
    filters->addWidget(m_name);
    m_pickButton = new QToolButton;
    m_pickButton->setText(QStringLiteral("..."));
    nameControl(m_pickButton, prefix + QStringLiteral("PickButton"),
                QStringLiteral("选择") + nameLabel);
    // Enabled only when setPicker finds the picker window can be opened.
    m_pickButton->setEnabled(false);
    filters->addWidget(m_pickButton);
    // Only Return queries; typing alone changes nothing in the list.
    connect(m_name, &QLineEdit::returnPressed, this, [this] { runQuery(); });
    filters->addStretch(1);

    m_grid = new DataGrid;
    setupGrid(*m_grid);
    m_grid->setSortToggle(&SortToggle::shared());
    m_grid->setRowHeight(kRowHeight);
    body->addWidget(m_grid, 1);
    m_buttons = new QVBoxLayout;
    body->addLayout(m_buttons);

    // The dates are set here, but no query runs until ensureLoaded or a filter action.
    const DateRange month = dueRangeThisMonth(services.clock.today());
    m_from->setDate(month.from.toQDate());
    m_to->setDate(month.to.toQDate());
}

DueListFilter DueListPage::filter() const
{
    DueListFilter f;
    // The dates are taken as shown; nothing here orders from and to.
    f.range = {Date::fromQDate(m_from->date()), Date::fromQDate(m_to->date())};
    f.includeOlder = m_includeOlder->isChecked();
    f.name = m_name->text();
    return f;
}

void DueListPage::runRange(Range range)
{
    const Date today = m_services.clock.today();
    DateRange days;
    switch (range) {
    case Range::Today:
        days = dueRangeToday(today);
        break;
    case Range::ThisMonth:
        days = dueRangeThisMonth(today);
        break;
    case Range::NextThirtyDays:
        days = dueRangeNextThirtyDays(today);
        break;
    }
    m_from->setDate(days.from.toQDate());
    m_to->setDate(days.to.toQDate());
    // Checking the button keeps the group in step when the range is run from code, as ensureLoaded
    // does.
    m_ranges->button(int(range))->setChecked(true);
    runQuery();
}

void DueListPage::ensureLoaded()
{
    // Queries only while m_loaded is false. After any runQuery has marked the page loaded, later
    // calls keep the current filters and rows.
    if (!m_loaded)
        runRange(Range::ThisMonth);
}

QPushButton *DueListPage::addButton(const QString &caption, const QString &name, bool enabled)
{
    auto *button = new QPushButton(caption);
    // For example, prefix "loanDue" and name "Export" give "loanDueExportButton".
    nameButton(button, m_prefix + name + QStringLiteral("Button"));
    button->setEnabled(enabled);
    m_buttons->addWidget(button);
    return button;
}

void DueListPage::addListOutputButtons()
{
    connect(addButton(QStringLiteral("发送Excel"), QStringLiteral("Export")), &QPushButton::clicked,
            this, [this] { exportToExcel(); });
    connect(addButton(QStringLiteral("打印列表"), QStringLiteral("PrintList")),
            &QPushButton::clicked, this, [this] { printGridList(*m_grid, m_services.prompter); });
    // The stretch pushes the buttons to the top, so these must be the last buttons added.
    m_buttons->addStretch(1);
}

void DueListPage::exportToExcel()
{
    exportGridToExcel(m_services.values.displayName, *m_grid, m_services.prompter,
                      m_services.desktop);
}

void DueListPage::previewGrid()
{
    lend::previewGrid(m_services.values.displayName, *m_grid, m_services.prompter);
}

void DueListPage::setGridMenu(const std::function<void()> &exportList,
                              const std::function<void()> &printList)
{
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu lives on the stack, and exec() blocks until it closes.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, exportList, printList](const QPoint &at) {
        QMenu menu;
        connect(menu.addAction(QStringLiteral("发送Excel")), &QAction::triggered, this, exportList);
        connect(menu.addAction(QStringLiteral("打印")), &QAction::triggered, this, printList);
        menu.exec(m_grid->mapToGlobal(at));
    });
}

void DueListPage::setPicker(WindowKind picker,
                            const std::function<std::optional<ChosenParty>()> &pick)
{
    // Without the picker, m_pick stays empty, the button stays disabled and no event filter is
    // installed.
    if (!m_windows.canOpen(picker))
        return;
    // A cancelled pick (nullopt) leaves the name and the list unchanged. Otherwise the chosen name
    // is written and the list is queried again.
    m_pick = [this, pick] {
        const std::optional<ChosenParty> chosen = pick();
        if (!chosen)
            return;
        m_name->setText(chosen->name);
        runQuery();
    };
    m_pickButton->setEnabled(true);
    connect(m_pickButton, &QToolButton::clicked, this, [this] { m_pick(); });
    m_name->installEventFilter(this);
}

bool DueListPage::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the double click, so the edit does not also handle it.
    if (watched == m_name && event->type() == QEvent::MouseButtonDblClick && m_pick) {
        m_pick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DueListPage::confirmOnCurrent(const std::function<bool(qint64)> &confirm)
{
    if (m_grid->currentRow() < 0)
        return;
    // The loan's MainID is passed; the list is rerun only when the confirmation returns true.
    if (confirm(m_grid->currentValue(QStringLiteral("MainID")).toLongLong()))
        rerunKeepingCurrent();
}

void DueListPage::rerunKeepingCurrent()
{
    // The line's own ID is remembered before the requery and searched for linearly afterwards. If
    // that line is gone, the current row stays wherever runQuery left it.
    const QVariant current = m_grid->currentValue(QStringLiteral("ID"));
    runQuery();
    const RowSet &rows = m_grid->model().rows();
    const int idField = rows.fieldIndex(QStringLiteral("ID"));
    // fieldIndex is negative when the columns have no ID.
    if (current.isNull() || idField < 0)
        return;
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.value(row, idField) == current) {
            m_grid->setCurrentRow(row);
            return;
        }
    }
}

LoanDueListPage::LoanDueListPage(const WindowServices &services, WindowOpener &windows,
                                 QWidget *parent)
    : DueListPage(services, windows, QStringLiteral("loanDue"),
                  QStringLiteral("包含起始日期之前未归还记录"), QStringLiteral("客户名称"), parent)
{
    m_grid->setColumns(gridColumns(LoanDueListQuery::columns()));
    m_grid->setControlName(QStringLiteral("loanDueGrid"), QStringLiteral("催款日程表"));

    // Read once: when the window cannot open, the button is disabled and double clicks are not
    // connected.
    const bool confirm = windows.canOpen(WindowKind::RepaymentConfirmation);
    connect(addButton(QStringLiteral("查询(&Q)"), QStringLiteral("Query")), &QPushButton::clicked,
            this, [this] { runQuery(); });
    connect(addButton(QStringLiteral("回款确认"), QStringLiteral("Repayment"), confirm),
            &QPushButton::clicked, this, [this] { confirmRepayment(); });
    connect(addButton(QStringLiteral("催款通知"), QStringLiteral("Notice")), &QPushButton::clicked,
            this, [this] { recordNotice(); });
    connect(addButton(QStringLiteral("短信催款"), QStringLiteral("Message")), &QPushButton::clicked,
            this, [this] { sendMessages(); });
    addListOutputButtons();
    if (confirm)
        connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] { confirmRepayment(); });
    setPicker(WindowKind::CustomerPicker, [this] { return m_windows.pickCustomer(); });
}

void LoanDueListPage::runQuery()
{
    markLoaded();
    // Cleared first, so with no database m_rows is as empty as the grid.
    m_rows.clear();
    if (!m_services.database) {
        m_grid->closeRows();
        return;
    }
    try {
        m_rows = LoanDueListQuery(*m_services.database).run(filter());
        // sendMessages indexes m_rows by the grid model's source row, so the grid must be given
        // m_rows in the same order.
        m_grid->setRows(gridRows(LoanDueListQuery::columns(), m_rows));
    } catch (const StoreError &) {
        // The list stays empty; a due list reports no read error.
        m_rows.clear();
        m_grid->closeRows();
    }
}

void LoanDueListPage::confirmRepayment()
{
    confirmOnCurrent([this](qint64 loanId) { return m_windows.confirmRepayment(loanId); });
}

void LoanDueListPage::recordNotice()
{
    if (m_grid->currentRow() < 0)
        return;
    // The notice takes the line's ID, while repayment confirmation takes the loan's MainID.
    const qint64 lineId = m_grid->currentValue(QStringLiteral("ID")).toLongLong();
    if (showCollectionNotice(this, m_services, lineId))
        rerunKeepingCurrent();
}

void LoanDueListPage::sendMessages()
{
    // The explanation is shown first, even when no line is listed.
    m_services.prompter.information(MessageTargets::explanation());
    std::vector<MessageTargets::DueLine> lines;
    const GridModel &model = m_grid->model();
    // Only the rows the grid shows are used, in shown order, each mapped back to its m_rows entry.
    for (int shown = 0; shown < model.shownRowCount(); ++shown) {
        const LoanDueRow &row = m_rows.at(static_cast<std::size_t>(model.sourceRow(shown)));
        // A missing due date is passed as no date.
        lines.push_back({row.clientName,
                         row.dueDate ? std::optional<Date>(row.dueDate->date()) : std::nullopt,
                         row.amountDue, row.amountRepaid});
    }
    QStringList targets;
    // With no database or no lines, targets stay empty, and the send window still opens.
    if (m_services.database && !lines.empty()) {
        try {
            targets = MessageTargets::build(*m_services.database, lines);
        } catch (const StoreError &) {
            // A customer whose mobile cannot be read is left out, as one without a mobile is.
        }
    }
    showMessageSend(this, m_services, targets);
}

FinancingDueListPage::FinancingDueListPage(const WindowServices &services, WindowOpener &windows,
                                           QWidget *parent)
    : DueListPage(services, windows, QStringLiteral("financingDue"),
                  QStringLiteral("包含起始日期之前未支付记录"), QStringLiteral("拆借人"), parent)
{
    m_grid->setColumns(gridColumns(FinancingDueListQuery::columns()));
    m_grid->setControlName(QStringLiteral("financingDueGrid"), QStringLiteral("利息支付日程表"));

    const bool confirm = windows.canOpen(WindowKind::FinancingPayment);
    connect(addButton(QStringLiteral("查询(&Q)"), QStringLiteral("Query")), &QPushButton::clicked,
            this, [this] { runQuery(); });
    connect(addButton(QStringLiteral("支付确认"), QStringLiteral("Payment"), confirm),
            &QPushButton::clicked, this, [this] { confirmPayment(); });
    addListOutputButtons();
    if (confirm)
        connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] { confirmPayment(); });
    setPicker(WindowKind::ProviderPicker, [this] { return m_windows.pickProvider(); });
}

// Unlike the loan list, this list keeps no copy of its rows.
void FinancingDueListPage::runQuery()
{
    markLoaded();
    if (!m_services.database) {
        m_grid->closeRows();
        return;
    }
    try {
        m_grid->setRows(gridRows(FinancingDueListQuery::columns(),
                                 FinancingDueListQuery(*m_services.database).run(filter())));
    } catch (const StoreError &) {
        // The list stays empty; a due list reports no read error.
        m_grid->closeRows();
    }
}

void FinancingDueListPage::confirmPayment()
{
    // The financing id comes from the current row's MainID, as in confirmOnCurrent.
    confirmOnCurrent(
        [this](qint64 financingId) { return m_windows.confirmFinancingPayment(financingId); });
}

} // namespace lend
