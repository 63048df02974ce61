/*
 * Tests GB18030 text handling: conversion between QString and bytes both ways, the byte length of
 * text, the check for text that can be stored, and writing and reading line files. Each conversion
 * row is checked three ways, so encoding, decoding and the byte length must agree. Files are
 * written with CR LF after every line and read back accepting either line end; a missing file or
 * folder raises FileError naming the path. init gives every slot a fresh temporary folder.
 */
#include "core/common/fileerror.h"
#include "core/common/gbk.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;

class TestGbk : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    // GBK characters keep their GBK bytes; the others take their GB18030 codes.
    void encoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("gbk");
        QTest::newRow("ASCII") << "Ab1 " << QByteArray("Ab1 ");
        QTest::newRow("first level") << "张三" << QByteArray::fromHex("D5C5C8FD");
        QTest::newRow("second level") << "亓" << QByteArray::fromHex("D8C1");
        QTest::newRow("full-width punctuation") << "，。" << QByteArray::fromHex("A3ACA1A3");
        QTest::newRow("GBK beyond GB2312") << "丂" << QByteArray::fromHex("8140");
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("outside GBK, two bytes") << "䶮" << QByteArray::fromHex("FE9F");
        // A character outside the basic plane is a surrogate pair in QString but a single
        // four-byte code, giving six bytes here with the two-byte character before it.
        QTest::newRow("outside the basic plane") << "张𠀀" << QByteArray::fromHex("D5C595328236");
        QTest::newRow("outside GBK in the basic plane") << "㐀" << QByteArray::fromHex("8139EE39");
        QTest::newRow("emoji") << "\U0001F600" << QByteArray::fromHex("9439FC36");
    }
    void encoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, gbk);
        QCOMPARE(toGb18030(text), gbk);
        QCOMPARE(fromGb18030(gbk), text);
        // gb18030ByteLength must equal the encoded size, counting one, two or four bytes per
        // character as the encoder does, not UTF-16 units.
        QCOMPARE(gb18030ByteLength(text), gbk.size());
    }

    void storableText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("storable");
        QTest::newRow("Chinese and ASCII") << "张三 O'Brien 100%" << true;
        QTest::newRow("surrogate pair") << "𠀀王" << true;
        QTest::newRow("empty") << "" << true;
        // Lone or swapped surrogate halves are refused, as is a NUL inside the text, while a
        // well-formed pair and ordinary punctuation are accepted.
        QTest::newRow("lone high surrogate") << QStringLiteral("王") + QChar(0xD840) << false;
        QTest::newRow("lone low surrogate first")
            << QString(QChar(0xDC00)) + QStringLiteral("王") << false;
        QTest::newRow("swapped pair") << QString(QChar(0xDC00)) + QChar(0xD840) << false;
        QTest::newRow("NUL inside")
            << QStringLiteral("张") + QChar(0) + QStringLiteral("三") << false;
    }
    void storableText()
    {
        QFETCH(QString, text);
        QFETCH(bool, storable);
        QCOMPARE(isStorableText(text), storable);
    }

    void rareCharacterSurvivesAFile()
    {
        const QString path = m_dir->filePath("rare.txt");
        // A tab inside a line and a four-byte character must both survive writing and reading
        // unchanged.
        writeGbkLines(path, {"王𠀀\t90", "䶮"});
        QCOMPARE(readGbkLines(path), QStringList({"王𠀀\t90", "䶮"}));
    }

    void writeUsesCrLfAfterEveryLine()
    {
        const QString path = m_dir->filePath("layout.txt");
        // The empty middle line is still written with its own CR LF, so empty lines keep their
        // place.
        writeGbkLines(path, {"BillID\t80", "", "客户名称\t120"});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The last line also ends in CR LF, and nothing precedes the first line, so no byte-order
        // mark is written.
        QCOMPARE(file.readAll(), QByteArray("BillID\t80\r\n\r\n") +
                                     QByteArray::fromHex("BFCDBBA7C3FBB3C6") + "\t120\r\n");
        QCOMPARE(readGbkLines(path), QStringList({"BillID\t80", "", "客户名称\t120"}));
    }

    void writeReplacesFile()
    {
        const QString path = m_dir->filePath("CKSMS.TXT");
        writeGbkLines(path, {"one", "two", "three"});
        writeGbkLines(path, {"甲"});
        QCOMPARE(readGbkLines(path), QStringList({"甲"}));
        // Writing an empty list leaves a file of zero bytes, so each write replaces earlier
        // content rather than appending.
        writeGbkLines(path, {});
        QCOMPARE(QFile(path).size(), 0);
    }

    void readLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList({"a", "b"});
        QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList({"a", "b"});
        QTest::newRow("mixed") << QByteArray("a\nb\r\nc") << QStringList({"a", "b", "c"});
        // A last line without an ending still counts, while a final line ending adds no empty
        // line.
        QTest::newRow("no end after last line") << QByteArray("a\r\nb") << QStringList({"a", "b"});
        QTest::newRow("empty lines kept")
            << QByteArray("\r\n\r\na\r\n") << QStringList({"", "", "a"});
        // An empty file gives no lines, not one empty line.
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("Chinese") << QByteArray::fromHex("D5C5C8FD0D0A") << QStringList({"张三"});
    }
    void readLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString path = m_dir->filePath("in.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bytes are written raw so the reader sees exactly the line endings of the row.
        file.write(bytes);
        file.close();
        QCOMPARE(readGbkLines(path), lines);
    }

    void readMissingFileThrows()
    {
        const QString path = m_dir->filePath("missing.txt");
        try {
            readGbkLines(path);
            QFAIL("no error for a missing file");
        } catch (const FileError &error) {
            QVERIFY2(error.message().contains(path), qPrintable(error.message()));
        }
    }

    void writeIntoMissingFolderThrows()
    {
        const QString path = m_dir->filePath("no such folder/out.txt");
        try {
            writeGbkLines(path, {"a"});
            QFAIL("no error for a missing folder");
        } catch (const FileError &error) {
            QVERIFY2(error.message().contains(path), qPrintable(error.message()));
        }
    }

private:
    // Held in an optional so init can rebuild the folder before each test.
    std::optional<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestGbk)
#include "tst_gbk.moc"
