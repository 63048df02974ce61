/*
 * Tests helpers for number text: normalizeNumberText, padZeros, isSignedDigits and isMobileNumber,
 * each against a table of inputs and expected results, with empty text and the edges of every rule
 * among the rows.
 */
#include "core/common/numbertext.h"

#include <QTest>

using namespace lend;

class TestNumberText : public QObject
{
    Q_OBJECT
private slots:
    void normalizeNumberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalized");
        // Blanks are removed wherever they stand and a trailing point is dropped; a lone point,
        // with or without a zero after it, gives 0.0 and empty text gives 0, yet .5 keeps its
        // leading point.
        QTest::newRow("empty rate box") << "   .    "
                                        << "0.0";
        QTest::newRow("point zero") << " .0 "
                                    << "0.0";
        QTest::newRow("whole number before blanks") << "12.  "
                                                    << "12";
        QTest::newRow("hundred and point") << "100."
                                           << "100";
        QTest::newRow("leading point kept") << ".5"
                                            << ".5";
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("only blanks") << "    "
                                     << "0";
        QTest::newRow("blanks between digits") << "1 2"
                                               << "12";
        // No content check is made: signs and letters pass through for the caller to validate.
        QTest::newRow("sign left for the caller") << " -3.5 "
                                                  << "-3.5";
        QTest::newRow("letters left for the caller") << "1a."
                                                     << "1a";
    }
    void normalizeNumberText()
    {
        QFETCH(QString, text);
        QFETCH(QString, normalized);
        QCOMPARE(lend::normalizeNumberText(text), normalized);
    }

    void padZeros_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("padded");
        QTest::newRow("month") << "5" << 2 << "05";
        QTest::newRow("serial") << "7" << 4 << "0007";
        // Text already at or past the width is returned as it is, never cut.
        QTest::newRow("as long as width") << "12" << 2 << "12";
        QTest::newRow("longer than width") << "123" << 2 << "123";
        QTest::newRow("empty") << "" << 3 << "000";
        QTest::newRow("zero width") << "5" << 0 << "5";
        // Width counts QString characters, not bytes.
        QTest::newRow("Chinese counts as characters") << "甲" << 3 << "00甲";
    }
    void padZeros()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, padded);
        QCOMPARE(lend::padZeros(text, width), padded);
    }

    void isSignedDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("digits") << "0123456789" << true;
        QTest::newRow("plus") << "+12" << true;
        QTest::newRow("minus") << "-12" << true;
        // A sign alone passes, since the digits after it may be none; empty text does not.
        QTest::newRow("lone sign") << "-" << true;
        QTest::newRow("two signs") << "--1" << false;
        QTest::newRow("sign inside") << "1-2" << false;
        QTest::newRow("letter") << "12a" << false;
        QTest::newRow("blank") << "1 2" << false;
        // Only ASCII digits are accepted.
        QTest::newRow("full-width digits") << "１２" << false;
    }
    void isSignedDigits()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(lend::isSignedDigits(text), expected);
    }

    void isMobileNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        // The lowest and highest rows bound the accepted numbers to eleven digits whose first two
        // run from 13 to 18.
        QTest::newRow("13x") << "13812345678" << true;
        QTest::newRow("lowest") << "13000000000" << true;
        QTest::newRow("highest") << "18999999999" << true;
        // Blanks around the number are trimmed, but a blank inside or a leading sign rejects it.
        QTest::newRow("blanks around") << "  15912345678 " << true;
        QTest::newRow("12x") << "12912345678" << false;
        QTest::newRow("19x") << "19912345678" << false;
        QTest::newRow("10 digits") << "1381234567" << false;
        QTest::newRow("12 digits") << "138123456789" << false;
        QTest::newRow("letter") << "1381234567a" << false;
        QTest::newRow("blank inside") << "1381234 678" << false;
        QTest::newRow("signed") << "+1381234567" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isMobileNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(lend::isMobileNumber(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
