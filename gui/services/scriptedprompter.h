// The prompter of window tests: it records every box it is asked to show, in order, and
// answers from a queue filled by the test. A box that needs an answer the script does not
// hold throws, so an unexpected question fails the test instead of passing unnoticed; so does
// any box asked for while a transaction is open on the watched database.
#pragma once

#include "gui/services/prompter.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <variant>

namespace lend {

class Database;

class ScriptedPrompter : public Prompter
{
public:
    enum class Kind { Information, Warning, Question, Password, Input, OpenFile, SaveFile, Folder };

    struct Shown
    {
        Kind kind;
        QString caption;     // empty for message boxes: they always carry the application title
        QString text;        // the message, the prompt, or a chooser's caption
        QString start = {};  // an input box's initial text, a chooser's folder or proposed path
        QString filter = {}; // a file chooser's filter
        bool operator==(const Shown &) const = default;
    };

    // Answers are taken in the order they were queued.
    void answerQuestion(bool yes);
    // For password and input boxes and the choosers; an empty path means "cancelled".
    void answerText(const QString &text);

    // The connection whose open transactions forbid a box; null watches none.
    void watchTransactions(const Database *database) { m_database = database; }
    // Called as each box is shown, before it is answered: the test sees the program as the
    // user would at that moment.
    void setOnShown(std::function<void(const Shown &)> onShown) { m_onShown = std::move(onShown); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    qsizetype unusedAnswers() const { return static_cast<qsizetype>(m_answers.size()); }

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
    void show(const Shown &shown);
    QString takeText(const Shown &shown);
    std::deque<std::variant<bool, QString>> m_answers;
    QList<Shown> m_shown;
    const Database *m_database = nullptr;
    std::function<void(const Shown &)> m_onShown;
};

} // namespace lend
