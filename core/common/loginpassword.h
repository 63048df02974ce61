// The login password as TPara.LogPass holds it: an argon2id hash, or empty / "907" for "no
// password". A plain value left by an older installation still compares as it did.
#pragma once

#include <QString>

namespace lend::LoginPassword {

// The stored value meaning "no login password" besides the empty text.
inline constexpr const char *kNoPasswordSentinel = "907";

bool isNone(const QString &stored);
// An argon2id hash of `plain` in libsodium's self-describing text form.
QString hash(const QString &plain);
// Whether `entered` is the password that `stored` holds (exact, case-sensitive).
bool matches(const QString &stored, const QString &entered);

} // namespace lend::LoginPassword
