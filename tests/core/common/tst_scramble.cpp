/*
 * Tests the hex and scrambling helpers that are chained to store a password. bytesToHex writes
 * upper-case hex for at most count bytes. hexToBytes reads pairs of characters with a lenient
 * digit value. scrambleText and unscrambleText must undo each other. Each *_data slot fills the
 * rows that its same-named slot reads through QFETCH, and the last slot runs the full chain: bytes
 * to hex, hex to scrambled text, and back.
 */
#include "core/common/scramble.h"

#include <QTest>

using namespace lend;

class TestScramble : public QObject
{
    Q_OBJECT
private slots:
    void bytesToHex_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("hex");
        QTest::newRow("two letters") << QByteArray("AB") << 2 << "4142";
        QTest::newRow("first byte only") << QByteArray("AB") << 1 << "41";
        // A count larger than the array is clamped to its size instead of failing, so only the two
        // real bytes are written.
        QTest::newRow("count beyond the bytes") << QByteArray("AB") << 5 << "4142";
        QTest::newRow("count zero") << QByteArray("AB") << 0 << "";
        QTest::newRow("upper-case digits") << QByteArray::fromHex("00ABFF") << 3 << "00ABFF";
    }
    void bytesToHex()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        QFETCH(QString, hex);
        QCOMPARE(lend::bytesToHex(bytes, count), hex);
    }

    void hexToBytes_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << "" << QByteArray();
        // A lone character forms no pair, so nothing is decoded.
        QTest::newRow("one character") << "4" << QByteArray();
        QTest::newRow("pairs") << "4142" << QByteArray("AB");
        QTest::newRow("odd last ignored") << "414" << QByteArray("A");
        QTest::newRow("lower case") << "abff" << QByteArray::fromHex("ABFF");
        // These rows pin the digit values: 'X' counts 16 and any other non-hex character counts
        // 17. Each pair is high*16+low kept mod 256. For example, "0X" gives 0*16+16 = 0x10, "X1"
        // gives 16*16+1 = 257, which is 1, and "1张" gives 16+17 = 33, which is '!'.
        QTest::newRow("X counts 16") << "0X" << QByteArray("\x10");
        QTest::newRow("X first wraps") << "X1" << QByteArray("\x01");   // 257 mod 256
        QTest::newRow("XX") << "XX" << QByteArray("\x10");              // 272 mod 256
        QTest::newRow("other counts 17") << "G0" << QByteArray("\x10"); // 272 mod 256
        QTest::newRow("two others") << "z?" << QByteArray("!");         // 289 mod 256 = 33
        QTest::newRow("Chinese counts 17") << "1张" << QByteArray("!"); // 16 + 17
    }
    void hexToBytes()
    {
        QFETCH(QString, hex);
        QFETCH(QByteArray, bytes);
        QCOMPARE(lend::hexToBytes(hex), bytes);
    }

    void scrambleText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("scrambled");
        // Scrambling works on the text as a whole. The rows show that an odd trailing character
        // keeps its place, and that characters outside the table come through unchanged although
        // their order can change, as "ab" becomes "ba".
        QTest::newRow("hex of AB") << "4142"
                                   << "P535";
        QTest::newRow("odd last stays in place") << "41423"
                                                 << "P535N";
        QTest::newRow("letters") << "AZ"
                                 << "HG";
        QTest::newRow("characters outside the table") << "ab张"
                                                      << "ba张";
        QTest::newRow("empty") << ""
                               << "";
    }
    void scrambleText()
    {
        QFETCH(QString, text);
        QFETCH(QString, scrambled);
        QCOMPARE(lend::scrambleText(text), scrambled);
        // Unscrambling each expected output must give the input back, so every row checks both
        // directions.
        QCOMPARE(unscrambleText(scrambled), text);
    }

    void scrambleRoundTrips_data()
    {
        QTest::addColumn<QString>("text");
        // The whole table plus mixed text with characters outside it and an odd length exercise
        // every path of the round trip.
        QTest::newRow("whole table") << "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        QTest::newRow("odd length mixed") << "Pass-word 12张";
        QTest::newRow("one character") << "7";
    }
    void scrambleRoundTrips()
    {
        QFETCH(QString, text);
        QCOMPARE(unscrambleText(lend::scrambleText(text)), text);
        // Applying the functions in the reverse order must also round-trip, so on these inputs
        // they are exact inverses of each other.
        QCOMPARE(lend::scrambleText(unscrambleText(text)), text);
    }

    void storedPasswordReadsBack()
    {
        // Bytes above 0x7F are included to check that they survive the hex step and the scramble
        // step unchanged.
        const QByteArray password("s3cret!\xD5\xC5");
        const QString stored = lend::scrambleText(lend::bytesToHex(password, password.size()));
        // The stored form must not equal the plain hex, or the scramble would have done nothing.
        QVERIFY(stored != lend::bytesToHex(password, password.size()));
        QCOMPARE(lend::hexToBytes(unscrambleText(stored)), password);
    }
};

QTEST_GUILESS_MAIN(TestScramble)
#include "tst_scramble.moc"
