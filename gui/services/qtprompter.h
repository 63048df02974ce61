// The prompter of the running program: standard Qt dialogs, message boxes captioned with the
// application title, and the program's own password box. A modal box runs its own event loop
// and may stay open for long; one asked for while a transaction is open on the watched
// connection would hold the database locked all that time, which is a fault of the caller:
// it is reported (an assertion in a debug build, a warning otherwise) and the box is shown.
#pragma once

#include "gui/services/prompter.h"

#include <QPointer>
#include <QWidget>

namespace lend {

class Database;

class QtPrompter : public Prompter
{
public:
    // `parent` is the window the dialogs belong to; null before the main window exists.
    explicit QtPrompter(QWidget *parent = nullptr);

    // The program's connection, once the start sequence has opened it; null watches none.
    void watchTransactions(const Database *database) { m_database = database; }

    void information(const QString &text) override;
    void warning(const QString &text) override;
    bool question(const QString &text) override;
    QString password(const QString &caption, const QString &prompt) override;
    QString input(const QString &caption, const QString &prompt, const QString &initial) override;
    QString openFile(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFile(const QString &caption, const QString &proposedPath, const QString &filter,
                     const QString &defaultSuffix) override;
    QString chooseFolder(const QString &caption, const QString &startFolder) override;

private:
    void checkNoTransaction(const QString &text) const;

    QPointer<QWidget> m_parent;
    const Database *m_database = nullptr;
};

} // namespace lend
