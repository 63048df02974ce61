// How an editor session talks to its user. The window passes its prompter; the command line
// answers every question with Yes and prints every message.
#pragma once

#include <QString>

namespace lend {

class EditorPrompts
{
public:
    virtual ~EditorPrompts() = default;
    virtual void message(const QString &text) = 0;
    // A warning with Yes and No; true for Yes.
    virtual bool confirm(const QString &question) = 0;
};

} // namespace lend
