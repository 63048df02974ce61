/*
 * Plays the prompter for window tests: every box goes through show, which refuses it during a
 * watched open transaction, records it and calls the test's onShown hook. Boxes needing an answer
 * then take the front of one queue shared by Yes/No answers and texts, so the test must queue them
 * in the order the boxes come. Any mismatch, empty queue or forbidden box throws std::logic_error
 * naming the problem and the box's text.
 */
#include "gui/services/scriptedprompter.h"

#include "core/store/database.h"

#include <stdexcept>

namespace lend {

namespace {
// The message reads, for example, ScriptedPrompter: no scripted answer for "Delete?"; the problem
// is Latin-1 text, the box's text is kept as Unicode.
[[noreturn]] void fail(const char *problem, const QString &text)
{
    throw std::logic_error(QStringLiteral("ScriptedPrompter: %1 for \"%2\"")
                               .arg(QLatin1String(problem), text)
                               .toStdString());
}
} // namespace

void ScriptedPrompter::answerQuestion(bool yes)
{
    m_answers.emplace_back(yes);
}

void ScriptedPrompter::answerText(const QString &text)
{
    m_answers.emplace_back(text);
}

QStringList ScriptedPrompter::texts() const
{
    QStringList result;
    for (const Shown &s : m_shown)
        result << s.text;
    return result;
}

void ScriptedPrompter::show(const Shown &shown)
{
    // The check comes before recording, so a refused box never appears in shown().
    if (m_database && m_database->inTransaction())
        fail("a box was asked for while a transaction is open", shown.text);
    m_shown.append(shown);
    // The hook runs before any answer is taken; if it throws, the answer stays queued.
    if (m_onShown)
        m_onShown(shown);
}

void ScriptedPrompter::information(const QString &text)
{
    show({Kind::Information, QString(), text});
}

void ScriptedPrompter::warning(const QString &text)
{
    show({Kind::Warning, QString(), text});
}

bool ScriptedPrompter::question(const QString &text)
{
    show({Kind::Question, QString(), text});
    // The box is already recorded when an empty queue throws, so shown() still lists the question
    // that had no answer.
    if (m_answers.empty())
        fail("no scripted answer", text);
    // A text at the front throws without being popped, leaving the queue as the test left it.
    const bool *yes = std::get_if<bool>(&m_answers.front());
    if (!yes)
        fail("a text was scripted but a Yes/No question came", text);
    const bool answer = *yes;
    m_answers.pop_front();
    return answer;
}

QString ScriptedPrompter::takeText(const Shown &shown)
{
    show(shown);
    if (m_answers.empty())
        fail("no scripted answer", shown.text);
    const QString *text = std::get_if<QString>(&m_answers.front());
    if (!text)
        fail("a Yes/No answer was scripted but a text was asked", shown.text);
    const QString answer = *text;
    m_answers.pop_front();
    return answer;
}

QString ScriptedPrompter::password(const QString &caption, const QString &prompt)
{
    return takeText({Kind::Password, caption, prompt});
}

QString ScriptedPrompter::input(const QString &caption, const QString &prompt,
                                const QString &initial)
{
    return takeText({Kind::Input, caption, prompt, initial});
}

QString ScriptedPrompter::openFile(const QString &caption, const QString &folder,
                                   const QString &filter)
{
    // Choosers record their caption as the text too, so texts() lists them beside the message
    // boxes.
    return takeText({Kind::OpenFile, caption, caption, folder, filter});
}

QString ScriptedPrompter::saveFile(const QString &caption, const QString &proposedPath,
                                   const QString &filter, const QString &)
{
    // The default suffix is not applied: the scripted path comes back exactly as queued.
    return takeText({Kind::SaveFile, caption, caption, proposedPath, filter});
}

QString ScriptedPrompter::chooseFolder(const QString &caption, const QString &startFolder)
{
    return takeText({Kind::Folder, caption, caption, startFolder});
}

} // namespace lend
