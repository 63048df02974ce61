/*
 * Edits one contact person in a form of line edits and hands back the confirmed copy. editContact
 * fills the dialog from the initial contact with setContact, runs it, and returns confirmed, which
 * only confirm sets. confirm builds the contact from the stored one plus the typed text and checks
 * it with contactRefusal. On success it stores the contact as confirmedContact returns it, then
 * accepts.
 */
#include "gui/masterdata/contactdialog.h"

#include "gui/services/prompter.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/enterkeys.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lend {

ContactDialog::ContactDialog(const WindowServices &services, QWidget *parent)
    : QDialog(parent), m_services(services)
{
    setWindowTitle(QStringLiteral("新增/修改联系人信息"));
    auto *form = new QFormLayout;
    // Makes one labelled line edit in the form. The name row is built by hand below because it
    // also carries the red required mark.
    const auto field = [form](const QString &label, const QString &name) {
        auto *edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setMinimumWidth(240);
        form->addRow(label, edit); // the label becomes the edit's buddy
        return edit;
    };
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("contactNameEdit"));
    auto *required = new QLabel(QStringLiteral("<span style='color:red'>*</span> 必须填写项目"));
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(required);
    auto *nameLabel = new QLabel(QStringLiteral("姓    名"));
    // Set by hand because this addRow gets a layout rather than the edit, so the label would
    // otherwise have no buddy.
    nameLabel->setBuddy(m_name);
    form->addRow(nameLabel, nameRow);
    m_duty = field(QStringLiteral("职    务"), QStringLiteral("contactDutyEdit"));
    m_idNumber = field(QStringLiteral("身 份 证"), QStringLiteral("contactIdNumberEdit"));
    m_email = field(QStringLiteral("电子邮件"), QStringLiteral("contactEmailEdit"));
    m_workTel = field(QStringLiteral("办公电话"), QStringLiteral("contactWorkTelEdit"));
    m_mobile = field(QStringLiteral("移动电话"), QStringLiteral("contactMobileEdit"));
    m_fax = field(QStringLiteral("传    真"), QStringLiteral("contactFaxEdit"));

    auto *ok = new QPushButton(QStringLiteral("确认"));
    nameButton(ok, QStringLiteral("contactConfirmButton"));
    auto *cancel = new QPushButton(QStringLiteral("取消"));
    nameButton(cancel, QStringLiteral("contactCancelButton"));
    // Neither button is auto-default, so Enter in a field does not press 确认 through the dialog's
    // default-button handling.
    for (QPushButton *b : {ok, cancel})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &ContactDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    installEnterAsTab(this);
}

void ContactDialog::setContact(const Contact &contact)
{
    // Kept whole so that confirm can start from it and keep any member the dialog has no edit for.
    m_contact = contact;
    m_name->setText(contact.name);
    m_duty->setText(contact.duty);
    m_idNumber->setText(contact.idNumber);
    m_email->setText(contact.email);
    m_workTel->setText(contact.workTel);
    m_mobile->setText(contact.mobile);
    m_fax->setText(contact.fax);
}

void ContactDialog::confirm()
{
    // Starts from the contact given to setContact, or from a default Contact when there was none,
    // then overwrites each edited member with the typed text.
    Contact typed = m_contact;
    typed.name = m_name->text();
    typed.duty = m_duty->text();
    typed.idNumber = m_idNumber->text();
    typed.email = m_email->text();
    typed.workTel = m_workTel->text();
    typed.mobile = m_mobile->text();
    typed.fax = m_fax->text();
    // On a refusal the dialog stays open with the typed text, and the focus goes back to the name
    // edit.
    if (const auto refusal = contactRefusal(typed)) {
        m_services.prompter.warning(*refusal);
        m_name->setFocus();
        return;
    }
    m_confirmed = confirmedContact(typed);
    // The identity edit is made to show the number as it was returned, not as it was typed.
    m_idNumber->setText(m_confirmed->idNumber);
    accept();
}

std::optional<Contact> editContact(const WindowServices &services, QWidget *parent,
                                   const Contact &initial)
{
    ContactDialog dialog(services, parent);
    dialog.setContact(initial);
    // The exec result is ignored, because confirmed is set only when confirm accepts; cancelling
    // or closing returns nothing.
    dialog.exec();
    return dialog.confirmed();
}

} // namespace lend
