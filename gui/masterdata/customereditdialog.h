// The customer editor ("新增/修改客户信息"): every field of the customer in the given tab order
// with Enter as Tab, input limits in GBK bytes, the code following the name's pinyin initials,
// the region picker beside "所 在 地", and the contact grid with its own dialog. Nothing reaches
// the database before "确认", which saves the customer and its contacts in one transaction
// (CustomerStore::save); a refused or failed save leaves the dialog open as it was.
#pragma once

#include "core/store/customerstore.h"
#include "gui/services/windowservices.h"

#include <QDialog>

#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lend {

class DataGrid;

class CustomerEditDialog : public QDialog
{
    Q_OBJECT
public:
    // The region picker (empty: nothing picked) and the contact dialog (nothing: cancelled).
    struct Dialogs
    {
        std::function<QString()> pickRegion;
        std::function<std::optional<Contact>(const Contact &initial)> editContact;
    };

    CustomerEditDialog(const WindowServices &services, Dialogs dialogs, QWidget *parent = nullptr);

    // Opens the customer with that key, or a new one for -1 (or a key no row has); false after
    // "读取数据发生错误！".
    bool load(qint64 id);
    // "确认".
    void save();
    bool saved() const { return m_saved; }

    void pickRegion();
    void addContact();
    void editContact();
    void removeContact();

    // What the fields hold now.
    CustomerRecord record() const;

private:
    QLineEdit *addField(QString Customer::*member, const QString &objectName);
    QLineEdit *field(QString Customer::*member) const;
    void followName();
    void showContacts(int current);
    void enablePicker();

    const WindowServices &m_services;
    Dialogs m_dialogs;
    Customer m_loaded;
    QList<Contact> m_contacts;
    std::vector<std::pair<QString Customer::*, QLineEdit *>> m_fields; // in tab order
    QComboBox *m_area;
    QComboBox *m_sex;
    QPushButton *m_regionButton;
    DataGrid *m_contactGrid;
    bool m_saved = false;
};

// The entry point: the editor for `id` (-1: a new customer); true when it saved.
bool editCustomer(const WindowServices &services, QWidget *parent, qint64 id);

} // namespace lend
