// The password box asked at login and before the administrative commands. Both buttons close
// it and the caller compares whatever was typed: cancelling with an empty box is simply a
// wrong password.
#pragma once

#include <QDialog>

class QLineEdit;

namespace lend {

class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    PasswordDialog(const QString &caption, const QString &prompt, QWidget *parent = nullptr);

    QString password() const;

    // Shows the box modally and returns what is in it when it closes, by either button.
    static QString askPassword(const QString &caption, const QString &prompt,
                               QWidget *parent = nullptr);

private:
    QLineEdit *m_password;
};

} // namespace lend
