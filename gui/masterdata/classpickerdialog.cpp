/*
 * Shows the provider classes as a two-level tree and returns the one the user picks.
 * pickProviderClass builds the dialog and calls load, which reads the classes from the shared
 * database and fills the tree; the dialog runs only when that read succeeded. pickCurrent then
 * turns the current item back into a ProviderClass and accepts, so picked stays empty when the
 * dialog is closed any other way. Each item carries its class code and name in its own data roles,
 * so the picked value is rebuilt from the tree alone, with no second read.
 */
#include "gui/masterdata/classpickerdialog.h"

#include "core/store/storeerror.h"
#include "gui/services/prompter.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/enterkeys.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lend {

namespace {

// Each tree item keeps the class code and name under these roles for pickCurrent to read back; the
// name role holds the same text as column 0.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;

} // namespace

ClassPickerDialog::ClassPickerDialog(const WindowServices &services, QWidget *parent)
    : QDialog(parent), m_services(services)
{
    setWindowTitle(QStringLiteral("选择分类"));
    m_tree = new QTreeWidget;
    m_tree->setHeaderHidden(true);
    nameControl(m_tree, QStringLiteral("classPickerTree"), QStringLiteral("拆借人分类"));
    auto *pick = new QPushButton(QStringLiteral("选中(&S)"));
    nameButton(pick, QStringLiteral("classPickButton"));
    auto *close = new QPushButton(QStringLiteral("退出(&X)"));
    nameButton(close, QStringLiteral("classCloseButton"));
    // Neither button is auto-default, so Enter does not press either of them through the dialog's
    // default-button handling.
    for (QPushButton *b : {pick, close})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pick);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
    resize(320, 400);

    connect(pick, &QPushButton::clicked, this, &ClassPickerDialog::pickCurrent);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &ClassPickerDialog::pickCurrent);
    onEnterKey(m_tree, [this] { pickCurrent(); });
}

bool ClassPickerDialog::load()
{
    QList<ProviderClass> classes;
    try {
        // A missing connection takes the same path as a failed read, so both end with the same
        // warning and a false return.
        if (!m_services.database)
            throw StoreError(QStringLiteral("no database"));
        classes = ProviderClassStore(*m_services.database).classes();
    } catch (const StoreError &) {
        m_services.prompter.warning(ProviderClassStore::failureText());
        return false;
    }
    // A null parent puts the item at the top level. Classes for which isRoot holds get the folder
    // icon, and every other class gets the file icon.
    const auto add = [this](const ProviderClass &cls, QTreeWidgetItem *under) {
        auto *item = under ? new QTreeWidgetItem(under) : new QTreeWidgetItem(m_tree);
        item->setText(0, cls.typeName);
        item->setData(0, kCodeRole, cls.typeCode);
        item->setData(0, kNameRole, cls.typeName);
        item->setIcon(
            0, style()->standardIcon(cls.isRoot() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
        return item;
    };
    // Loose classes come first at the top level, then each root with its children one level below
    // it; no deeper level is built.
    const ProviderClassTree tree = sortedByName(classTree(classes));
    for (const ProviderClass &loose : tree.loose)
        add(loose, nullptr);
    for (const ProviderClassNode &root : tree.roots) {
        QTreeWidgetItem *item = add(root.node, nullptr);
        for (const ProviderClass &child : root.children)
            add(child, item);
    }
    m_tree->expandAll();
    // Starting on the first top-level item lets Enter or the pick button act at once; an empty
    // tree has no current item, and pickCurrent then does nothing.
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    return true;
}

void ClassPickerDialog::pickCurrent()
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return;
    // Only items without children can be picked: a loose class, a root with no children, or a
    // child.
    if (item->childCount() > 0) {
        m_services.prompter.warning(ProviderClassStore::pickChildText());
        return;
    }
    const QString code = item->data(0, kCodeRole).toString();
    // The parent code and the trailing 0 or 1 come from the item's place in the tree: a top-level
    // item gets an empty parent code and 0, and a child gets its root's code and 1.
    m_picked =
        ProviderClass{code, item->data(0, kNameRole).toString(),
                      item->parent() ? item->parent()->data(0, kCodeRole).toString() : QString(),
                      item->parent() ? 1 : 0};
    accept();
}

std::optional<ProviderClass> pickProviderClass(const WindowServices &services, QWidget *parent)
{
    ClassPickerDialog picker(services, parent);
    if (!picker.load())
        return std::nullopt;
    // The exec result is not checked, because picked is set only by pickCurrent just before it
    // accepts; rejecting leaves it empty.
    picker.exec();
    return picker.picked();
}

} // namespace lend
