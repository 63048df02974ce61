// Every message box, Yes/No question, input box and file or folder chooser of the program
// goes through this interface. The program shows real dialogs (QtPrompter); window tests
// answer from a script (ScriptedPrompter) and check the exact texts the user would see.
// The message boxes and questions are the engine's Prompts, so a window hands its prompter
// to the editor sessions as it is; they are captioned with the application title.
#pragma once

#include "core/services/prompts.h"

#include <QString>

namespace lend {

class Prompter : public Prompts
{
public:
    ~Prompter() override;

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
