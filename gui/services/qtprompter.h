// The prompter of the running program: standard Qt dialogs, message boxes captioned with the
// application title, and the program's own password box.
#pragma once

#include "gui/services/prompter.h"

#include <QPointer>
#include <QWidget>

namespace lend {

class QtPrompter : public Prompter
{
public:
    // `parent` is the window the dialogs belong to; null before the main window exists.
    explicit QtPrompter(QWidget *parent = nullptr);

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
    QPointer<QWidget> m_parent;
};

} // namespace lend
