/*
 * Checks that decodeJpeg and decodeJpegFile turn JPEG bytes into a QImage, and that they report
 * failure through ok() and a non-empty error. Pictures are encoded in memory by Qt's writer at
 * quality 100, decoded back, and compared at two pixels within a tolerance. The committed logo is
 * checked at known spots. Damaged inputs are made by cutting or overwriting the logo's bytes.
 */
#include "gui/services/jpegdecoder.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;

namespace {

// Returns an empty array when the file cannot be opened. A missing logo then shows up as the size
// check in the damaged-file rows failing, not as odd slices.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kLogo = QStringLiteral(LEND_DATA_DIR "/rpt/Logo.jpg");

// Encoded by Qt's own JPEG writer, so the decoder is checked against an independent encoder.
QByteArray encodeJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 100);
    return bytes;
}

// JPEG is lossy: colours come back within a few steps.
bool near(QRgb actual, QRgb expected, int tolerance = 6)
{
    // Compares each colour channel on its own and ignores alpha. With the default tolerance, an
    // expected red of 200 passes at 206 and fails at 207.
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance &&
           qAbs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

QString describe(QRgb colour)
{
    // Used only to build failure messages, so a mismatch prints both colours.
    return QStringLiteral("rgb(%1,%2,%3)").arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour));
}

} // namespace

class TestJpegDecoder : public QObject
{
    Q_OBJECT
private slots:
    void decodesTheCommittedLogo()
    {
        const DecodedJpeg decoded = decodeJpegFile(kLogo);
        QVERIFY2(decoded.ok(), qPrintable(decoded.error));
        QVERIFY(decoded.error.isEmpty());
        QCOMPARE(decoded.image.size(), QSize(96, 96));
        // White margin in the corner, the blue ledger cover at its left edge, the gold coin.
        QVERIFY2(near(decoded.image.pixel(2, 2), qRgb(255, 255, 255)),
                 qPrintable(describe(decoded.image.pixel(2, 2))));
        // The thresholds are loose on purpose: they only tell blue from gold, not exact values.
        const QRgb cover = decoded.image.pixel(13, 40);
        QVERIFY2(qBlue(cover) > 150 && qRed(cover) < 80, qPrintable(describe(cover)));
        const QRgb coin = decoded.image.pixel(50, 64);
        QVERIFY2(qRed(coin) > 200 && qBlue(coin) < 110, qPrintable(describe(coin)));
    }

    void decodesColourAndGreyPicturesToTheirColours_data()
    {
        QTest::addColumn<QImage>("source");
        QImage colour(40, 24, QImage::Format_RGB32);
        colour.fill(qRgb(200, 40, 30));
        QImage quarters(32, 32, QImage::Format_RGB32);
        quarters.fill(qRgb(20, 90, 220));
        // Makes the top-left 16×16 quarter white and leaves the rest blue. The probe at (2,2)
        // lands in white and the probe at (29,29) lands in blue, so both colours are checked.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                quarters.setPixel(x, y, qRgb(250, 250, 250));
        // 17×9 is not a multiple of JPEG's 8×8 block, so partial blocks at the right and bottom
        // edges are exercised.
        QImage grey(17, 9, QImage::Format_Grayscale8);
        grey.fill(128);
        QTest::addRow("one colour") << colour;
        QTest::addRow("two colours") << quarters;
        QTest::addRow("greyscale, odd size") << grey;
    }

    void decodesColourAndGreyPicturesToTheirColours()
    {
        QFETCH(QImage, source);
        const DecodedJpeg decoded = decodeJpeg(encodeJpeg(source));
        QVERIFY2(decoded.ok(), qPrintable(decoded.error));
        QCOMPARE(decoded.image.size(), source.size());
        // Probes two pixels in from opposite corners. For the 40×24 picture these are (2,2) and
        // (37,21).
        for (const QPoint p : {QPoint(2, 2), QPoint(source.width() - 3, source.height() - 3)})
            QVERIFY2(near(decoded.image.pixel(p), source.pixel(p)),
                     qPrintable(describe(decoded.image.pixel(p)) + " for " +
                                describe(source.pixel(p))));
    }

    void refusesDamagedFilesWithAReason_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray logo = fileBytes(kLogo);
        // Guards the rows below: without a real logo the slices would be empty, and every row
        // would test the empty case.
        QVERIFY(logo.size() > 1000);
        QTest::addRow("empty") << QByteArray();
        QTest::addRow("not a picture") << QByteArray("this is a text file, not a picture\n");
        QTest::addRow("header only") << logo.left(200);
        QTest::addRow("cut in the middle") << logo.left(logo.size() / 2);
        // Dropping the first two bytes removes the start-of-image marker.
        QTest::addRow("start marker missing") << logo.mid(2);
        QByteArray zeroedTables = logo;
        // Bytes 20 to 399 are zeroed. This overwrites the headers that follow the start marker
        // while leaving the rest of the file intact.
        for (int i = 20; i < 400; ++i)
            zeroedTables[i] = '\0';
        QTest::addRow("tables overwritten") << zeroedTables;
        QByteArray hugeSize = logo;
        // The frame header's height and width (after FFC0, length and precision) set to 65500.
        const qsizetype frame = hugeSize.indexOf(QByteArray("\xFF\xC0", 2));
        // indexOf returns -1 when the marker is absent, so this check comes before any indexing
        // from frame.
        QVERIFY(frame > 0);
        // After the marker come a two-byte length (+2, +3) and a precision byte (+4). Height is at
        // +5 and +6 and width at +7 and +8, both big-endian, so 0xFF 0xDC gives 65500.
        hugeSize[frame + 5] = char(0xFF);
        hugeSize[frame + 6] = char(0xDC);
        hugeSize[frame + 7] = char(0xFF);
        hugeSize[frame + 8] = char(0xDC);
        QTest::addRow("size far beyond the data") << hugeSize;
    }

    void refusesDamagedFilesWithAReason()
    {
        QFETCH(QByteArray, bytes);
        const DecodedJpeg decoded = decodeJpeg(bytes);
        QVERIFY(!decoded.ok());
        // A refused file must leave no partial picture behind, only the reason.
        QVERIFY(decoded.image.isNull());
        QVERIFY(!decoded.error.isEmpty());
    }

    void aMissingFileIsRefused()
    {
        // A fresh temporary folder is empty, so the path inside it never exists.
        QTemporaryDir dir;
        const DecodedJpeg decoded = decodeJpegFile(dir.filePath(QStringLiteral("Logo.jpg")));
        QVERIFY(!decoded.ok());
        QVERIFY(!decoded.error.isEmpty());
    }
};

QTEST_MAIN(TestJpegDecoder)
#include "tst_jpegdecoder.moc"
