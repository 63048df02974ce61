/*
 * Tests pinyin initials: pinyinInitial maps a two-byte code, given as lead and trail byte, to the
 * capital letter of its reading, pinyinInitials applies it across a QString and pinyinInitialsGbk
 * across raw bytes. Rows sit on the edges of each letter's range, on lead bytes shared by two
 * letters and on trail bytes outside the tables, where the result is 0. Characters without an
 * initial are either dropped or copied through unchanged, as the rows of each list show.
 */
#include "core/common/pinyin.h"

#include <QTest>

using namespace lend;

class TestPinyin : public QObject
{
    Q_OBJECT
private slots:
    void pinyinInitial_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("letter");
        QTest::newRow("first character") << 0xB0A1 << int('A');
        QTest::newRow("last A") << 0xB0C4 << int('A');
        QTest::newRow("first B") << 0xB0C5 << int('B');
        QTest::newRow("last B before C") << 0xB2C0 << int('B');
        // A single code inside the C range maps to S, so the lookup can't rest on range bounds
        // alone.
        QTest::newRow("C before can/shen") << 0xB2CD << int('C');
        QTest::newRow("can/shen is S") << 0xB2CE << int('S');
        QTest::newRow("C after can/shen") << 0xB2CF << int('C');
        QTest::newRow("N before O") << 0xC5B5 << int('N');
        QTest::newRow("first O") << 0xC5B6 << int('O');
        QTest::newRow("last O") << 0xC5BD << int('O');
        QTest::newRow("P after O") << 0xC5BE << int('P');
        QTest::newRow("zhang") << 0xD5C5 << int('Z');
        // An unassigned code at the end of the first level still takes the last letter, Z.
        QTest::newRow("unassigned end of first level") << 0xD7FE << int('Z');
        // Where a lead byte is shared by two letters the trail decides, and a trail outside the
        // table gives 0; a lead lying wholly within one letter gives that letter for any trail.
        QTest::newRow("shared lead, trail below table") << 0xB040 << 0;
        QTest::newRow("shared lead, trail above table") << 0xB0FF << 0;
        QTest::newRow("shared lead O/P, trail below table") << 0xC5A0 << 0;
        QTest::newRow("lead wholly in B, any trail") << 0xB140 << int('B');
        QTest::newRow("lead wholly in B, trail FF") << 0xB1FF << int('B');
        QTest::newRow("lead wholly in Z, any trail") << 0xD740 << int('Z');
        // Symbols, full-width letters and lead bytes outside the tables all give 0.
        QTest::newRow("full-width space") << 0xA1A1 << 0;
        QTest::newRow("full-width letter") << 0xA3C1 << 0;
        QTest::newRow("lead below tables") << 0xAFA1 << 0;
        QTest::newRow("lead above tables") << 0xF8A1 << 0;
        // Second-level rows check both ends of that block, sample surnames and trail bytes outside
        // it, which give 0.
        QTest::newRow("second level first code") << 0xD8A1 << int('C');
        QTest::newRow("second level qi") << 0xD8C1 << int('Q');
        QTest::newRow("second level she") << 0xD9DC << int('S');
        QTest::newRow("second level lu") << 0xE5D6 << int('L');
        QTest::newRow("second level last code") << 0xF7FE << int('Z');
        QTest::newRow("second level, trail below table") << 0xD8A0 << 0;
        QTest::newRow("second level, trail above table") << 0xF7FF << 0;
        QTest::newRow("second level, GBK extension trail") << 0xE540 << 0;
    }
    void pinyinInitial()
    {
        QFETCH(int, code);
        QFETCH(int, letter);
        // The code is split into lead and trail bytes, and the char result is compared as an int
        // so 0 prints as a number on failure.
        QCOMPARE(int(lend::pinyinInitial(code >> 8, code & 0xFF)), letter);
    }

    // Every second-level position carries a capital letter or the blank of a code without one.
    void secondLevelTableHoldsLetters()
    {
        for (int lead = 0xD8; lead <= 0xF7; ++lead) {
            for (int trail = 0xA1; trail <= 0xFE; ++trail) {
                const char letter = lend::pinyinInitial(lead, trail);
                // In this block a blank marks a code without an initial, unlike the 0 given for
                // codes outside any table; a failure prints the code in hex.
                QVERIFY2((letter >= 'A' && letter <= 'Z') || letter == ' ',
                         qPrintable(QString::number(lead * 256 + trail, 16)));
            }
        }
    }

    void pinyinInitials_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("initials");
        QTest::newRow("name") << "张三"
                              << "ZS";
        // Lower-case ASCII passes through unchanged, while double-byte punctuation and full-width
        // letters are dropped.
        QTest::newRow("lower case stays") << "李小龙abc"
                                          << "LXLabc";
        QTest::newRow("second-level surname qi") << "亓官"
                                                 << "QG";
        QTest::newRow("second-level surname she") << "佘太君"
                                                  << "STJ";
        QTest::newRow("can/shen") << "参"
                                  << "S";
        QTest::newRow("ends in one ASCII character") << "王5"
                                                     << "W5";
        QTest::newRow("ASCII first") << "A张"
                                     << "AZ";
        QTest::newRow("double-byte punctuation dropped") << "张，三。"
                                                         << "ZS";
        QTest::newRow("full-width letter dropped") << "Ａ王"
                                                   << "W";
        QTest::newRow("single ASCII") << "x"
                                      << "x";
        // Characters outside GBK, four bytes in GB18030, are copied whole rather than dropped.
        QTest::newRow("four-byte character outside GBK kept") << "王𠀀"
                                                              << "W𠀀";
        QTest::newRow("four-byte character before a Chinese one") << "㐀张"
                                                                  << "㐀Z";
        QTest::newRow("empty") << ""
                               << "";
    }
    void pinyinInitials()
    {
        QFETCH(QString, text);
        QFETCH(QString, initials);
        QCOMPARE(lend::pinyinInitials(text), initials);
    }

    void pinyinInitialsGbk_data()
    {
        QTest::addColumn<QByteArray>("gbk");
        QTest::addColumn<QByteArray>("initials");
        // An incomplete lead byte at the end of the input is copied as it is, alone or after other
        // characters.
        QTest::newRow("cut lead byte kept") << QByteArray::fromHex("D5C5D5") << QByteArray("Z\xD5");
        QTest::newRow("lone lead byte") << QByteArray("\xD5") << QByteArray("\xD5");
        QTest::newRow("ASCII then cut byte") << QByteArray("ab\xC8") << QByteArray("ab\xC8");
        QTest::newRow("GBK extension with low lead copied")
            << QByteArray::fromHex("8140") << QByteArray::fromHex("8140");
        // Under a lead that lies wholly within B even an extension trail gives B, and the ASCII
        // byte after it is kept.
        QTest::newRow("extension trail under a B lead")
            << QByteArray::fromHex("B14061") << QByteArray("Ba");
        // A GBK extension code is copied whole, and the code after it still gets its letter.
        QTest::newRow("GBK extension with a high trail kept whole")
            << QByteArray::fromHex("81A1D5C5") << QByteArray::fromHex("81A15A");
        QTest::newRow("four-byte character kept whole")
            << QByteArray::fromHex("95328236D5C5") << QByteArray::fromHex("953282365A");
        // A four-byte sequence is copied whole even when its third byte could pass for a lead
        // byte.
        QTest::newRow("four-byte character with a high third byte")
            << QByteArray::fromHex("8139EE39D5C5") << QByteArray::fromHex("8139EE395A");
    }
    void pinyinInitialsGbk()
    {
        QFETCH(QByteArray, gbk);
        QFETCH(QByteArray, initials);
        QCOMPARE(lend::pinyinInitialsGbk(gbk), initials);
    }
};

QTEST_GUILESS_MAIN(TestPinyin)
#include "tst_pinyin.moc"
