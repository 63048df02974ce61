/*
 * Tests three list and text helpers. indexOfText finds an entry either by exact match or as the
 * first entry that starts with the text, and returns -1 if there is none. countOccurrences counts
 * non-overlapping matches. replaceFirst swaps only the first match, or puts the new part in front
 * when there is no match. Each data row is fed through QFETCH to the slot of the same name, and
 * indexOfText is always checked against one fixed six-entry list.
 */
#include "core/common/textlist.h"

#include <QTest>

using namespace lend;

class TestTextList : public QObject
{
    Q_OBJECT
private slots:
    void indexOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<int>("index");
        QTest::newRow("exact") << "李四" << false << 2;
        // Exact mode needs the whole entry to match, so "张" finds nothing even though the first
        // two entries begin with it.
        QTest::newRow("exact is not a prefix match") << "张" << false << -1;
        // "abc" is at index 3 and again at index 5. The lower index is returned.
        QTest::newRow("exact first of equals") << "abc" << false << 3;
        QTest::newRow("exact is case-sensitive") << "ABC" << false << 4;
        // Prefix mode returns the first entry that starts with the text. "张三丰" at index 0 wins
        // over the exact entry "张三" at index 1.
        QTest::newRow("prefix takes the first entry") << "张三" << true << 0;
        QTest::newRow("prefix") << "ab" << true << 3;
        QTest::newRow("prefix longer than entries") << "李四五" << true << -1;
        // Every string starts with the empty string, so prefix mode stops at index 0.
        QTest::newRow("empty prefix matches the first") << "" << true << 0;
        QTest::newRow("missing") << "王五" << false << -1;
    }
    void indexOfText()
    {
        QFETCH(QString, text);
        QFETCH(bool, prefix);
        QFETCH(int, index);
        const QStringList list{"张三丰", "张三", "李四", "abc", "ABC", "abc"};
        QCOMPARE(lend::indexOfText(list, text, prefix), index);
    }

    // An empty list yields -1, even for the empty prefix that matches any entry.
    void indexOfTextInEmptyList() { QCOMPARE(lend::indexOfText({}, QString(), true), -1); }

    void countOccurrences_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("several") << "[页]"
                                 << "[页]a[页]b[页]" << 3;
        QTest::newRow("non-overlapping") << "aa"
                                         << "aaaaa" << 2;
        QTest::newRow("none") << "x"
                              << "abc" << 0;
        // An empty part counts as zero, not as a match at every position.
        QTest::newRow("empty part") << ""
                                    << "abc" << 0;
        QTest::newRow("empty text") << "a"
                                    << "" << 0;
    }
    void countOccurrences()
    {
        QFETCH(QString, part);
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(lend::countOccurrences(part, text), count);
    }

    void replaceFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("oldPart");
        QTest::addColumn<QString>("newPart");
        QTest::addColumn<QString>("result");
        // Only the first placeholder is replaced, and the second stays in the result.
        QTest::newRow("first only") << "尊敬的[姓名]，[姓名]"
                                    << "[姓名]"
                                    << "张三"
                                    << "尊敬的张三，[姓名]";
        QTest::newRow("at the end") << "金额：[金额]"
                                    << "[金额]"
                                    << "100.00"
                                    << "金额：100.00";
        QTest::newRow("longer replacement") << "ab"
                                            << "a"
                                            << "xyz"
                                            << "xyzb";
        QTest::newRow("removal") << "abc"
                                 << "b"
                                 << ""
                                 << "ac";
        // When the old part is absent, the new part is put in front of the text instead of the
        // text coming back unchanged.
        QTest::newRow("missing placeholder prepends") << "您好"
                                                      << "[姓名]"
                                                      << "张三"
                                                      << "张三您好";
    }
    void replaceFirst()
    {
        QFETCH(QString, text);
        QFETCH(QString, oldPart);
        QFETCH(QString, newPart);
        QFETCH(QString, result);
        QCOMPARE(lend::replaceFirst(text, oldPart, newPart), result);
    }
};

QTEST_GUILESS_MAIN(TestTextList)
#include "tst_textlist.moc"
