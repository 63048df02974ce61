// Every message box, Yes/No question, input box and file or folder chooser of the program
// goes through this interface. The program shows real dialogs (QtPrompter); window tests
// answer from a script (ScriptedPrompter) and check the exact texts the user would see.
#pragma once

#include <QString>

namespace lend {

class Prompter
{
public:
    virtual ~Prompter();

    // Message boxes with one button, captioned with the application title.
    virtual void information(const QString &text) = 0;
    virtual void warning(const QString &text) = 0;
    // A warning box with Yes and No; true for Yes. Closing the box any other way is No.
    virtual bool question(const QString &text) = 0;
    // The masked password box: whatever is in it when it closes, by either of its buttons.
    virtual QString password(const QString &caption, const QString &prompt) = 0;
    // A plain input box; cancelling gives back `initial`, as such a box always has.
    virtual QString input(const QString &caption, const QString &prompt,
                          const QString &initial) = 0;
    // File choosers: the chosen path, or empty when cancelled. `filter` is in Qt's form, e.g.
    // "禾川借贷数据库备份(*.JDBK)". Saving asks before overwriting an existing file.
    virtual QString openFile(const QString &caption, const QString &folder,
                             const QString &filter) = 0;
    virtual QString saveFile(const QString &caption, const QString &proposedPath,
                             const QString &filter, const QString &defaultSuffix) = 0;
    // The chosen folder without a trailing separator, or empty when cancelled.
    virtual QString chooseFolder(const QString &caption, const QString &startFolder) = 0;
};

} // namespace lend
