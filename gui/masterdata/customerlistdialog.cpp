/*
 * Builds and runs the customer list as a modal dialog. A filter bar (name or code text, plus an
 * area combo whose last entry means no area condition) drives CustomerListQuery, and its rows fill
 * the DataGrid; the buttons below act on the grid's current row. Add and edit go through the
 * EditCustomer function given to setEditor, and they reload the unfiltered list when it reports a
 * save. Delete asks CustomerStore about loans, asks the user, then drops the row in place. In the
 * picking modes a chosen row's ID and Name go into m_chosen and the dialog accepts. The entry
 * points set the editor and call load before exec, so a failed first read never opens the window.
 */
#include "gui/masterdata/customerlistdialog.h"

#include "core/store/customerlistquery.h"
#include "core/store/customerstore.h"
#include "core/store/storeerror.h"
#include "gui/masterdata/customereditdialog.h"
#include "gui/services/prompter.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/enterkeys.h"
#include "gui/widgets/listgrid.h"
#include "gui/widgets/sorttoggle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lend {

namespace {

// The one warning for every failed list read, whether there is no database or the query throws a
// StoreError.
const QString kReadError = QStringLiteral("读取数据发生错误！");

// autoDefault is turned off, so QDialog does not make a focused button the one that Enter presses;
// Enter in the filter edit and in the grid is handled through onEnterKey instead.
QPushButton *button(const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption);
    nameButton(b, name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

CustomerListDialog::CustomerListDialog(const WindowServices &services, CustomerListMode mode,
                                       QWidget *parent)
    : QDialog(parent), m_services(services), m_mode(mode)
{
    // Only Pick gets the picker title; PickForLoan shares the maintenance title.
    setWindowTitle(mode == CustomerListMode::Pick ? QStringLiteral("选择受让人信息")
                                                  : QStringLiteral("客户信息管理"));
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("customerFilterEdit"));
    auto *textLabel = new QLabel(QStringLiteral("客户名称/简码"));
    textLabel->setBuddy(m_text);
    m_area = new QComboBox;
    m_area->setObjectName(QStringLiteral("customerAreaBox"));
    // The combo holds the area captions with "全部" appended, and runQuery passes the combo index
    // itself as the area class, so caption order must match the area class numbers.
    m_area->addItems(areaClassListCaptions() << QStringLiteral("全部"));
    // Starts on "全部", so the first query from the filter bar carries no area condition.
    m_area->setCurrentIndex(m_area->count() - 1);
    auto *areaLabel = new QLabel(QStringLiteral("区域类别"));
    areaLabel->setBuddy(m_area);
    QPushButton *query = button(QStringLiteral("查询(&Q)"), QStringLiteral("customerQueryButton"));

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(textLabel);
    filterRow->addWidget(m_text, 1);
    filterRow->addWidget(areaLabel);
    filterRow->addWidget(m_area);
    filterRow->addWidget(query);

    m_grid = new DataGrid;
    setupGrid(*m_grid);
    m_grid->setSortToggle(&SortToggle::shared());
    m_grid->setColumns(gridColumns(CustomerListQuery::columns()));
    m_grid->setControlName(QStringLiteral("customerGrid"), QStringLiteral("客户列表"));

    QPushButton *add = button(QStringLiteral("新增(&A)"), QStringLiteral("customerAddButton"));
    QPushButton *modify = button(QStringLiteral("修改(&E)"), QStringLiteral("customerEditButton"));
    QPushButton *remove =
        button(QStringLiteral("删除(&D)"), QStringLiteral("customerDeleteButton"));
    QPushButton *pick = button(QStringLiteral("选中(&S)"), QStringLiteral("customerPickButton"));
    QPushButton *close = button(QStringLiteral("退出(&X)"), QStringLiteral("customerCloseButton"));
    // Only Pick hides add, edit and delete. PickForLoan keeps them beside the pick button, because
    // picking() is true for both picking modes.
    const bool maintains = mode != CustomerListMode::Pick;
    add->setVisible(maintains);
    modify->setVisible(maintains);
    remove->setVisible(maintains);
    pick->setVisible(picking());
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {add, modify, remove, pick, close})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(900, 520);

    connect(query, &QPushButton::clicked, this, &CustomerListDialog::runQuery);
    // activated is emitted only for a user's choice, not for the setCurrentIndex above, so
    // building the dialog runs no query.
    connect(m_area, &QComboBox::activated, this, &CustomerListDialog::runQuery);
    onEnterKey(m_text, [this] { runQuery(); });
    connect(add, &QPushButton::clicked, this, &CustomerListDialog::addCustomer);
    connect(modify, &QPushButton::clicked, this, &CustomerListDialog::editCurrent);
    connect(remove, &QPushButton::clicked, this, &CustomerListDialog::deleteCurrent);
    connect(pick, &QPushButton::clicked, this, &CustomerListDialog::pickCurrent);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Double-click and Enter on the grid share activateCurrent, which picks in either picking mode
    // and edits in Maintenance.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &CustomerListDialog::activateCurrent);
    onEnterKey(m_grid->view(), [this] { activateCurrent(); });
}

// Every list read passes through here. On success the grid shows the query's rows under the
// query's columns. With no database, or on a StoreError, the grid's rows are closed, the warning
// is shown and false goes back to load's callers.
bool CustomerListDialog::showRows(const CustomerListFilter &filter)
{
    if (!m_services.database) {
        m_grid->closeRows();
        m_services.prompter.warning(kReadError);
        return false;
    }
    try {
        const auto rows = CustomerListQuery(*m_services.database).run(filter);
        m_grid->setRows(gridRows(CustomerListQuery::columns(), rows));
        return true;
    } catch (const StoreError &) {
        m_grid->closeRows();
        m_services.prompter.warning(kReadError);
        return false;
    }
}

bool CustomerListDialog::load()
{
    // An empty filter: no name or code text and no area class, whatever the filter bar currently
    // shows.
    return showRows({});
}

void CustomerListDialog::runQuery()
{
    // Example: with three area captions the combo holds four items. Index 1 sets areaClass to 1,
    // while index 3 ("全部") leaves areaClass unset.
    CustomerListFilter filter;
    filter.nameOrCode = m_text->text();
    // The last item is "全部".
    if (m_area->currentIndex() < m_area->count() - 1)
        filter.areaClass = m_area->currentIndex();
    showRows(filter);
}

// m_edit stays empty until setEditor is called; without it, add, and edit below, do nothing.
void CustomerListDialog::addCustomer()
{
    // After a save the whole list shows again; the filter bar keeps what was typed.
    if (m_edit && m_edit(WindowOpener::kNewRecord))
        load();
}

void CustomerListDialog::editCurrent()
{
    // currentRow is negative when the grid has no current row, for instance after an empty result.
    if (m_grid->currentRow() < 0) {
        m_services.prompter.warning(QStringLiteral("没有资料可查看/修改！"));
        return;
    }
    // The key comes from the grid's ID column. After a save the list reloads unfiltered, as it
    // does after add.
    if (m_edit && m_edit(m_grid->currentValue(QStringLiteral("ID")).toLongLong()))
        load();
}

void CustomerListDialog::deleteCurrent()
{
    Prompter &prompter = m_services.prompter;
    const int row = m_grid->currentRow();
    // A missing database is reported with the same text as having no row, before any CustomerStore
    // is built on it.
    if (row < 0 || !m_services.database) {
        prompter.warning(QStringLiteral("没有可删除的信息！"));
        return;
    }
    const qint64 id = m_grid->currentValue(QStringLiteral("ID")).toLongLong();
    const QString name = m_grid->currentValue(QStringLiteral("Name")).toString();
    CustomerStore store(*m_services.database);
    try {
        // The loan check runs before the question, so a customer with loans is refused without
        // asking. A failed check shows the guard failure text and deletes nothing.
        if (store.hasLoans(id)) {
            prompter.warning(CustomerStore::deleteRefusalText());
            return;
        }
    } catch (const StoreError &) {
        prompter.warning(CustomerStore::guardFailureText());
        return;
    }
    if (!prompter.question(CustomerStore::deleteQuestion(name)))
        return;
    try {
        // remove can still refuse, and that refusal is shown with the same text as the check
        // above. Any other result counts as deleted.
        if (store.remove(id) == CustomerStore::DeleteResult::Refused) {
            prompter.warning(CustomerStore::deleteRefusalText());
            return;
        }
    } catch (const StoreError &) {
        prompter.warning(CustomerStore::deleteFailureText());
        return;
    }
    // The row is dropped from the grid without a new query, so the rest of the current result
    // stays as it was.
    m_grid->removeRecord(row);
}

void CustomerListDialog::pickCurrent()
{
    if (m_grid->currentRow() < 0)
        return;
    // Key and name come from the ID and Name columns. accept ends exec, after which chosen()
    // returns them.
    m_chosen = ChosenParty{m_grid->currentValue(QStringLiteral("ID")).toLongLong(),
                           m_grid->currentValue(QStringLiteral("Name")).toString()};
    accept();
}

void CustomerListDialog::activateCurrent()
{
    if (picking())
        pickCurrent();
    else
        editCurrent();
}

namespace {

// The lambda holds services by reference and the list's address as parent, so it may run only
// while both live; the entry points keep the dialog on their stack for that span.
CustomerListDialog::EditCustomer editorFor(const WindowServices &services, QWidget *parent)
{
    return [&services, parent](qint64 id) { return editCustomer(services, parent, id); };
}

} // namespace

void showCustomerList(const WindowServices &services, QWidget *parent)
{
    CustomerListDialog list(services, CustomerListMode::Maintenance, parent);
    // The editor's parent is the list itself, so the customer editor opens over it.
    list.setEditor(editorFor(services, &list));
    // exec runs only after a successful load; a failed read has already shown its warning.
    if (list.load())
        list.exec();
}

std::optional<ChosenParty> pickCustomer(const WindowServices &services, QWidget *parent,
                                        CustomerListMode mode)
{
    CustomerListDialog list(services, mode, parent);
    list.setEditor(editorFor(services, &list));
    if (!list.load())
        return std::nullopt;
    list.exec();
    // Stays empty unless pickCurrent ran before the dialog closed.
    return list.chosen();
}

} // namespace lend
