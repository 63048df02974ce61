#include "gui/mainwin/listpages.h"

#include "core/store/clerklistquery.h"
#include "core/store/giveupmark.h"
#include "core/store/recorddeletion.h"
#include "gui/printing/gridpreviewdialog.h"
#include "gui/services/prompter.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/listgrid.h"
#include "gui/widgets/sorttoggle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace lend {

namespace {

QLabel *label(const char *text)
{
    return new QLabel(QString::fromUtf8(text));
}

} // namespace

ListPage::ListPage(const ListPageContext &context, const QString &billLabel, const QString &partyLabel,
                   const QStringList &statusItems, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    auto *outer = new QVBoxLayout(this);
    m_filterRow = new QHBoxLayout;
    outer->addLayout(m_filterRow);
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);

    m_bill = new QLineEdit;
    m_party = new QLineEdit;
    m_clerk = new QComboBox;
    m_clerk->setEditable(true);
    m_clerk->setMinimumWidth(90);
    m_useDates = new QCheckBox(QStringLiteral("登记时间"));
    m_from = new QDateEdit;
    m_to = new QDateEdit;
    for (QDateEdit *edit : {m_from, m_to}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
    }
    m_needsAttention = new QCheckBox(QStringLiteral("需立即处理"));
    m_status = new QComboBox;
    m_status->addItems(statusItems);

    m_filterRow->addWidget(new QLabel(billLabel));
    m_filterRow->addWidget(m_bill);
    m_filterRow->addWidget(new QLabel(partyLabel));
    m_filterRow->addWidget(m_party);
    m_filterRow->addWidget(label("业务经办"));
    m_filterRow->addWidget(m_clerk);
    m_filterRow->addWidget(m_useDates);
    m_filterRow->addWidget(m_from);
    m_filterRow->addWidget(label("至"));
    m_filterRow->addWidget(m_to);
    m_filterRow->addWidget(m_needsAttention);
    m_filterRow->addWidget(label("状态"));
    m_filterRow->addWidget(m_status);

    m_grid = new DataGrid;
    setupGrid(*m_grid);
    m_grid->setSortToggle(&SortToggle::shared());
    body->addWidget(m_grid, 1);
    m_buttons = new QVBoxLayout;
    body->addLayout(m_buttons);

    // Enter in a text box runs the query; so does a click on the date, status and clerk boxes.
    for (QLineEdit *edit : {m_bill, m_party})
        connect(edit, &QLineEdit::returnPressed, this, [this] { runQuery(); });
    connect(m_clerk->lineEdit(), &QLineEdit::returnPressed, this, [this] { runQuery(); });
    connect(m_clerk, &QComboBox::activated, this, [this] { runQuery(); });
    connect(m_status, &QComboBox::activated, this, [this] { runQuery(); });
    addQueryTrigger(m_useDates);
    addQueryTrigger(m_needsAttention);
}

void ListPage::addQueryTrigger(QCheckBox *box)
{
    connect(box, &QCheckBox::clicked, this, [this] { runQuery(); });
}

void ListPage::setDefaultFilters()
{
    const QDate today = m_context.clock->today().toQDate();
    m_from->setDate(today.addDays(-30));
    m_to->setDate(today);
    m_useDates->setChecked(false);
    m_needsAttention->setChecked(false);
    m_status->setCurrentIndex(0);
}

std::optional<DateRange> ListPage::entryDates() const
{
    if (!m_useDates->isChecked())
        return std::nullopt;
    return DateRange{Date::fromQDate(m_from->date()), Date::fromQDate(m_to->date())};
}

void ListPage::showNeedsAttentionTakeover()
{
    if (!m_needsAttention->isChecked())
        return;
    m_useDates->setChecked(false);
    m_status->setCurrentIndex(0);
}

void ListPage::queryFailed()
{
    m_grid->closeRows();
    m_context.prompter->warning(QStringLiteral("读取数据库发生错误！"));
}

QPushButton *ListPage::addButton(const QString &caption, bool enabled)
{
    auto *button = new QPushButton(caption);
    button->setEnabled(enabled);
    m_buttons->addWidget(button);
    return button;
}

void ListPage::exportToExcel()
{
    exportGridToExcel(m_context.caption, *m_grid, *m_context.prompter, *m_context.opener);
}

void ListPage::previewGrid()
{
    lend::previewGrid(m_context.caption, *m_grid, *m_context.prompter);
}

void ListPage::addListOutputButtons()
{
    connect(addButton(QStringLiteral("发送Excel")), &QPushButton::clicked, this, [this] { exportToExcel(); });
    connect(addButton(QStringLiteral("打印列表")), &QPushButton::clicked, this,
            [this] { printGridList(*m_grid, *m_context.prompter); });
}

void ListPage::setGridMenu(const std::function<void()> &exportList, const std::function<void()> &printList)
{
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this, exportList, printList](const QPoint &at) {
        QMenu menu;
        connect(menu.addAction(QStringLiteral("发送Excel")), &QAction::triggered, this, exportList);
        connect(menu.addAction(QStringLiteral("打印")), &QAction::triggered, this, printList);
        menu.exec(m_grid->mapToGlobal(at));
    });
}

void ListPage::deleteCurrentRecord(RecordDeletion::Kind kind)
{
    if (!m_context.db || m_grid->currentRow() < 0)
        return;
    const qint64 id = m_grid->currentValue(QStringLiteral("ID")).toLongLong();
    Prompter &prompter = *m_context.prompter;
    try {
        if (RecordDeletion::hasSettledLines(*m_context.db, kind, id)) {
            prompter.warning(RecordDeletion::refusalText(kind));
            return;
        }
        if (!prompter.question(RecordDeletion::questionText(kind)))
            return;
        if (RecordDeletion::remove(*m_context.db, kind, id) == RecordDeletion::Result::Refused) {
            prompter.warning(RecordDeletion::refusalText(kind));
            return;
        }
    } catch (const StoreError &) {
        prompter.warning(RecordDeletion::failureText());
        return;
    }
    runQuery();
}

LoanListPage::LoanListPage(const ListPageContext &context, QWidget *parent)
    : ListPage(context, QStringLiteral("借贷单号"), QStringLiteral("客户名称"),
               {QStringLiteral("待归还"), QStringLiteral("已全还"), QStringLiteral("全部")}, parent)
{
    m_includeGivenUp = new QCheckBox(QStringLiteral("含已放弃"));
    m_filterRow->addWidget(m_includeGivenUp);
    m_filterRow->addStretch(1);
    addQueryTrigger(m_includeGivenUp);

    m_grid->setColumns(gridColumns(LoanListQuery::columns()));
    m_grid->setHint(QStringLiteral("鼠标双击编辑/查看合同资料"));

    connect(addButton(QStringLiteral("查询(&Q)")), &QPushButton::clicked, this, [this] { runQuery(); });
    // The loan editor and the repayment confirmation open from here once they exist.
    addButton(QStringLiteral("增加(&A)"), false);
    addButton(QStringLiteral("修改(&E)"), false);
    connect(addButton(QStringLiteral("删除(&D)")), &QPushButton::clicked, this, [this] { deleteCurrent(); });
    addButton(QStringLiteral("回款确认"), false);
    connect(addButton(QStringLiteral("放弃标记")), &QPushButton::clicked, this, [this] { toggleGiveUp(); });
    addListOutputButtons();
    connect(addButton(QStringLiteral("打印")), &QPushButton::clicked, this, [this] { previewGrid(); });
    m_buttons->addStretch(1);

    if (m_context.db)
        m_clerk->addItems(ClerkListQuery(*m_context.db).loanClerks());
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
    f.hintDays = m_context.values->hintDays;
    f.status = LoanStatusFilter(m_status->currentIndex());
    f.includeGivenUp = m_includeGivenUp->isChecked();
    return f.withNeedsAttentionApplied();
}

void LoanListPage::runQuery()
{
    showNeedsAttentionTakeover();
    if (!m_context.db) {
        queryFailed();
        return;
    }
    try {
        const auto rows = LoanListQuery(*m_context.db, *m_context.clock).run(filter());
        m_grid->setRows(gridRows(LoanListQuery::columns(), rows));
    } catch (const StoreError &) {
        queryFailed();
    }
}

void LoanListPage::deleteCurrent()
{
    deleteCurrentRecord(RecordDeletion::Kind::Loan);
}

void LoanListPage::toggleGiveUp()
{
    if (!m_context.db || m_grid->currentRow() < 0) {
        m_context.prompter->information(GiveUpMark::emptyListMessage());
        return;
    }
    const qint64 id = m_grid->currentValue(QStringLiteral("ID")).toLongLong();
    const int state = m_grid->currentValue(QStringLiteral("SZStu")).toInt();
    const QString name = m_grid->currentValue(QStringLiteral("ClientName")).toString();
    if (!m_context.prompter->question(GiveUpMark::question(name, state)))
        return;
    try {
        GiveUpMark::setState(*m_context.db, id, GiveUpMark::toggled(state));
    } catch (const StoreError &) {
        m_context.prompter->warning(QStringLiteral("存储数据库发生错误！"));
        return;
    }
    runQuery();
}

FinancingListPage::FinancingListPage(const ListPageContext &context, QWidget *parent)
    : ListPage(context, QStringLiteral("拆借单号"), QStringLiteral("拆借人"),
               {QStringLiteral("未付完"), QStringLiteral("已付完"), QStringLiteral("全部")}, parent)
{
    m_class = new QComboBox;
    m_class->addItems({QStringLiteral("外拆"), QStringLiteral("自有"), QStringLiteral("全部")});
    m_class->setCurrentIndex(2);
    m_filterRow->addWidget(label("拆借类别"));
    m_filterRow->addWidget(m_class);
    m_filterRow->addStretch(1);
    connect(m_class, &QComboBox::activated, this, [this] { runQuery(); });

    m_grid->setColumns(gridColumns(FinancingListQuery::columns()));

    connect(addButton(QStringLiteral("查询(&Q)")), &QPushButton::clicked, this, [this] { runQuery(); });
    addButton(QStringLiteral("增加(&A)"), false);
    addButton(QStringLiteral("修改(&E)"), false);
    connect(addButton(QStringLiteral("删除(&D)")), &QPushButton::clicked, this, [this] { deleteCurrent(); });
    addButton(QStringLiteral("利息支付确认"), false);
    addListOutputButtons();
    m_buttons->addStretch(1);

    if (m_context.db)
        m_clerk->addItems(ClerkListQuery(*m_context.db).financingClerks());
    m_clerk->setCurrentText(QString());
}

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
    f.hintDays = m_context.values->hintDays;
    f.status = FinancingStatusFilter(m_status->currentIndex());
    f.providerClass = ProviderClassFilter(m_class->currentIndex());
    return f.withNeedsAttentionApplied();
}

void FinancingListPage::runQuery()
{
    run(filter());
}

void FinancingListPage::runQueryWithoutTexts()
{
    run(filter(false));
}

void FinancingListPage::run(const FinancingListFilter &f)
{
    showNeedsAttentionTakeover();
    if (!m_context.db) {
        queryFailed();
        return;
    }
    try {
        const auto rows = FinancingListQuery(*m_context.db, *m_context.clock).run(f);
        m_grid->setRows(gridRows(FinancingListQuery::columns(), rows));
    } catch (const StoreError &) {
        queryFailed();
    }
}

void FinancingListPage::deleteCurrent()
{
    deleteCurrentRecord(RecordDeletion::Kind::Financing);
}

} // namespace lend
