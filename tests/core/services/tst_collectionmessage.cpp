/*
 * Checks the text message for collecting a payment. MessageTarget::parse splits a tab-separated
 * line into mobile, name, date and amount, and CollectionMessage::fill puts them into a template.
 * length and parts count the characters and the 70-character billing units shown in lengthLine.
 * loadTemplate reads the template from DB/CKSMS.TXT in GB18030.
 */
#include "core/common/gbk.h"
#include "core/services/collectionmessage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;

class TestCollectionMessage : public QObject
{
    Q_OBJECT

private slots:
    void targetFields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        // parse splits at the first three tabs only; missing fields come back empty.
        QTest::newRow("four fields")
            << "13800138000\t张三\t2024年05月12日\t1200.00元"
            << QStringList{"13800138000", "张三", "2024年05月12日", "1200.00元"};
        QTest::newRow("the amount keeps further tabs")
            << "13800138000\t张三\t2024年05月12日\t12\t00元"
            << QStringList{"13800138000", "张三", "2024年05月12日", "12\t00元"};
        QTest::newRow("a mobile only") << "13800138000" << QStringList{"13800138000", "", "", ""};
    }
    void targetFields()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        const MessageTarget target = MessageTarget::parse(line);
        QCOMPARE((QStringList{target.mobile, target.name, target.date, target.amount}), fields);
    }

    void fillTheTemplate_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("message");
        QTest::newRow("every placeholder")
            << "[顾客名称]您好，您于[约定日期]应还[还贷金额]，请按时还款。"
            << "张三您好，您于2024年05月12日应还1200.00元，请按时还款。";
        QTest::newRow("only the first of a twice-used placeholder")
            << "[顾客名称]您好，[顾客名称]请于[约定日期]还[还贷金额]"
            << "张三您好，[顾客名称]请于2024年05月12日还1200.00元";
        // A value whose placeholder is absent goes in front of the text; since name, date and
        // amount are handled in that order, an empty template ends up as amount, date, name.
        QTest::newRow("without the amount it comes first") << "[顾客名称]请于[约定日期]还款"
                                                           << "1200.00元张三请于2024年05月12日还款";
        QTest::newRow("an empty template carries the fields in reverse")
            << ""
            << "1200.00元2024年05月12日张三";
    }
    void fillTheTemplate()
    {
        QFETCH(QString, templateText);
        QFETCH(QString, message);
        const MessageTarget target =
            MessageTarget::parse(QStringLiteral("13800138000\t张三\t2024年05月12日\t1200.00元"));
        QCOMPARE(CollectionMessage::fill(templateText, target), message);
    }

    void lengthAndParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("parts");
        // parts is the length divided by 70, rounded up, and 0 for empty text: 71 gives 2, 141
        // gives 3.
        QTest::newRow("empty") << QString() << 0 << 0;
        QTest::newRow("70 characters") << QString(70, u'催') << 70 << 1;
        QTest::newRow("71 characters") << QString(69, u'a') + QStringLiteral("元1") << 71 << 2;
        // \r and \n count one each: 2 + 2 + 2 = 6.
        QTest::newRow("a line break counts its two characters")
            << QStringLiteral("您好\r\n张三") << 6 << 1;
        // The character takes two UTF-16 units but counts as one, so 1 + 69 = 70 stays within one
        // part.
        QTest::newRow("a character beyond the basic plane counts one")
            << QString::fromUtf8("\xF0\xA0\x80\x80") + QString(69, u'x') << 70 << 1;
        QTest::newRow("141 characters") << QString(141, u'x') << 141 << 3;
    }
    void lengthAndParts()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(int, parts);
        QCOMPARE(CollectionMessage::length(text), length);
        QCOMPARE(CollectionMessage::parts(text), parts);
        QCOMPARE(CollectionMessage::lengthLine(text),
                 QStringLiteral("信息长度 %1字 按%2条短信计费(70字计一条)").arg(length).arg(parts));
    }

    void templateFromTheDataFolder()
    {
        QTemporaryDir dir;
        const QString programPath = dir.path() + u'/';
        // Without DB/CKSMS.TXT the template is empty.
        QCOMPARE(CollectionMessage::loadTemplate(programPath), QString());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("DB")));
        QFile file(programPath + QStringLiteral("DB/CKSMS.TXT"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is written in GB18030 and must read back as the same text, line break included.
        file.write(toGb18030(QStringLiteral("[顾客名称]您好\r\n请还[还贷金额]")));
        file.close();
        QCOMPARE(CollectionMessage::loadTemplate(programPath),
                 QStringLiteral("[顾客名称]您好\r\n请还[还贷金额]"));
    }
};

QTEST_GUILESS_MAIN(TestCollectionMessage)
#include "tst_collectionmessage.moc"
