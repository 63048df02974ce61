/*
 * Tests formatAmount, which prints two decimals with halves rounded away from zero, and
 * shortestText, which gives the shortest plain decimal that reads back to the same double.
 */
#include "core/common/money.h"

#include <QTest>

using namespace lend;

class TestMoney : public QObject
{
    Q_OBJECT
private slots:
    void formatAmount_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 4120.0 << "4120.00";
        QTest::newRow("thirds") << 133.33333333333334 << "133.33";
        QTest::newRow("exact half goes up") << 0.125 << "0.13";
        QTest::newRow("exact negative half goes away from zero") << -0.125 << "-0.13";
        // Rounding works on the stored binary value, so 1.005 rounds down.
        QTest::newRow("just below half") << 1.005 << "1.00"; // 1.005 is 1.00499999... in binary
        QTest::newRow("carry") << 9.999 << "10.00";
        // A value that rounds to zero prints without a minus sign.
        QTest::newRow("tiny negative is zero") << -0.001 << "0.00";
        QTest::newRow("annuity payment") << 1066.1854641451 << "1066.19";
    }
    void formatAmount()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(lend::formatAmount(value), text);
    }

    void shortestTextReadsBack_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << 12000.0 << "12000";
        QTest::newRow("fraction") << 0.1 << "0.1";
        QTest::newRow("third") << 1.0 / 3 << "0.3333333333333333";
        // Plain notation is kept for large round numbers and tiny fractions, where a shortest-form
        // format would otherwise use an exponent.
        QTest::newRow("round hundred thousand, no exponent") << 100000.0 << "100000";
        QTest::newRow("seventeen digits") << 1066.1854641401003 << "1066.1854641401003";
        QTest::newRow("tiny") << 1e-7 << "0.0000001";
    }
    void shortestTextReadsBack()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(shortestText(value), text);
        // Reading the text back must give the exact same double.
        QCOMPARE(text.toDouble(), value);
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
