/*
 * Tests the caption helpers. spokenCaption drops a keyboard mark written as "&" before a letter or
 * as a bracketed "(&X)", and it leaves other text, such as trailing dots, as it is. nameButton
 * gives a button both its object name and an accessible name read from its caption, for a push
 * button and a check box alike.
 */
#include "gui/widgets/controlnames.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

using namespace lend;

class TestControlNames : public QObject
{
    Q_OBJECT
private slots:
    void captionsAreReadWithoutTheirKeyboardMark_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("mark in brackets") << QStringLiteral("增加(&A)") << QStringLiteral("增加");
        QTest::newRow("mark before a letter") << QStringLiteral("&Save") << QStringLiteral("Save");
        QTest::newRow("mark inside")
            << QStringLiteral("显示/隐藏(&H)") << QStringLiteral("显示/隐藏");
        QTest::newRow("no mark") << QStringLiteral("回款确认") << QStringLiteral("回款确认");
        // Dots are not a keyboard mark, so they stay in the spoken text.
        QTest::newRow("dots stay") << QStringLiteral("关于..") << QStringLiteral("关于..");
    }
    void captionsAreReadWithoutTheirKeyboardMark()
    {
        QFETCH(QString, caption);
        QFETCH(QString, spoken);
        QCOMPARE(spokenCaption(caption), spoken);
    }

    void aButtonIsNamedAndReadByItsCaption()
    {
        QPushButton button(QStringLiteral("查询(&Q)"));
        nameButton(&button, QStringLiteral("loanQueryButton"));
        QCOMPARE(button.objectName(), QStringLiteral("loanQueryButton"));
        // The bracketed mark is dropped from "查询(&Q)", so "查询" is read aloud.
        QCOMPARE(button.accessibleName(), QStringLiteral("查询"));
        // A caption without a mark is read as it stands.
        QCheckBox box(QStringLiteral("含已放弃"));
        nameButton(&box, QStringLiteral("loanIncludeGivenUpBox"));
        QCOMPARE(box.accessibleName(), QStringLiteral("含已放弃"));
    }
};

QTEST_MAIN(TestControlNames)
#include "tst_controlnames.moc"
