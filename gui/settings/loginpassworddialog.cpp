/*
 * Builds the password dialog from three masked line edits and leaves every rule to
 * LoginPasswordChange. confirm hands it the three texts and shows its message, as information on
 * success or as a warning otherwise. It then adjusts the form by result: clearing fields to
 * retype, staying open, or closing. m_changed is set only on a successful change, for the caller
 * to read after exec.
 */
#include "gui/settings/loginpassworddialog.h"

#include "core/store/loginpasswordchange.h"
#include "gui/services/prompter.h"
#include "gui/widgets/controlnames.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lend {

namespace {

// Each edit is parented to the dialog, which owns and deletes it.
QLineEdit *maskedEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

LoginPasswordDialog::LoginPasswordDialog(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_db(db), m_prompter(prompter),
      m_old(maskedEdit(QStringLiteral("oldPasswordEdit"), this)),
      m_new(maskedEdit(QStringLiteral("newPasswordEdit"), this)),
      m_confirmation(maskedEdit(QStringLiteral("confirmPasswordEdit"), this))
{
    setWindowTitle(QStringLiteral("参数修改密码设置"));

    auto *grid = new QGridLayout;
    int row = 0;
    // Each caption and its edit fill one grid row, rows 0 to 2, with the label as buddy of its
    // edit. row ends at 3, which takes the note under the edits.
    for (const auto &[caption, edit] :
         {std::pair{QStringLiteral("原密码"), m_old}, std::pair{QStringLiteral("新密码"), m_new},
          std::pair{QStringLiteral("确认新密码"), m_confirmation}}) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    grid->addWidget(new QLabel(QStringLiteral("初始密码为空或907"), this), row, 1);

    auto *hintBox = new QGroupBox(QStringLiteral("提示"), this);
    auto *hint = new QPlainTextEdit(hintBox);
    hint->setObjectName(QStringLiteral("hintText"));
    hint->setAccessibleName(QStringLiteral("提示"));
    hint->setReadOnly(true);
    hint->setPlainText(QStringLiteral("如果密码修改为初始密码为空（早期版本初始密码\n"
                                      "为907），则表示登陆不需要输入密码！否则，表\n"
                                      "示登陆（清除数据以及还原数据）需要输入密码。"));
    // No wrapping and no scroll bars, because the three lines are broken by hand. The height is
    // three line heights plus a margin, and the width follows the longest line, the third.
    hint->setLineWrapMode(QPlainTextEdit::NoWrap);
    hint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hint->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hint->setFixedHeight(hint->fontMetrics().lineSpacing() * 3 + 16);
    hint->setMinimumWidth(hint->fontMetrics().horizontalAdvance(
                              QStringLiteral("示登陆（清除数据以及还原数据）需要输入密码。")) +
                          24);
    auto *hintLayout = new QVBoxLayout(hintBox);
    hintLayout->addWidget(hint);

    auto *confirmButton = new QPushButton(QStringLiteral("确认(&E)"), this);
    auto *cancelButton = new QPushButton(QStringLiteral("取消(&X)"), this);
    nameButton(confirmButton, QStringLiteral("confirmButton"));
    nameButton(cancelButton, QStringLiteral("cancelButton"));
    // As the default button, confirm is pressed by Enter in any of the edits.
    confirmButton->setDefault(true);
    connect(confirmButton, &QPushButton::clicked, this, &LoginPasswordDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(hintBox);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_old->setFocus();
}

void LoginPasswordDialog::confirm()
{
    using Result = LoginPasswordChange::Result;
    const Result result =
        LoginPasswordChange::change(m_db, m_old->text(), m_new->text(), m_confirmation->text());
    if (result == Result::Changed)
        m_prompter.information(LoginPasswordChange::messageOf(result));
    else
        m_prompter.warning(LoginPasswordChange::messageOf(result));
    switch (result) {
    // Both new entries are cleared for retyping, while the old password stays.
    case Result::ConfirmationDiffers:
        m_new->clear();
        m_confirmation->clear();
        return;
    // A read failure leaves every field as it was and the dialog open.
    case Result::ReadFailed:
        return;
    case Result::WrongOldPassword:
        m_old->clear();
        m_old->setFocus();
        return;
    case Result::Changed:
        m_changed = true;
        accept();
        return;
    // A failed write closes the dialog as rejected, so changed() stays false.
    case Result::WriteFailed:
        reject();
        return;
    }
}

} // namespace lend
