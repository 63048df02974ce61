// The fund provider window ("拆借人档案维护"): the two-level class tree beside the provider list,
// used to maintain classes and providers and, in selection mode, to pick a provider (the main
// window's provider filters, the financing editor). Classes and providers are written at once,
// one statement at a time, through ProviderClassStore and ProviderStore; the provider editor and
// the class picker open through functions given in.
#pragma once

#include "core/store/providerclassstore.h"
#include "gui/services/windowopener.h"
#include "gui/services/windowservices.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lend {

class DataGrid;

class ProviderDialog : public QDialog
{
    Q_OBJECT
public:
    struct Dialogs
    {
        // The provider editor on a class and a key (-1: a new provider); true when it saved.
        std::function<bool(const QString &typeCode, qint64 id)> editProvider;
        // The class picker; nothing when no class was picked.
        std::function<std::optional<ProviderClass>()> pickClass;
    };

    ProviderDialog(const WindowServices &services, bool picking, Dialogs dialogs,
                   QWidget *parent = nullptr);

    // Builds the class tree and lists every provider; false after "读取数据发生错误！".
    bool load();

    // The class tree's buttons.
    void addRootClass();
    void addChildClass();
    void renameClass();
    void deleteClass();
    // The list for the selected node, under the filter field.
    void listProviders();
    void addProvider();
    void editCurrent();
    void deleteCurrent();
    void moveCurrent(); // "变更分类"
    void pickCurrent();

    const std::optional<ChosenParty> &chosen() const { return m_chosen; }

private:
    // The class of a node; nothing for "全部".
    static std::optional<ProviderClass> classOf(const QTreeWidgetItem *item);
    QTreeWidgetItem *classItem(const ProviderClass &cls, QTreeWidgetItem *under);
    QTreeWidgetItem *selectedNode() const;
    std::optional<ProviderClass> selectedClass() const;
    void activateCurrent();

    const WindowServices &m_services;
    bool m_picking;
    Dialogs m_dialogs;
    QTreeWidget *m_tree;
    QLineEdit *m_filter;
    DataGrid *m_grid;
    QPushButton *m_add;
    std::optional<ChosenParty> m_chosen;
};

// The entry points, as the main window and the financing editor call them.
void showProviderList(const WindowServices &services, QWidget *parent);
std::optional<ChosenParty> pickProvider(const WindowServices &services, QWidget *parent);

} // namespace lend
