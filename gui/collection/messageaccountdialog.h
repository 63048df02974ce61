// "配置我的短信帐户信息": the text-message gateway account. "保存(&S)" refuses an empty box,
// in the boxes' order, and puts the focus on it; "取消(&X)" and Esc close without a result.
#pragma once

#include "core/services/smsaccount.h"

#include <QDialog>

#include <optional>

class QLineEdit;

namespace lend {

class Prompter;

class MessageAccountDialog : public QDialog
{
    Q_OBJECT
public:
    MessageAccountDialog(const SmsAccount &account, Prompter &prompter, QWidget *parent = nullptr);
    SmsAccount account() const;

    // The edited account when the user saved, nothing on cancel.
    static std::optional<SmsAccount> edit(const SmsAccount &account, Prompter &prompter,
                                          QWidget *parent);

private:
    void save();

    Prompter &m_prompter;
    QLineEdit *m_enterpriseId;
    QLineEdit *m_userName;
    QLineEdit *m_password;
};

} // namespace lend
