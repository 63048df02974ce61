/*
 * Tests ScriptedPrompter, a Prompter that records each box it is asked to show as a Shown entry.
 * It answers questions from a yes/no queue and passwords and file choices from a text queue, both
 * filled beforehand with answerQuestion and answerText. The tests check the record and the answer
 * order. They also check that asking with no answer of the matching kind throws std::logic_error.
 * Once watchTransactions is set, each box tried while a transaction is open throws without being
 * recorded or using up its answer.
 */
#include "gui/services/scriptedprompter.h"

#include "core/store/database.h"
#include "support/testdatabase.h"

#include <QTest>
#include <functional>
#include <stdexcept>

using namespace lend;

using Kind = ScriptedPrompter::Kind;
using Shown = ScriptedPrompter::Shown;
using Ask = std::function<void(Prompter &)>;
// Registering the std::function type lets it serve as a test-data column read back with QFETCH.
Q_DECLARE_METATYPE(Ask)

class TestScriptedPrompter : public QObject
{
    Q_OBJECT
private slots:
    void recordsEveryBoxInOrderAndAnswersFromTheScript()
    {
        ScriptedPrompter prompter;
        // The yes/no and text answers sit in separate queues. The question takes false, password
        // takes the first text, and saveFile takes the second.
        prompter.answerQuestion(false);
        prompter.answerText(QStringLiteral("abc"));
        prompter.answerText(QStringLiteral("/backup/20240101.JDBK"));

        // Information and warning boxes take no scripted answer; they are only recorded.
        prompter.information(QStringLiteral("修改密码成功！"));
        QCOMPARE(prompter.question(QStringLiteral("您确认删除吗？")), false);
        QCOMPARE(
            prompter.password(QStringLiteral("请输入密码"), QStringLiteral("请输入登陆密码：")),
            QStringLiteral("abc"));
        prompter.warning(QStringLiteral("密码错误！"));
        QCOMPARE(
            prompter.saveFile(QStringLiteral(" 存储民间借贷数据库"), QStringLiteral("/bak/x.JDBK"),
                              QStringLiteral("禾川借贷数据库备份(*.JDBK)"), QStringLiteral("JDBK")),
            QStringLiteral("/backup/20240101.JDBK"));

        // Information, warning and question entries record an empty caption. The save-file entry
        // also carries the suggested path and the filter.
        const QList<Shown> expected{
            {Kind::Information, QString(), QStringLiteral("修改密码成功！")},
            {Kind::Question, QString(), QStringLiteral("您确认删除吗？")},
            {Kind::Password, QStringLiteral("请输入密码"), QStringLiteral("请输入登陆密码：")},
            {Kind::Warning, QString(), QStringLiteral("密码错误！")},
            {Kind::SaveFile, QStringLiteral(" 存储民间借贷数据库"),
             QStringLiteral(" 存储民间借贷数据库"), QStringLiteral("/bak/x.JDBK"),
             QStringLiteral("禾川借贷数据库备份(*.JDBK)")},
        };
        QCOMPARE(prompter.shown(), expected);
        // texts() holds one entry per box shown, five here.
        QCOMPARE(prompter.texts().size(), 5);
        // All three scripted answers were used, none left over.
        QCOMPARE(prompter.unusedAnswers(), 0);
    }

    void failsLoudlyOnAnUnscriptedQuestion_data()
    {
        QTest::addColumn<bool>("scriptYesNo");
        QTest::addColumn<bool>("scriptText");
        QTest::addColumn<Ask>("ask");
        const Ask question = [](Prompter &p) { p.question(QStringLiteral("是否继续？")); };
        const Ask password = [](Prompter &p) {
            p.password(QStringLiteral("c"), QStringLiteral("p"));
        };
        const Ask folder = [](Prompter &p) {
            p.chooseFolder(QStringLiteral("选择要导入的目录："), {});
        };
        // The first three rows script nothing. The last two script only an answer of the wrong
        // kind, which still must not satisfy the box.
        QTest::newRow("question, empty script") << false << false << question;
        QTest::newRow("password, empty script") << false << false << password;
        QTest::newRow("folder, empty script") << false << false << folder;
        QTest::newRow("question, text scripted") << false << true << question;
        QTest::newRow("password, Yes scripted") << true << false << password;
    }
    void failsLoudlyOnAnUnscriptedQuestion()
    {
        QFETCH(bool, scriptYesNo);
        QFETCH(bool, scriptText);
        QFETCH(Ask, ask);
        ScriptedPrompter prompter;
        if (scriptYesNo)
            prompter.answerQuestion(true);
        if (scriptText)
            prompter.answerText(QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, ask(prompter));
    }

    // Every kind of box is refused while a transaction is open on the watched connection, and
    // shown once it has ended; the test sees each box as it comes.
    void refusesABoxWhileATransactionIsOpen_data()
    {
        QTest::addColumn<Ask>("ask");
        QTest::addColumn<bool>("yesNo"); // the answer scripted for it
        QTest::newRow("information")
            << Ask([](Prompter &p) { p.information(QStringLiteral("x")); }) << false;
        QTest::newRow("warning") << Ask([](Prompter &p) { p.warning(QStringLiteral("x")); })
                                 << false;
        QTest::newRow("question") << Ask([](Prompter &p) { p.question(QStringLiteral("x")); })
                                  << true;
        QTest::newRow("password") << Ask([](Prompter &p) {
            p.password(QStringLiteral("c"), QStringLiteral("x"));
        }) << false;
        QTest::newRow("save file")
            << Ask([](Prompter &p) { p.saveFile(QStringLiteral("x"), {}, {}, {}); }) << false;
    }
    void refusesABoxWhileATransactionIsOpen()
    {
        QFETCH(Ask, ask);
        QFETCH(bool, yesNo);
        lend::test::TestDatabase t;
        ScriptedPrompter prompter;
        // Exactly one answer of the kind the box needs is scripted. unusedAnswers staying at 1
        // after the refusal then proves the refused box did not consume it.
        if (yesNo)
            prompter.answerQuestion(true);
        else
            prompter.answerText(QStringLiteral("/tmp/x"));
        prompter.watchTransactions(&t.db());
        int seen = 0;
        // seen counts setOnShown callbacks, so a refused box must not fire one.
        prompter.setOnShown([&](const Shown &) { ++seen; });
        {
            // The transaction lives only in this block. inTransaction turns false once the block
            // ends.
            Transaction tx(t.db());
            QVERIFY(t.db().inTransaction());
            QVERIFY_THROWS_EXCEPTION(std::logic_error, ask(prompter));
        }
        QVERIFY(!t.db().inTransaction());
        QCOMPARE(seen, 0);
        QVERIFY(prompter.shown().isEmpty());
        QCOMPARE(prompter.unusedAnswers(), 1);
        // The same box asked again after the transaction has ended is shown normally.
        ask(prompter);
        // Only the second attempt appears, so the refused one left no trace in the record.
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("x")});
        QCOMPARE(seen, 1);
    }
};

// The prompter shows no real widgets, so no GUI application object is needed.
QTEST_GUILESS_MAIN(TestScriptedPrompter)
#include "tst_scriptedprompter.moc"
