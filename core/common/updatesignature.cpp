/*
 * Signs and verifies update lists with libsodium's Ed25519 detached signatures and hashes files
 * with Qt's SHA-256. Every function that calls libsodium initialises it first, so any of them may
 * be the first call. The key and signature helpers accept only the fixed Ed25519 sizes, and the
 * base64 text written by encodeKeyText is read back by decodeKeyText.
 */
#include "core/common/updatesignature.h"

#include <QCryptographicHash>

#include <sodium.h>
#include <stdexcept>

namespace lend::UpdateSignature {

namespace {
void ensureSodium()
{
    // sodium_init returns 1 when the library is already initialised, so repeated calls go on; only
    // a negative result throws.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

const auto *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}
} // namespace

KeyPair generateKeyPair()
{
    ensureSodium();
    KeyPair pair;
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(pair.publicKey.data()),
                        reinterpret_cast<unsigned char *>(pair.secretKey.data()));
    return pair;
}

QByteArray sign(const QByteArray &message, const QByteArray &secretKey)
{
    // The size is checked before any libsodium call, because crypto_sign_detached reads a fixed
    // number of bytes from the key.
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES)
        throw std::invalid_argument("an Ed25519 secret key has 64 bytes");
    ensureSodium();
    QByteArray signature(crypto_sign_BYTES, '\0');
    // The length argument is null because a detached Ed25519 signature always has
    // crypto_sign_BYTES bytes.
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         bytesOf(message), static_cast<unsigned long long>(message.size()),
                         bytesOf(secretKey));
    return signature;
}

bool verify(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey)
{
    // libsodium reads fixed lengths from these pointers, so a wrong size is answered false instead
    // of being passed on.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    ensureSodium();
    return crypto_sign_verify_detached(bytesOf(signature), bytesOf(message),
                                       static_cast<unsigned long long>(message.size()),
                                       bytesOf(publicKey)) == 0;
}

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

std::optional<QByteArray> decodeKeyText(const QByteArray &text, qsizetype size)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        text.trimmed(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // AbortOnBase64DecodingErrors makes any character outside the base64 alphabet fail the
    // decoding, so the raw fallback below can apply.
    if (decoded && decoded.decoded.size() == size)
        return decoded.decoded;
    // The raw form is accepted only for signature-sized input whose untrimmed text is exactly 64
    // bytes.
    if (size == crypto_sign_BYTES && text.size() == size)
        return text;
    return std::nullopt;
}

QByteArray encodeKeyText(const QByteArray &key)
{
    // The line feed is removed again by the trim in decodeKeyText.
    return key.toBase64() + '\n';
}

} // namespace lend::UpdateSignature
