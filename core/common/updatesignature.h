// Signatures of published updates: the update list UpdateCnt.txt is signed as it stands, byte
// for byte, with an Ed25519 key of the publisher (a detached signature, UpdateCnt.txt.sig), and
// every file it lists carries its SHA-256 in the list. Keys and signatures are written as one
// base64 line, so they travel as text.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace lend::UpdateSignature {

struct KeyPair
{
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes (seed and public key)
};

KeyPair generateKeyPair();
// The detached signature (64 bytes) of `message`; throws std::invalid_argument on a key of the
// wrong size.
QByteArray sign(const QByteArray &message, const QByteArray &secretKey);
// Whether `signature` is `publicKey`'s signature of exactly these bytes. Keys or signatures of
// the wrong size never verify.
bool verify(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey);

// SHA-256 of `bytes` as 64 lower-case hexadecimal digits.
QString sha256Hex(const QByteArray &bytes);

// A key or signature read from its file: one base64 line (blanks and line ends around it are
// ignored) of exactly `size` bytes; a signature file may also hold the 64 raw bytes. Nothing
// when the text is neither.
std::optional<QByteArray> decodeKeyText(const QByteArray &text, qsizetype size);
QByteArray encodeKeyText(const QByteArray &key); // base64 and a line feed

// The public key this program trusts when the settings name none (base64). Its secret half
// is kept by the publisher only, never in this source tree; an installation that publishes its
// own updates names its own key in the settings file (update/publicKey).
inline constexpr const char *kBuiltInPublicKey = "vcLt2lF9o01wcwmo9oJY8Xb1vmBi0RiEs8eAxavgj9I=";

} // namespace lend::UpdateSignature
