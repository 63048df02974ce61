/*
 * Lets the user edit the three text-message gateway account values in a modal dialog. The static
 * edit() builds the dialog from an existing account, runs it with exec() and, only when it was
 * accepted, reads the boxes back through account(). The save button does not accept directly:
 * save() first asks the entered account for a refusal and, when there is one, warns through the
 * prompter, puts the cursor in the box the refusal names and leaves the dialog open.
 */
#include "gui/collection/messageaccountdialog.h"

#include "gui/services/prompter.h"
#include "gui/widgets/controlnames.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lend {

// The prompter is held by reference, so it must outlive the dialog; edit() ensures this by keeping
// the dialog on its own stack.
MessageAccountDialog::MessageAccountDialog(const SmsAccount &account, Prompter &prompter,
                                           QWidget *parent)
    : QDialog(parent), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("配置我的短信帐户信息"));
    // Each box starts from the passed account, so saving without changes gives back the same
    // values.
    m_enterpriseId = new QLineEdit(account.enterpriseId);
    m_enterpriseId->setObjectName(QStringLiteral("accountEnterpriseEdit"));
    m_userName = new QLineEdit(account.userName);
    m_userName->setObjectName(QStringLiteral("accountUserEdit"));
    m_password = new QLineEdit(account.password);
    m_password->setObjectName(QStringLiteral("accountPasswordEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("企业ID"), m_enterpriseId);
    form->addRow(QStringLiteral("用户名称"), m_userName);
    form->addRow(QStringLiteral("登陆密码"), m_password);
    auto *note = new QLabel(
        QStringLiteral("短信供应商开通帐户时告知企业ID、用户名称和登陆密码；测试帐户的初始"
                       "密码请向短信供应商索取。"));
    note->setWordWrap(true);

    auto *save = new QPushButton(QStringLiteral("保存(&S)"));
    nameButton(save, QStringLiteral("accountSaveButton"));
    // As the default button, Enter in any box runs save() rather than closing the dialog.
    save->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消(&X)"));
    nameButton(cancel, QStringLiteral("accountCancelButton"));
    connect(save, &QPushButton::clicked, this, &MessageAccountDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addLayout(buttons);
    m_enterpriseId->setFocus();
}

SmsAccount MessageAccountDialog::account() const
{
    // The braces take the values in the order enterprise ID, user name, password; the boxes must
    // stay in that order or the fields get swapped.
    return {m_enterpriseId->text(), m_userName->text(), m_password->text()};
}

void MessageAccountDialog::save()
{
    // No refusal means the account is acceptable and the dialog closes as accepted.
    const std::optional<SmsAccount::Refusal> refusal = account().refusal();
    if (!refusal) {
        accept();
        return;
    }
    m_prompter.warning(refusal->message);
    // Each refused field moves the cursor to its own box so the user can correct it while the
    // dialog stays open.
    switch (refusal->field) {
    case SmsAccount::Field::EnterpriseId:
        m_enterpriseId->setFocus();
        break;
    case SmsAccount::Field::UserName:
        m_userName->setFocus();
        break;
    case SmsAccount::Field::Password:
        m_password->setFocus();
        break;
    }
}

std::optional<SmsAccount> MessageAccountDialog::edit(const SmsAccount &account, Prompter &prompter,
                                                     QWidget *parent)
{
    MessageAccountDialog dialog(account, prompter, parent);
    // Cancel, Esc and closing the window all give a result other than Accepted and so return
    // nothing.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The boxes are read while the dialog still exists, just before it goes out of scope.
    return dialog.account();
}

} // namespace lend
