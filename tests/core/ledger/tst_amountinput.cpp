/*
 * Tests parseMasked and fitsMask on a NumberMask, built here as {integer digits, 2 decimals}, and
 * the fixed masks used by the amount and rate boxes. parseMasked trims blanks. It refuses empty
 * text, words, negatives, NaN, infinities and values too large for a double. It also refuses a
 * number whose rounded form needs more integer digits than the mask allows. Any value it accepts
 * must also pass fitsMask.
 */
#include "core/ledger/amountinput.h"

#include <QTest>

using namespace lend;

class TestAmountInput : public QObject
{
    Q_OBJECT
private slots:
    void typedAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("digits");
        QTest::addColumn<std::optional<double>>("value");
        const auto none = std::optional<double>();
        QTest::newRow("a number with blanks") << " 1200.5 " << 8 << std::optional(1200.5);
        QTest::newRow("nothing owed") << "0" << 8 << std::optional(0.0);
        // The largest value that mask {8, 2} holds is eight integer nines followed by two decimal
        // nines.
        QTest::newRow("the mask's maximum") << "99999999.99" << 8 << std::optional(99999999.99);
        // Rounded to two decimals this becomes 100000000.00, which has nine integer digits, so it
        // is refused even though the typed integer part has eight.
        QTest::newRow("rounds up past the mask") << "99999999.995" << 8 << none;
        QTest::newRow("one digit too many") << "100000000" << 8 << none;
        QTest::newRow("one digit more allowed") << "100000000" << 9 << std::optional(1e8);
        QTest::newRow("nan") << "nan" << 8 << none;
        QTest::newRow("inf") << "inf" << 8 << none;
        QTest::newRow("negative inf") << "-inf" << 8 << none;
        // 1e400 overflows a double and is refused, even with nine digits allowed.
        QTest::newRow("beyond a double") << "1e400" << 9 << none;
        QTest::newRow("negative") << "-1" << 8 << none;
        QTest::newRow("empty") << "" << 8 << none;
        QTest::newRow("words") << "一万" << 8 << none;
    }
    void typedAmounts()
    {
        QFETCH(QString, text);
        QFETCH(int, digits);
        QFETCH(std::optional<double>, value);
        const NumberMask mask{digits, 2};
        QCOMPARE(parseMasked(text, mask), value);
        // Every accepted value must also fit the same mask, which keeps the two functions
        // consistent.
        if (value)
            QVERIFY(fitsMask(*value, mask));
    }

    void masksOfTheBoxes()
    {
        // The maxima show eight integer digits for kAmountMask and nine for kLoanAmountMask.
        QCOMPARE(kAmountMask.maximum(), 99999999.99);
        QCOMPARE(kLoanAmountMask.maximum(), 999999999.99);
        // The loan rate mask takes 999.9999 but not 1000, so it allows three integer digits. The
        // financing rate mask accepts 999.99999.
        QVERIFY(fitsMask(999.9999, kLoanRateMask));
        QVERIFY(!fitsMask(1000, kLoanRateMask));
        QVERIFY(fitsMask(999.99999, kFinancingRateMask));
        // fitsMask refuses infinity and NaN, just as parseMasked does.
        QVERIFY(!fitsMask(qInf(), kFinancingRateMask));
        QVERIFY(!fitsMask(qQNaN(), kAmountMask));
        QCOMPARE(badAmountMessage(), QStringLiteral("输入的金额不正确！"));
    }
};

QTEST_APPLESS_MAIN(TestAmountInput)
#include "tst_amountinput.moc"
