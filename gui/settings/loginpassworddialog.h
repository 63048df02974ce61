// The password window "参数修改密码设置": the old password, the new one twice, the note on the
// initial password and a hint on what an empty password means. The rules are
// LoginPasswordChange's; the window shows its messages and closes on a change or a failed write.
#pragma once

#include <QDialog>

class QLineEdit;

namespace lend {

class Database;
class Prompter;

class LoginPasswordDialog : public QDialog
{
    Q_OBJECT
public:
    LoginPasswordDialog(Database &db, Prompter &prompter, QWidget *parent = nullptr);

    // "确认(&E)": checks and stores the new password.
    void confirm();
    // Whether the stored password changed, so the program's copy must be read again.
    bool changed() const { return m_changed; }

private:
    Database &m_db;
    Prompter &m_prompter;
    QLineEdit *m_old;
    QLineEdit *m_new;
    QLineEdit *m_confirmation;
    bool m_changed = false;
};

} // namespace lend
