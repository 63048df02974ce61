// The password box asked at login and before the administrative commands. Both buttons close
// it and the caller compares whatever was typed: cancelling with an empty box is simply a
// wrong password.
#pragma once

#include <QDialog>

class QLineEdit;

namespace lend {

class TfrmPassInput : public QDialog
{
    Q_OBJECT
public:
    TfrmPassInput(const QString &caption, const QString &prompt, QWidget *parent = nullptr);

    QString password() const;

    // Shows the box modally and returns what is in it when it closes, by either button.
    static QString PasswordPrompt(const QString &caption, const QString &prompt,
                                  QWidget *parent = nullptr);

private:
    QLineEdit *m_password;
};

} // namespace lend
