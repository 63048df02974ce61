#include "gui/services/scriptedprompter.h"

#include <QTest>
#include <functional>
#include <stdexcept>

using namespace lend;

using Kind = ScriptedPrompter::Kind;
using Shown = ScriptedPrompter::Shown;
using Ask = std::function<void(Prompter &)>;
Q_DECLARE_METATYPE(Ask)

class TestScriptedPrompter : public QObject
{
    Q_OBJECT
private slots:
    void recordsEveryBoxInOrderAndAnswersFromTheScript()
    {
        ScriptedPrompter prompter;
        prompter.answerQuestion(false);
        prompter.answerText(QStringLiteral("abc"));
        prompter.answerText(QStringLiteral("/backup/20240101.JDBK"));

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
        QCOMPARE(prompter.texts().size(), 5);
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
};

QTEST_GUILESS_MAIN(TestScriptedPrompter)
#include "tst_scriptedprompter.moc"
