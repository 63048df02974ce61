/*
 * Runs the fund provider window: a class tree on the left whose current node filters the provider
 * grid on the right. The tree's buttons write classes through ProviderClassStore, and the list's
 * buttons write providers through ProviderStore. The tree has a "全部" node with no class data,
 * holding the classes classTree puts in its loose list; each root class sits at top level with its
 * children below, and every class node keeps its code and parent code under kClassRole.
 * listProviders reads the current node and the filter text afresh each time, so changes to the
 * tree or the grid end by calling it. The provider editor and the class picker come in through
 * Dialogs, which runProviderWindow wires to the dialog it runs.
 */
#include "gui/masterdata/providerdialog.h"

#include "core/store/providerlistquery.h"
#include "core/store/providerstore.h"
#include "core/store/storeerror.h"
#include "gui/masterdata/classpickerdialog.h"
#include "gui/masterdata/providereditdialog.h"
#include "gui/services/prompter.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/enterkeys.h"
#include "gui/widgets/listgrid.h"
#include "gui/widgets/sorttoggle.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lend {

namespace {

// The role under which a class node stores {typeCode, parentCode} as a QStringList. The "全部" node
// has nothing there, and that is how classOf tells it apart.
constexpr int kClassRole = Qt::UserRole;

// An empty hint leaves the tooltip empty. As in the customer list, autoDefault is off so Enter is
// left to onEnterKey.
QPushButton *button(const QString &caption, const QString &name, const QString &hint = {})
{
    auto *b = new QPushButton(caption);
    nameButton(b, name);
    b->setAutoDefault(false);
    b->setToolTip(hint);
    return b;
}

} // namespace

ProviderDialog::ProviderDialog(const WindowServices &services, bool picking, Dialogs dialogs,
                               QWidget *parent)
    : QDialog(parent), m_services(services), m_picking(picking), m_dialogs(std::move(dialogs))
{
    setWindowTitle(QStringLiteral("拆借人档案维护"));
    m_tree = new QTreeWidget;
    m_tree->setHeaderHidden(true);
    nameControl(m_tree, QStringLiteral("providerClassTree"), QStringLiteral("拆借人资料分类"));
    QPushButton *addRoot = button(QStringLiteral("添加根"), QStringLiteral("classAddRootButton"),
                                  QStringLiteral("添加根分组"));
    QPushButton *addChild =
        button(QStringLiteral("添加下级"), QStringLiteral("classAddChildButton"),
               QStringLiteral("添加下级分组"));
    QPushButton *rename = button(QStringLiteral("修改"), QStringLiteral("classRenameButton"),
                                 QStringLiteral("修改分组名称"));
    QPushButton *removeClass = button(QStringLiteral("删除"), QStringLiteral("classDeleteButton"),
                                      QStringLiteral("删除选定分组"));
    auto *classButtons = new QHBoxLayout;
    for (QPushButton *b : {addRoot, addChild, rename, removeClass})
        classButtons->addWidget(b);
    auto *classGroup = new QGroupBox(QStringLiteral("拆借人资料分类"));
    auto *classLayout = new QVBoxLayout(classGroup);
    classLayout->addWidget(m_tree, 1);
    classLayout->addLayout(classButtons);

    m_filter = new QLineEdit;
    m_filter->setObjectName(QStringLiteral("providerFilterEdit"));
    auto *filterLabel = new QLabel(QStringLiteral("供应商名称/简码"));
    filterLabel->setBuddy(m_filter);
    QPushButton *filter = button(QStringLiteral("过滤"), QStringLiteral("providerFilterButton"));
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter, 1);
    filterRow->addWidget(filter);
    m_grid = new DataGrid;
    setupGrid(*m_grid);
    m_grid->setSortToggle(&SortToggle::shared());
    m_grid->setColumns(gridColumns(ProviderListQuery::columns()));
    m_grid->setControlName(QStringLiteral("providerGrid"), QStringLiteral("拆借人资料列表"));
    QPushButton *move = button(QStringLiteral("变更分类"), QStringLiteral("providerMoveButton"));
    m_add = button(QStringLiteral("增加(&A)"), QStringLiteral("providerAddButton"));
    m_add->setEnabled(false); // until a class is chosen
    QPushButton *edit = button(QStringLiteral("修改(&E)"), QStringLiteral("providerEditButton"));
    QPushButton *remove =
        button(QStringLiteral("删除(&D)"), QStringLiteral("providerDeleteButton"));
    QPushButton *pick = button(QStringLiteral("选中(&S)"), QStringLiteral("providerPickButton"));
    pick->setVisible(picking);
    QPushButton *close = button(QStringLiteral("关闭(&X)"), QStringLiteral("providerCloseButton"));
    auto *listButtons = new QHBoxLayout;
    listButtons->addStretch(1);
    for (QPushButton *b : {move, m_add, edit, remove, pick, close})
        listButtons->addWidget(b);
    auto *listGroup = new QGroupBox(QStringLiteral("拆借人资料列表"));
    auto *listLayout = new QVBoxLayout(listGroup);
    listLayout->addLayout(filterRow);
    listLayout->addWidget(m_grid, 1);
    listLayout->addLayout(listButtons);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(classGroup, 1);
    layout->addWidget(listGroup, 3);
    resize(1000, 560);

    // A click makes the item current and lists its providers. The add button is enabled the first
    // time a class node is clicked and is not disabled again; addProvider itself refuses when "全部"
    // is current.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        m_tree->setCurrentItem(item);
        if (classOf(item))
            m_add->setEnabled(true);
        listProviders();
    });
    connect(addRoot, &QPushButton::clicked, this, &ProviderDialog::addRootClass);
    connect(addChild, &QPushButton::clicked, this, &ProviderDialog::addChildClass);
    connect(rename, &QPushButton::clicked, this, &ProviderDialog::renameClass);
    connect(removeClass, &QPushButton::clicked, this, &ProviderDialog::deleteClass);
    connect(filter, &QPushButton::clicked, this, &ProviderDialog::listProviders);
    onEnterKey(m_filter, [this] { listProviders(); });
    connect(move, &QPushButton::clicked, this, &ProviderDialog::moveCurrent);
    connect(m_add, &QPushButton::clicked, this, &ProviderDialog::addProvider);
    connect(edit, &QPushButton::clicked, this, &ProviderDialog::editCurrent);
    connect(remove, &QPushButton::clicked, this, &ProviderDialog::deleteCurrent);
    connect(pick, &QPushButton::clicked, this, &ProviderDialog::pickCurrent);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &ProviderDialog::activateCurrent);
    onEnterKey(m_grid->view(), [this] { activateCurrent(); });
}

// Rebuilds the class from the node: code and parent code from kClassRole, name from the node text,
// and level 0 when the parent code is empty, else 1. Example: data {"X", ""} gives a root, while
// {"Y", "X"} gives a child of X.
std::optional<ProviderClass> ProviderDialog::classOf(const QTreeWidgetItem *item)
{
    if (!item || !item->data(0, kClassRole).isValid())
        return std::nullopt;
    const QStringList parts = item->data(0, kClassRole).toStringList();
    return ProviderClass{parts.at(0), item->text(0), parts.at(1), parts.at(1).isEmpty() ? 0 : 1};
}

// Adds a node for the class under the given node, or at top level when under is null. Roots get a
// folder icon and children a file icon.
QTreeWidgetItem *ProviderDialog::classItem(const ProviderClass &cls, QTreeWidgetItem *under)
{
    auto *item = under ? new QTreeWidgetItem(under) : new QTreeWidgetItem(m_tree);
    item->setText(0, cls.typeName);
    item->setData(0, kClassRole, QStringList{cls.typeCode, cls.parentCode});
    item->setIcon(0,
                  style()->standardIcon(cls.isRoot() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
    return item;
}

QTreeWidgetItem *ProviderDialog::selectedNode() const
{
    return m_tree->currentItem();
}

std::optional<ProviderClass> ProviderDialog::selectedClass() const
{
    return classOf(selectedNode());
}

// Every class is read before the tree is touched, so a failed read leaves the tree as it was and
// returns false. A missing database is thrown as a StoreError so that it takes the same path.
bool ProviderDialog::load()
{
    QList<ProviderClass> classes;
    try {
        if (!m_services.database)
            throw StoreError(QStringLiteral("no database"));
        classes = ProviderClassStore(*m_services.database).classes();
    } catch (const StoreError &) {
        m_services.prompter.warning(QStringLiteral("读取数据发生错误！"));
        return false;
    }
    m_tree->clear();
    // "全部" is created first, so it is the first top-level item. With no kClassRole data, it lists
    // providers of every class.
    auto *all = new QTreeWidgetItem(m_tree);
    all->setText(0, QStringLiteral("全部"));
    const ProviderClassTree tree = classTree(classes);
    for (const ProviderClass &loose : tree.loose)
        classItem(loose, all);
    for (const ProviderClassNode &root : tree.roots) {
        QTreeWidgetItem *item = classItem(root.node, nullptr);
        for (const ProviderClass &child : root.children)
            classItem(child, item);
    }
    // Making "全部" current before listProviders makes the first list unfiltered by class;
    // listProviders would return early with no current node.
    m_tree->setCurrentItem(all);
    listProviders();
    return true;
}

void ProviderDialog::listProviders()
{
    // Does nothing without a database or a current node. Otherwise the filter gets the current
    // class's code (none for "全部") plus the filter text.
    if (!m_services.database || !selectedNode())
        return;
    ProviderListFilter filter;
    if (const std::optional<ProviderClass> cls = selectedClass())
        filter.typeCode = cls->typeCode;
    filter.nameOrCode = m_filter->text();
    try {
        const auto rows = ProviderListQuery(*m_services.database).run(filter);
        m_grid->setRows(gridRows(ProviderListQuery::columns(), rows));
    } catch (const StoreError &) {
        // A failed read empties the grid through closeRows and shows the class store's failure
        // text.
        m_grid->closeRows();
        m_services.prompter.warning(ProviderClassStore::failureText());
    }
}

void ProviderDialog::addRootClass()
{
    const QString caption = ProviderClassStore::rootPrompt();
    const QString name = m_services.prompter.input(caption, caption, QString());
    // An empty name from the prompter ends the step with no write.
    if (name.isEmpty())
        return;
    ProviderClassStore::Outcome outcome;
    try {
        outcome = ProviderClassStore(*m_services.database).addRoot(name);
    } catch (const StoreError &) {
        m_services.prompter.warning(ProviderClassStore::failureText());
        return;
    }
    // The store reports a refusal as an outcome with no stored class plus the refusal text, not as
    // an exception.
    if (!outcome.stored) {
        m_services.prompter.warning(outcome.refusal);
        return;
    }
    // The new root is appended at top level after the existing nodes. If nothing was current, the
    // first top-level item, "全部", becomes current and the list is refreshed.
    classItem(*outcome.stored, nullptr);
    if (!selectedNode()) {
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
        listProviders();
    }
}

void ProviderDialog::addChildClass()
{
    // Needs a current root class. Nothing happens on "全部" or with no selection, and a child class
    // gets the one-level warning, so this button never makes a third level.
    const std::optional<ProviderClass> root = selectedClass();
    if (!root)
        return;
    if (!root->isRoot()) {
        m_services.prompter.warning(ProviderClassStore::childOfChildText());
        return;
    }
    const QString caption = ProviderClassStore::childPrompt();
    const QString name = m_services.prompter.input(caption, caption, QString());
    if (name.isEmpty())
        return;
    ProviderClassStore::Outcome outcome;
    try {
        outcome = ProviderClassStore(*m_services.database).addChild(root->typeCode, name);
    } catch (const StoreError &) {
        m_services.prompter.warning(ProviderClassStore::failureText());
        return;
    }
    if (!outcome.stored) {
        m_services.prompter.warning(outcome.refusal);
        return;
    }
    // The child node goes under the still-current root, which is then expanded to show it; the
    // provider list is not reread.
    classItem(*outcome.stored, selectedNode());
    selectedNode()->setExpanded(true);
}

void ProviderDialog::renameClass()
{
    const std::optional<ProviderClass> cls = selectedClass();
    if (!cls)
        return;
    const QString caption = ProviderClassStore::renamePrompt();
    // The prompt starts with the current name, and an empty answer leaves the class unchanged.
    const QString name = m_services.prompter.input(caption, caption, cls->typeName);
    if (name.isEmpty())
        return;
    ProviderClassStore::Outcome outcome;
    try {
        outcome = ProviderClassStore(*m_services.database).rename(cls->typeCode, name);
    } catch (const StoreError &) {
        m_services.prompter.warning(ProviderClassStore::failureText());
        return;
    }
    if (!outcome.stored) {
        m_services.prompter.warning(outcome.refusal);
        return;
    }
    // Only the node text changes, taken from the stored class; the node's code data stays as it
    // was.
    selectedNode()->setText(0, outcome.stored->typeName);
}

void ProviderDialog::deleteClass()
{
    const std::optional<ProviderClass> cls = selectedClass();
    if (!cls)
        return;
    Prompter &prompter = m_services.prompter;
    ProviderClassStore store(*m_services.database);
    try {
        // Three gates stand before the node goes: a refusal from deleteRefusal, the user's answer,
        // and the result of remove. For remove, HasChildren shows the children text and any other
        // result except Deleted shows the providers text. A StoreError anywhere shows the delete
        // failure text.
        if (const std::optional<QString> refusal = store.deleteRefusal(cls->typeCode)) {
            prompter.warning(*refusal);
            return;
        }
        if (!prompter.question(ProviderClassStore::deleteQuestion()))
            return;
        if (const auto result = store.remove(cls->typeCode);
            result != ProviderClassStore::DeleteResult::Deleted) {
            prompter.warning(result == ProviderClassStore::DeleteResult::HasChildren
                                 ? ProviderClassStore::hasChildrenText()
                                 : ProviderClassStore::hasProvidersText());
            return;
        }
    } catch (const StoreError &) {
        prompter.warning(ProviderClassStore::deleteFailureText());
        return;
    }
    // The node is deleted only after the store reported Deleted. listProviders then lists whatever
    // node the tree holds as current, or nothing if there is none.
    delete selectedNode();
    listProviders();
}

void ProviderDialog::addProvider()
{
    Prompter &prompter = m_services.prompter;
    // The checks run in order: the grid must report isQueried, a node must be current, and that
    // node must be a class rather than "全部".
    if (!m_grid->isQueried()) {
        prompter.warning(QStringLiteral("请先选择一个分类！"));
        return;
    }
    if (!selectedNode()) {
        prompter.warning(QStringLiteral("请首先建立或者选择一个拆借人分类！"));
        return;
    }
    const std::optional<ProviderClass> cls = selectedClass();
    if (!cls) {
        prompter.warning(QStringLiteral("请选择一个分类！"));
        return;
    }
    // A new provider opens on the current class's code with kNewRecord, and a save rereads the
    // list.
    if (m_dialogs.editProvider && m_dialogs.editProvider(cls->typeCode, WindowOpener::kNewRecord))
        listProviders();
}

void ProviderDialog::editCurrent()
{
    Prompter &prompter = m_services.prompter;
    if (!selectedNode()) {
        prompter.warning(QStringLiteral("请首先建立或者选择一个供应商分类！"));
        return;
    }
    if (m_grid->currentRow() < 0) {
        prompter.warning(QStringLiteral("没有可修改的记录！"));
        return;
    }
    // The class code comes from the row's TypeCode column, not from the tree, so a provider listed
    // under "全部" opens on its own class.
    const QString typeCode = m_grid->currentValue(QStringLiteral("TypeCode")).toString();
    const qint64 id = m_grid->currentValue(QStringLiteral("ID")).toLongLong();
    if (m_dialogs.editProvider && m_dialogs.editProvider(typeCode, id))
        listProviders();
}

void ProviderDialog::deleteCurrent()
{
    const int row = m_grid->currentRow();
    // Returns silently without a node or a row, where editCurrent warns.
    if (!selectedNode() || row < 0)
        return;
    Prompter &prompter = m_services.prompter;
    const qint64 id = m_grid->currentValue(QStringLiteral("ID")).toLongLong();
    ProviderStore store(*m_services.database);
    try {
        // Financing under the provider refuses the delete before the question is asked; remove can
        // still refuse afterwards, with the same text.
        if (store.hasFinancing(id)) {
            prompter.warning(ProviderStore::deleteRefusalText());
            return;
        }
        if (!prompter.question(ProviderStore::deleteQuestion()))
            return;
        if (store.remove(id) == ProviderStore::DeleteResult::Refused) {
            prompter.warning(ProviderStore::deleteRefusalText());
            return;
        }
    } catch (const StoreError &) {
        prompter.warning(ProviderStore::deleteFailureText());
        return;
    }
    // The grid row is removed without a new query.
    m_grid->removeRecord(row);
}

void ProviderDialog::moveCurrent()
{
    // Needs a current row and a class picker, and an empty pick cancels. After a successful move
    // the list is reread, so under a class filter the moved provider leaves the grid.
    if (m_grid->currentRow() < 0 || !m_dialogs.pickClass)
        return;
    const std::optional<ProviderClass> target = m_dialogs.pickClass();
    if (!target)
        return;
    try {
        ProviderStore(*m_services.database)
            .moveToClass(m_grid->currentValue(QStringLiteral("ID")).toLongLong(), target->typeCode);
    } catch (const StoreError &) {
        m_services.prompter.warning(ProviderStore::moveFailureText());
        return;
    }
    listProviders();
}

void ProviderDialog::pickCurrent()
{
    if (m_grid->currentRow() < 0)
        return;
    m_chosen = ChosenParty{m_grid->currentValue(QStringLiteral("ID")).toLongLong(),
                           m_grid->currentValue(QStringLiteral("ClientName")).toString()};
    accept();
}

void ProviderDialog::activateCurrent()
{
    if (m_picking)
        pickCurrent();
    else
        editCurrent();
}

namespace {

std::optional<ChosenParty> runProviderWindow(const WindowServices &services, QWidget *parent,
                                             bool picking)
{
    // window starts null and is pointed at the dialog before load. The lambdas capture it by
    // reference, so they pass the running dialog as parent; only the dialog's own buttons call
    // them, after the dialog exists.
    ProviderDialog *window = nullptr;
    ProviderDialog::Dialogs dialogs{
        [&services, &window](const QString &typeCode, qint64 id) {
        return editProvider(services, window, typeCode, id);
        },
        [&services, &window] { return pickProviderClass(services, window); }};
    ProviderDialog dialog(services, picking, std::move(dialogs), parent);
    window = &dialog;
    if (!dialog.load())
        return std::nullopt;
    dialog.exec();
    // Stays empty unless pickCurrent accepted. With picking false the pick button is hidden and
    // activation edits, so nothing is chosen.
    return dialog.chosen();
}

} // namespace

void showProviderList(const WindowServices &services, QWidget *parent)
{
    // The result is discarded; without picking it stays empty anyway.
    runProviderWindow(services, parent, false);
}

std::optional<ChosenParty> pickProvider(const WindowServices &services, QWidget *parent)
{
    return runProviderWindow(services, parent, true);
}

} // namespace lend
