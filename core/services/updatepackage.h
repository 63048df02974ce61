// The publisher's side of signed updates: a key pair in two files, and a package made
// publishable by filling in the SHA-256 of every listed file and signing the list.
#pragma once

#include "core/common/updatesignature.h"

#include <QString>

namespace lend::UpdatePackage {

inline constexpr const char *kSecretKeyFile = "update.key";
inline constexpr const char *kPublicKeyFile = "update.pub";

struct KeyFiles
{
    QString secretKeyPath;
    QString publicKeyPath;
};

// Writes update.key (readable by its owner only) and update.pub, each one base64 line, into
// `folder` (created when missing). Throws FileError when either file exists already or
// cannot be written; an existing key is never replaced.
KeyFiles writeKeyPair(const QString &folder, const UpdateSignature::KeyPair &pair);
// The secret key from its file; throws FileError when unreadable or not a key.
QByteArray readSecretKey(const QString &path);

struct SignedPackage
{
    QString listPath;
    QString signaturePath;
    int hashedFiles = 0;
};

// Rewrites UpdateCnt.txt of `packageFolder` with the SHA-256 of the file of every entry of the
// kinds CLIENT and SQL (from CLIENT/ or SQL/ under its local name) as the entry's hash field,
// and writes UpdateCnt.txt.sig. Throws FileError, changing nothing, when a listed file is
// missing or a local name is not safe.
SignedPackage sign(const QString &packageFolder, const QByteArray &secretKey);

} // namespace lend::UpdatePackage
