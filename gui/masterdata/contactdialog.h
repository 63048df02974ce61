// The contact dialog ("新增/修改联系人信息") of the customer editor: one further contact person.
// Confirming needs a name; an empty identity number is kept as one blank (confirmedContact).
#pragma once

#include "core/store/customerstore.h"
#include "gui/services/windowservices.h"

#include <QDialog>

#include <optional>

class QLineEdit;

namespace lend {

class ContactDialog : public QDialog
{
    Q_OBJECT
public:
    ContactDialog(const WindowServices &services, QWidget *parent = nullptr);

    // The fields of an existing contact (editing); a new contact starts empty.
    void setContact(const Contact &contact);
    // "确认": refused without a name; otherwise the contact is kept and the dialog closes.
    void confirm();
    const std::optional<Contact> &confirmed() const { return m_confirmed; }

private:
    const WindowServices &m_services;
    Contact m_contact;
    QLineEdit *m_name;
    QLineEdit *m_duty;
    QLineEdit *m_idNumber;
    QLineEdit *m_email;
    QLineEdit *m_workTel;
    QLineEdit *m_mobile;
    QLineEdit *m_fax;
    std::optional<Contact> m_confirmed;
};

// Runs the dialog on `initial`; the contact as confirmed, or nothing when cancelled.
std::optional<Contact> editContact(const WindowServices &services, QWidget *parent,
                                   const Contact &initial);

} // namespace lend
