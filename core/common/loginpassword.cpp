/*
 * A stored password is either an argon2id string made by libsodium or plain text left by an older
 * installation. matches picks the comparison by the "$argon2id$" prefix, and each libsodium call
 * is preceded by sodium_init.
 */
#include "core/common/loginpassword.h"

#include <sodium.h>
#include <stdexcept>

namespace lend::LoginPassword {

namespace {
void ensureSodium()
{
    // sodium_init may be called repeatedly, and a negative result means the library cannot be
    // used.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}
} // namespace

bool isNone(const QString &stored)
{
    return stored.isEmpty() || stored == QLatin1String(kNoPasswordSentinel);
}

QString hash(const QString &plain)
{
    ensureSodium();
    const QByteArray bytes = plain.toUtf8();
    // The buffer is sized to libsodium's longest hash string, and the result is NUL-terminated
    // ASCII, so fromLatin1 reads it back unchanged.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing the password");
    return QString::fromLatin1(out);
}

bool matches(const QString &stored, const QString &entered)
{
    if (!isHash(stored))
        return stored == entered;
    ensureSodium();
    const QByteArray hashed = stored.toLatin1();
    const QByteArray bytes = entered.toUtf8();
    // The verify call reads the salt and cost settings from the stored string itself, so hashes
    // made with other settings still verify.
    return crypto_pwhash_str_verify(hashed.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

} // namespace lend::LoginPassword
