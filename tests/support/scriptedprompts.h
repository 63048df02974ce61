// Prompts for engine tests. Every box shown is recorded with its kind; questions are answered
// only as the test said to expect them. A question that was not expected, or that reads other
// than expected, fails the running test at once and is answered No; questions still expected
// when the prompts are destroyed fail it too. So no question passes unnoticed.
#pragma once

#include "core/services/prompts.h"

#include <QList>
#include <QStringList>
#include <QTest>

#include <deque>
#include <exception>
#include <functional>
#include <optional>

namespace lend::test {

class ScriptedPrompts final : public Prompts
{
public:
    enum class Kind { Information, Warning, Question };
    struct Shown
    {
        Kind kind;
        QString text;
        bool operator==(const Shown &) const = default;
    };
    // Where a problem goes: by default it fails the running Qt test function.
    using Failure = std::function<void(const QString &problem)>;

    explicit ScriptedPrompts(Failure fail = failRunningTest) : m_fail(std::move(fail)) {}
    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;
    ~ScriptedPrompts() override
    {
        if (!m_expected.empty() && std::uncaught_exceptions() == 0)
            m_fail(QStringLiteral("%1 expected question(s) never asked, the next: %2")
                       .arg(m_expected.size())
                       .arg(m_expected.front().text.value_or(QStringLiteral("(any text)"))));
    }

    // The next question must read `text`; it is answered `answer`.
    void expectQuestion(const QString &text, bool answer) { m_expected.push_back({text, answer}); }
    // The next `count` questions, whatever they read, are answered `answer`.
    void expectQuestions(int count, bool answer)
    {
        for (int i = 0; i < count; ++i)
            m_expected.push_back({std::nullopt, answer});
    }
    int pendingQuestions() const { return int(m_expected.size()); }

    const QList<Shown> &shown() const { return m_shown; }
    // The texts of the message boxes (information and warning) in order.
    QStringList messages() const { return textsOf({Kind::Information, Kind::Warning}); }
    QStringList questions() const { return textsOf({Kind::Question}); }

    void information(const QString &text) override { m_shown.append({Kind::Information, text}); }
    void warning(const QString &text) override { m_shown.append({Kind::Warning, text}); }
    bool question(const QString &text) override
    {
        m_shown.append({Kind::Question, text});
        if (m_expected.empty()) {
            m_fail(QStringLiteral("unexpected question: ") + text);
            return false;
        }
        const Expected next = m_expected.front();
        m_expected.pop_front();
        if (next.text && *next.text != text) {
            m_fail(QStringLiteral("question \"%1\" asked where \"%2\" was expected")
                       .arg(text, *next.text));
            return false;
        }
        return next.answer;
    }

private:
    struct Expected
    {
        std::optional<QString> text;
        bool answer = false;
    };

    static void failRunningTest(const QString &problem)
    {
        const QByteArray message = QByteArrayLiteral("ScriptedPrompts: ") + problem.toUtf8();
        if (!QTest::currentTestFunction())
            qFatal("%s", message.constData());
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    }

    QStringList textsOf(const QList<Kind> &kinds) const
    {
        QStringList texts;
        for (const Shown &s : m_shown) {
            if (kinds.contains(s.kind))
                texts << s.text;
        }
        return texts;
    }

    Failure m_fail;
    std::deque<Expected> m_expected;
    QList<Shown> m_shown;
};

} // namespace lend::test
