#include "support/scriptedprompts.h"

#include <QTest>

using namespace lend::test;

using Kind = ScriptedPrompts::Kind;
using Shown = ScriptedPrompts::Shown;

class TestScriptedPrompts : public QObject
{
    Q_OBJECT
private slots:
    void recordsEveryBoxAndAnswersAsExpected()
    {
        QStringList problems;
        {
            // The lambda captures problems by reference, so the prompts must die before the list;
            // the inner block ends them first.
            ScriptedPrompts prompts([&](const QString &problem) { problems << problem; });
            prompts.expectQuestion(QStringLiteral("删除吗？"), false);
            // Two questions of any text, both answered Yes, queue behind the scripted delete
            // question, so that question has to be the first one asked.
            prompts.expectQuestions(2, true);
            // Information and warning boxes need no script and use up no expectation, which is why
            // pendingQuestions is still 2 after the warning.
            prompts.information(QStringLiteral("注意"));
            QCOMPARE(prompts.question(QStringLiteral("删除吗？")), false);
            prompts.warning(QStringLiteral("失败"));
            QCOMPARE(prompts.pendingQuestions(), 2);
            QCOMPARE(prompts.question(QStringLiteral("继续？")), true);
            QCOMPARE(prompts.question(QStringLiteral("完成？")), true);
            QCOMPARE(prompts.pendingQuestions(), 0);
            // shown() keeps every box in call order with its kind, while messages() and
            // questions() split the same texts by kind.
            const QList<Shown> expected{{Kind::Information, QStringLiteral("注意")},
                                        {Kind::Question, QStringLiteral("删除吗？")},
                                        {Kind::Warning, QStringLiteral("失败")},
                                        {Kind::Question, QStringLiteral("继续？")},
                                        {Kind::Question, QStringLiteral("完成？")}};
            QCOMPARE(prompts.shown(), expected);
            QCOMPARE(prompts.messages(),
                     (QStringList{QStringLiteral("注意"), QStringLiteral("失败")}));
            QCOMPARE(prompts.questions(),
                     (QStringList{QStringLiteral("删除吗？"), QStringLiteral("继续？"),
                                  QStringLiteral("完成？")}));
        }
        // Checked after the block so the destructor's end-of-script check is counted.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // Each row: the questions expected (an empty text expects any), the one asked (none: only
    // the destruction), and the problem reported.
    void reportsWhatTheTestDidNotExpect_data()
    {
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("problem");
        QTest::newRow("nothing expected") << QStringList() << QStringLiteral("删除吗？")
                                          << QStringLiteral("unexpected question: 删除吗？");
        QTest::newRow("another text")
            << QStringList{QStringLiteral("继续？")} << QStringLiteral("删除吗？")
            << QStringLiteral("question \"删除吗？\" asked where \"继续？\" was expected");
        QTest::newRow("never asked")
            << QStringList{QStringLiteral("继续？")} << QString()
            << QStringLiteral("1 expected question(s) never asked, the next: 继续？");
        QTest::newRow("counted, never asked")
            << QStringList{QString(), QString()} << QString()
            << QStringLiteral("2 expected question(s) never asked, the next: (any text)");
    }
    void reportsWhatTheTestDidNotExpect()
    {
        QFETCH(QStringList, expected);
        QFETCH(QString, asked);
        QFETCH(QString, problem);
        QStringList problems;
        {
            ScriptedPrompts prompts([&](const QString &p) { problems << p; });
            for (const QString &text : expected) {
                // An empty text in a row stands for a counted expectation of any text, which the
                // report names as (any text).
                if (text.isEmpty())
                    prompts.expectQuestions(1, true);
                else
                    prompts.expectQuestion(text, true);
            }
            // Unexpected or mismatched questions get No, not the scripted Yes.
            if (!asked.isEmpty())
                QCOMPARE(prompts.question(asked), false); // answered No: nothing happens
        }
        // Exactly one problem per row: in the mismatch row the pending expectation is not reported
        // again as never asked when the prompts are destroyed.
        QCOMPARE(problems, QStringList{problem});
    }
};

QTEST_GUILESS_MAIN(TestScriptedPrompts)
#include "tst_scriptedprompts.moc"
