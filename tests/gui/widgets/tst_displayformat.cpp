/*
 * Checks how grid cells turn values into text: formatNumber applies a number pattern, formatValue
 * chooses a rendering from the QVariant's type and an optional format, and GridColumn maps stored
 * codes to captions through parallel key and pick lists. Each check is data driven: a _data slot
 * adds named rows, and the matching slot fetches them by column name and compares one result.
 */
#include "gui/widgets/displayformat.h"
#include "gui/widgets/gridcolumn.h"

#include <QDate>
#include <QDateTime>
#include <QTest>

using namespace lend;

class TestDisplayFormat : public QObject
{
    Q_OBJECT
private slots:
    void numberPatterns_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // "0" places are required digits, so "0.00" pads 1234.5 to two decimals; the result has no
        // grouping unless the pattern asks for it.
        QTest::newRow("two decimals") << 1234.5 << "0.00"
                                      << "1234.50";
        // 0.125 is exact in binary, so this is a true half, and it rounds away from zero to 0.13.
        QTest::newRow("half away from zero") << 0.125 << "0.00"
                                             << "0.13";
        // 1.005 is stored slightly below 1.005 as a double, so it rounds down to 1.00 rather than
        // up.
        QTest::newRow("binary value below half") << 1.005 << "0.00"
                                                 << "1.00";
        QTest::newRow("negative") << -3.456 << "0.00"
                                  << "-3.46";
        // -0.001 rounds to zero, and the expected text carries no minus sign.
        QTest::newRow("negative rounding to zero") << -0.001 << "0.00"
                                                   << "0.00";
        QTest::newRow("one decimal") << 10000.0 << "0.0"
                                     << "10000.0";
        QTest::newRow("rate") << 1.5 << "0.0000"
                              << "1.5000";
        // Text around the digit placeholder is copied unchanged, so a prefix and a suffix in any
        // script survive.
        QTest::newRow("period") << 3.0 << "第0期"
                                << "第3期";
        QTest::newRow("count") << 12.0 << "0条"
                               << "12条";
        QTest::newRow("count with prefix") << 7.0 << "合计0条"
                                           << "合计7条";
        QTest::newRow("total periods") << 24.0 << "共0期"
                                       << "共24期";
        // With no decimal places, 2.5 rounds half away from zero to 3.
        QTest::newRow("whole rounds") << 2.5 << "0"
                                      << "3";
        QTest::newRow("thousands") << 1234567.891 << "#,##0.00"
                                   << "1,234,567.89";
        // "#" places are optional, so 2.5 under "0.##" keeps one decimal and does not become
        // "2.50".
        QTest::newRow("optional decimals") << 2.5 << "0.##"
                                           << "2.5";
        // The quoted '.00' is literal text rather than a decimal part, so 5 prints as "5" followed
        // by ".00".
        QTest::newRow("quoted literal") << 5.0 << "0'.00'"
                                        << "5.00";
        // A pattern with no placeholders comes back unchanged, and the value does not appear.
        QTest::newRow("no placeholders") << 5.0 << "合计"
                                         << "合计";
    }
    void numberPatterns()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(formatNumber(value, pattern), text);
    }

    void valuesThroughFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        // A null value gives empty text whatever the format is.
        QTest::newRow("null") << QVariant() << "0.00"
                              << "";
        QTest::newRow("int through number pattern") << QVariant(2) << "第0期"
                                                    << "第2期";
        QTest::newRow("int plain") << QVariant(qint64(42)) << ""
                                   << "42";
        // With no format, a double shows at most 15 significant digits, so 0.1 + 0.2
        // (0.30000000000000004) prints as "0.3".
        QTest::newRow("double plain 15 digits") << QVariant(0.1 + 0.2) << ""
                                                << "0.3";
        // A whole double prints with no trailing ".0".
        QTest::newRow("double plain whole") << QVariant(1234567.0) << ""
                                            << "1234567";
        QTest::newRow("date long") << QVariant(QDate(2024, 3, 5)) << "yyyy-MM-dd"
                                   << "2024-03-05";
        QTest::newRow("date short") << QVariant(QDate(2024, 3, 5)) << "yy-MM-dd"
                                    << "24-03-05";
        QTest::newRow("date plain") << QVariant(QDate(2024, 3, 5)) << ""
                                    << "2024-03-05";
        QTest::newRow("stamp plain") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(8, 30))) << ""
                                     << "2024-03-05 08:30:00";
        // A plain stamp at midnight shows only its date part, while 08:30 keeps the time.
        QTest::newRow("midnight stamp plain")
            << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << ""
            << "2024-03-05";
        // A string value ignores a number pattern.
        QTest::newRow("text ignores pattern") << QVariant(QStringLiteral("D20240305")) << "0.00"
                                              << "D20240305";
    }
    void valuesThroughFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(formatValue(value, format), text);
    }

    void codeColumns_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("hasCode");
        QTest::newRow("first code") << QVariant(0) << "日" << true;
        QTest::newRow("last code") << QVariant(qint64(5)) << "15日" << true;
        QTest::newRow("double code") << QVariant(1.0) << "月" << true;
        QTest::newRow("unknown code shows the value") << QVariant(9) << "9" << false;
        QTest::newRow("null") << QVariant() << "" << false;
    }
    void codeColumns()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QFETCH(bool, hasCode);
        // Key i pairs with caption i. A double 1.0 still matches key "1". A code not in the key
        // list falls back to the value's own text, and codeText returns no value for it.
        const GridColumn column{.field = QStringLiteral("LLType"),
                                .keyList = {"0", "1", "2", "3", "4", "5"},
                                .pickList = {"日", "月", "季", "年", "10日", "15日"}};
        QCOMPARE(column.shownText(value), shown);
        QCOMPARE(column.codeText(value).has_value(), hasCode);
    }
};

QTEST_APPLESS_MAIN(TestDisplayFormat)
#include "tst_displayformat.moc"
