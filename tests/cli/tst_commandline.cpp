/*
 * Tests decodeCommandLine on raw argument bytes. Each data row gives the words, the expected
 * decoded list and the 1-based position of the refused word. An accepted row must decode to
 * exactly the given strings, and a refused row must throw UsageError whose message carries that
 * position.
 */
#include "cli/arguments.h"

#include <QTest>

using namespace lend::cli;

// The words of the command line are text only when they are valid UTF-8; anything else is
// refused naming the word, never read with replacement characters.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void decodeCommandLine_data()
    {
        QTest::addColumn<QList<QByteArray>>("words");
        QTest::addColumn<QStringList>("decoded");
        // Positions count from 1, so 0 is free to mark the rows that must be accepted.
        QTest::addColumn<int>("refusedWord"); // 0: accepted
        QTest::newRow("Chinese and ASCII")
            << QList<QByteArray>{"customer", "add", "--name", "张三"}
            << QStringList{QStringLiteral("customer"), QStringLiteral("add"),
                           QStringLiteral("--name"), QStringLiteral("张三")}
            << 0;
        QTest::newRow("none") << QList<QByteArray>{} << QStringList{} << 0;
        QTest::newRow("a byte that starts nothing")
            << QList<QByteArray>{"--name", "\xff\xfe"} << QStringList{} << 2;
        QTest::newRow("a character cut short")
            << QList<QByteArray>{"--name", "\xe5\xbc", "x"} << QStringList{} << 2;
        QTest::newRow("an overlong slash") << QList<QByteArray>{"\xc0\xaf"} << QStringList{} << 1;
        QTest::newRow("GBK bytes of 张三")
            << QList<QByteArray>{"a", "b", "\xd5\xc5\xc8\xfd"} << QStringList{} << 3;
    }
    void decodeCommandLine()
    {
        QFETCH(QList<QByteArray>, words);
        QFETCH(QStringList, decoded);
        QFETCH(int, refusedWord);
        if (refusedWord == 0) {
            QCOMPARE(lend::cli::decodeCommandLine(words), decoded);
            return;
        }
        // QFAIL is reached only when no exception was thrown; a UsageError that reaches the catch
        // must have a message naming the expected word number.
        try {
            lend::cli::decodeCommandLine(words);
            QFAIL("invalid UTF-8 was accepted");
        } catch (const UsageError &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("第 %1 个参数不是有效的 UTF-8 文字，请检查终端的字符编码")
                         .arg(refusedWord));
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
