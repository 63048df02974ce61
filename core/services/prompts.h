// How the engine talks to its user: message boxes and Yes/No questions. The windows' Prompter
// is one; the command line answers every question with Yes and prints the warnings of a refused
// operation.
#pragma once

#include <QString>

namespace lend {

class Prompts
{
public:
    virtual ~Prompts() = default;

    // Message boxes with one button: a notice, and a refusal or a failure.
    virtual void information(const QString &text) = 0;
    virtual void warning(const QString &text) = 0;
    // A warning box with Yes and No; true for Yes. Closing the box any other way is No.
    virtual bool question(const QString &text) = 0;
};

} // namespace lend
