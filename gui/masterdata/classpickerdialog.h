// The class picker ("选择分类"), used to move a provider to another class: the provider classes
// sorted by name at each level, without "全部". A class with child classes cannot be picked.
#pragma once

#include "core/store/providerclassstore.h"
#include "gui/services/windowservices.h"

#include <QDialog>

#include <optional>

class QTreeWidget;

namespace lend {

class ClassPickerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ClassPickerDialog(const WindowServices &services, QWidget *parent = nullptr);

    // Builds the tree; false after "读取数据出现错误。".
    bool load();
    // "选中(&S)", a double-click or Enter on the tree.
    void pickCurrent();
    const std::optional<ProviderClass> &picked() const { return m_picked; }

private:
    const WindowServices &m_services;
    QTreeWidget *m_tree;
    std::optional<ProviderClass> m_picked;
};

std::optional<ProviderClass> pickProviderClass(const WindowServices &services, QWidget *parent);

} // namespace lend
