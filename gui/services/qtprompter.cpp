/*
 * Shows each of the prompter's boxes with Qt's standard dialogs on the parent window: message
 * boxes titled with the application's display name, passwords through the program's own password
 * box. Every box first passes checkNoTransaction, which looks at the watched connection and
 * reports a box asked for during an open transaction, then shows the box anyway. Cancelling gives
 * back the initial text from the input box and an empty string from the choosers.
 */
#include "gui/services/qtprompter.h"

#include "core/store/database.h"

#include "gui/settings/passworddialog.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace lend {

namespace {
QString title()
{
    return QGuiApplication::applicationDisplayName();
}
} // namespace

QtPrompter::QtPrompter(QWidget *parent) : m_parent(parent) {}

void QtPrompter::checkNoTransaction(const QString &text) const
{
    // No watched connection, or no open transaction, is the normal case and reports nothing; in a
    // release build the assertion below is empty, so only the warning remains.
    if (!m_database || !m_database->inTransaction())
        return;
    qWarning("A modal box was asked for while a database transaction is open: %s",
             qUtf8Printable(text));
    Q_ASSERT_X(false, "QtPrompter", "modal box while a database transaction is open");
}

void QtPrompter::information(const QString &text)
{
    checkNoTransaction(text);
    QMessageBox::information(m_parent, title(), text);
}

void QtPrompter::warning(const QString &text)
{
    checkNoTransaction(text);
    QMessageBox::warning(m_parent, title(), text);
}

bool QtPrompter::question(const QString &text)
{
    checkNoTransaction(text);
    // The Yes/No question carries the warning icon; any result but Yes, such as closing the box
    // with Esc, counts as No.
    return QMessageBox::warning(m_parent, title(), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

QString QtPrompter::password(const QString &caption, const QString &prompt)
{
    checkNoTransaction(prompt);
    return PasswordDialog::askPassword(caption, prompt, m_parent);
}

QString QtPrompter::input(const QString &caption, const QString &prompt, const QString &initial)
{
    checkNoTransaction(prompt);
    bool ok = false;
    const QString entered =
        QInputDialog::getText(m_parent, caption, prompt, QLineEdit::Normal, initial, &ok);
    // An accepted box returns what was typed, even an empty text; only a cancelled one falls back
    // to `initial`.
    return ok ? entered : initial;
}

QString QtPrompter::openFile(const QString &caption, const QString &folder, const QString &filter)
{
    // Choosers have no prompt, so the caption is the text the report names.
    checkNoTransaction(caption);
    return QFileDialog::getOpenFileName(m_parent, caption, folder, filter);
}

QString QtPrompter::saveFile(const QString &caption, const QString &proposedPath,
                             const QString &filter, const QString &defaultSuffix)
{
    checkNoTransaction(caption);
    // A dialog object instead of the static save call, so the default suffix can be set: typing
    // "backup" with suffix "JDBK" gives "backup.JDBK".
    QFileDialog dialog(m_parent, caption, proposedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtPrompter::chooseFolder(const QString &caption, const QString &startFolder)
{
    checkNoTransaction(caption);
    const QString folder = QFileDialog::getExistingDirectory(m_parent, caption, startFolder);
    // An empty result means cancelled and is passed on as it is.
    if (folder.isEmpty())
        return folder;
    // cleanPath drops a trailing separator and folds "." and "..", e.g. "C:/data/" becomes
    // "C:/data".
    return QDir::cleanPath(folder);
}

} // namespace lend
