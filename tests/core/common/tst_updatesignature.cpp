/*
 * Tests UpdateSignature, which signs and checks the bytes of an update list. generateKeyPair makes
 * a 32-byte public key and a 64-byte secret key, sign gives a 64-byte signature, and verify must
 * accept only the exact signed bytes under the matching public key. Other slots check the SHA-256
 * hex digest, how decodeKeyText turns base64 or raw text into bytes of a required size, and that
 * the built-in public key passes that decoding.
 */
#include "core/common/updatesignature.h"

#include <QTest>

using namespace lend;

class TestUpdateSignature : public QObject
{
    Q_OBJECT

private slots:
    void verifiesOnlyTheSignedBytesWithTheRightKey();
    void sha256OfKnownTexts_data();
    void sha256OfKnownTexts();
    void decodesKeyTexts_data();
    void decodesKeyTexts();
    void builtInKeyIsAPublicKey();
};

// A single signature is checked against each kind of change. A changed byte, appended bytes, a
// different key pair, a truncated signature and a truncated key must each make verify return
// false.
void TestUpdateSignature::verifiesOnlyTheSignedBytesWithTheRightKey()
{
    const UpdateSignature::KeyPair pair = UpdateSignature::generateKeyPair();
    const UpdateSignature::KeyPair other = UpdateSignature::generateKeyPair();
    QCOMPARE(pair.publicKey.size(), 32);
    QCOMPARE(pair.secretKey.size(), 64);
    const QByteArray list = "2024010101[SQL]a.sql\ta.sql\tff\r\n";
    const QByteArray signature = UpdateSignature::sign(list, pair.secretKey);
    QCOMPARE(signature.size(), 64);

    QVERIFY(UpdateSignature::verify(list, signature, pair.publicKey));
    QByteArray changed = list;
    // Changes one character inside the list text while its length stays the same.
    changed[5] = '9';
    QVERIFY(!UpdateSignature::verify(changed, signature, pair.publicKey));
    QVERIFY(!UpdateSignature::verify(list + "\r\n", signature, pair.publicKey));
    QVERIFY(!UpdateSignature::verify(list, signature, other.publicKey));
    QVERIFY(!UpdateSignature::verify(list, signature.left(63), pair.publicKey));
    QVERIFY(!UpdateSignature::verify(list, signature, pair.publicKey.left(31)));
    // Passing the 32-byte public key where the 64-byte secret key belongs makes sign throw
    // std::invalid_argument. Verify, in contrast, returns false for keys of the wrong size.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, UpdateSignature::sign(list, pair.publicKey));
}

void TestUpdateSignature::sha256OfKnownTexts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("hex");
    // These are well-known SHA-256 digests, and sha256Hex must give them in lower-case hex.
    QTest::newRow("empty") << QByteArray()
                           << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    QTest::newRow("abc") << QByteArray("abc")
                         << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
}

void TestUpdateSignature::sha256OfKnownTexts()
{
    QFETCH(QByteArray, bytes);
    // QTEST compares the result with the "hex" column of the current row.
    QTEST(UpdateSignature::sha256Hex(bytes), "hex");
}

void TestUpdateSignature::decodesKeyTexts_data()
{
    const QByteArray key(32, '\x7f');
    const QByteArray signature(64, '\x01');
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("decoded");

    // Blanks and line endings around a base64 key are trimmed before decoding.
    QTest::newRow("base64 line") << key.toBase64() + "\n" << 32 << true << key;
    QTest::newRow("blanks and CR LF around") << "  " + key.toBase64() + "\r\n" << 32 << true << key;
    // Base64 that decodes to 31 bytes is refused when 32 are required.
    QTest::newRow("wrong size") << key.left(31).toBase64() << 32 << false << QByteArray();
    QTest::newRow("not base64") << QByteArray("not a key!") << 32 << false << QByteArray();
    // Raw 64 bytes are accepted unchanged as a signature. Raw 32 bytes of 0x01 are refused as a
    // public key.
    QTest::newRow("raw signature bytes") << signature << 64 << true << signature;
    QTest::newRow("raw bytes are no public key")
        << QByteArray(32, '\x01') << 32 << false << QByteArray();
}

void TestUpdateSignature::decodesKeyTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(int, size);
    QFETCH(bool, valid);
    const std::optional<QByteArray> decoded = UpdateSignature::decodeKeyText(text, size);
    QCOMPARE(decoded.has_value(), valid);
    // The decoded bytes are compared only when a value was expected. Otherwise the optional must
    // be empty.
    if (valid)
        QTEST(*decoded, "decoded");
}

void TestUpdateSignature::builtInKeyIsAPublicKey()
{
    // The compiled-in key text must pass the same 32-byte decoding used for key texts.
    QVERIFY(UpdateSignature::decodeKeyText(UpdateSignature::kBuiltInPublicKey, 32).has_value());
}

QTEST_APPLESS_MAIN(TestUpdateSignature)
#include "tst_updatesignature.moc"
