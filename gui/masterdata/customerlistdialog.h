// The customer list ("客户信息管理") in its three modes: maintenance from the main window's
// menu, the picker of the main window's customer filters ("选择受让人信息": add, edit and delete
// hidden, "选中(&S)" shown) and the loan editor's picker (add, edit and delete kept, so that a
// missing customer is created on the spot). The query, the delete guard and the texts are the
// engine's (CustomerListQuery, CustomerStore); the editor opens through a function given in.
#pragma once

#include "core/store/customerlistquery.h"
#include "gui/services/windowopener.h"
#include "gui/services/windowservices.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lend {

class DataGrid;

enum class CustomerListMode { Maintenance, Pick, PickForLoan };

class CustomerListDialog : public QDialog
{
    Q_OBJECT
public:
    // The customer editor on a key (-1: a new customer); true when it saved.
    using EditCustomer = std::function<bool(qint64 id)>;

    CustomerListDialog(const WindowServices &services, CustomerListMode mode,
                       QWidget *parent = nullptr);
    void setEditor(EditCustomer edit) { m_edit = std::move(edit); }

    // The first load, without a condition; false (after "读取数据发生错误！") when it failed.
    bool load();
    // "查询(&Q)": the list under the filter bar's conditions.
    void runQuery();
    void addCustomer();
    void editCurrent();
    void deleteCurrent();
    void pickCurrent();

    // The picked customer; nothing unless "选中(&S)" (or a double-click in a picker) closed it.
    const std::optional<ChosenParty> &chosen() const { return m_chosen; }

private:
    bool picking() const { return m_mode != CustomerListMode::Maintenance; }
    bool showRows(const CustomerListFilter &filter);
    void activateCurrent();

    const WindowServices &m_services;
    CustomerListMode m_mode;
    EditCustomer m_edit;
    QLineEdit *m_text;
    QComboBox *m_area;
    DataGrid *m_grid;
    std::optional<ChosenParty> m_chosen;
};

// The entry points: each builds the list, loads it (the window shows only when that
// succeeds) and runs it modally.
void showCustomerList(const WindowServices &services, QWidget *parent);
std::optional<ChosenParty> pickCustomer(const WindowServices &services, QWidget *parent,
                                        CustomerListMode mode);

} // namespace lend
