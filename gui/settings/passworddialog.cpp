/*
 * Builds the modal password box, a masked edit under its prompt with a default confirm button and
 * a cancel button, and reads the typed text back afterwards. askPassword creates the box on the
 * stack, runs it with exec and takes the text only after the dialog has closed, so the same text
 * comes back however the box was closed.
 */
#include "gui/settings/passworddialog.h"

#include "gui/widgets/controlnames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lend {

PasswordDialog::PasswordDialog(const QString &caption, const QString &prompt, QWidget *parent)
    : QDialog(parent), m_password(new QLineEdit(this))
{
    setWindowTitle(caption);
    m_password->setObjectName(QStringLiteral("passwordEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMinimumWidth(260);

    auto *label = new QLabel(prompt, this);
    label->setObjectName(QStringLiteral("promptLabel"));
    // The buddy ties the label to the edit, so an accelerator in the prompt text moves focus to
    // the password field.
    label->setBuddy(m_password);

    // Enter presses the default button; Esc rejects the dialog. Either way the text stays.
    auto *confirm = new QPushButton(QStringLiteral("确认(&E)"), this);
    confirm->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    nameButton(confirm, QStringLiteral("confirmButton"));
    nameButton(cancel, QStringLiteral("cancelButton"));
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_password);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to the layout's size hint, so the box cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Focus is requested last, once the edit is in its layout, so typing goes straight into the
    // password field when the box appears.
    m_password->setFocus();
}

QString PasswordDialog::password() const
{
    return m_password->text();
}

QString PasswordDialog::askPassword(const QString &caption, const QString &prompt, QWidget *parent)
{
    PasswordDialog box(caption, prompt, parent);
    // The result of exec is ignored on purpose: accept and reject both fall through to reading the
    // text.
    box.exec();
    return box.password();
}

} // namespace lend
