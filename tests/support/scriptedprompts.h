// Editor prompts for tests: records every text and answers questions from a script
// (Yes when the script is empty).
#pragma once

#include "core/services/editorprompts.h"

#include <QList>
#include <QStringList>

namespace lend::test {

class ScriptedPrompts final : public EditorPrompts
{
public:
    void message(const QString &text) override { messages << text; }
    bool confirm(const QString &question) override
    {
        questions << question;
        return answers.isEmpty() ? true : answers.takeFirst();
    }

    QStringList messages;
    QStringList questions;
    QList<bool> answers;
};

} // namespace lend::test
