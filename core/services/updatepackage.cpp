/*
 * Publisher-side helpers. writeKeyPair creates the two key files and never overwrites one.
 * readSecretKey reads the secret key back from its file. sign hashes each downloaded entry's file,
 * rewrites the list with those hashes, and signs the exact bytes it writes. The private helpers
 * throw FileError with the path and Qt's error text, so callers catch a single type.
 */
#include "core/services/updatepackage.h"

#include "core/common/fileerror.h"
#include "core/common/gbk.h"
#include "core/services/updatelist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace lend::UpdatePackage {

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("无法读取 %1：%2").arg(path, file.errorString()));
    return file.readAll();
}

void writeNew(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    QFile file(path);
    // NewOnly makes open fail if the file appeared after the existence check, so a key file is
    // never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw FileError(QStringLiteral("无法写入 %1：%2").arg(path, file.errorString()));
    // The permissions are set before any bytes are written.
    if (!file.setPermissions(permissions) || file.write(bytes) != bytes.size() || !file.flush())
        throw FileError(QStringLiteral("无法写入 %1：%2").arg(path, file.errorString()));
}

void replace(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it on commit, so a failure leaves any old
    // file intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(QStringLiteral("无法写入 %1：%2").arg(path, file.errorString()));
}

} // namespace

KeyFiles writeKeyPair(const QString &folder, const UpdateSignature::KeyPair &pair)
{
    const QDir dir(folder);
    if (!QDir().mkpath(dir.absolutePath()))
        throw FileError(QStringLiteral("无法创建文件夹：%1").arg(dir.absolutePath()));
    const KeyFiles files{dir.absoluteFilePath(QLatin1String(kSecretKeyFile)),
                         dir.absoluteFilePath(QLatin1String(kPublicKeyFile))};
    // Both paths are checked before either is written, so an existing public key also stops the
    // secret key from being created.
    for (const QString &path : {files.secretKeyPath, files.publicKeyPath}) {
        if (QFileInfo::exists(path))
            throw FileError(QStringLiteral("文件已存在，不会覆盖：%1").arg(path));
    }
    writeNew(files.secretKeyPath, UpdateSignature::encodeKeyText(pair.secretKey),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    writeNew(files.publicKeyPath, UpdateSignature::encodeKeyText(pair.publicKey),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                 QFileDevice::ReadOther);
    return files;
}

QByteArray readSecretKey(const QString &path)
{
    // A key that decodeKeyText rejects is reported as not being a key file, not as unreadable.
    const std::optional<QByteArray> key = UpdateSignature::decodeKeyText(readAll(path), 64);
    if (!key)
        throw FileError(QStringLiteral("不是升级签名的私钥文件：%1").arg(path));
    return *key;
}

SignedPackage sign(const QString &packageFolder, const QByteArray &secretKey)
{
    const QString folder = QDir(packageFolder).absolutePath() + u'/';
    SignedPackage result{folder + QStringLiteral("UpdateCnt.txt"),
                         folder + QStringLiteral("UpdateCnt.txt.sig"), 0};
    // Every line is kept in order; only downloaded entries are rewritten below.
    QStringList lines = gbkLines(readAll(result.listPath));
    for (QString &line : lines) {
        const QString release = line.left(UpdateList::kReleaseLength);
        const UpdateEntry entry(line.mid(UpdateList::kReleaseLength));
        if (!entry.isDownloaded())
            continue;
        // Checked before the path is built, so a name such as "../x" cannot make sign read outside
        // the package.
        if (!UpdateList::isSafeLocalName(entry.localName()))
            throw FileError(QStringLiteral("不安全的本地文件名：%1").arg(entry.localName()));
        const QString file =
            folder + entry.kind() + u'/' + UpdateList::localPath(entry.localName());
        // withSha256 replaces any existing hash, so signing an already signed list updates its
        // hashes.
        line = release + entry.withSha256(UpdateSignature::sha256Hex(readAll(file)));
        ++result.hashedFiles;
    }
    QByteArray list;
    for (const QString &line : std::as_const(lines))
        list += toGb18030(line) + "\r\n";
    const QByteArray signature = UpdateSignature::sign(list, secretKey);
    // Every file is read and hashed and the signature computed before either file is replaced, so
    // a missing file or an unsafe name changes nothing.
    replace(result.listPath, list);
    replace(result.signaturePath, UpdateSignature::encodeKeyText(signature));
    return result;
}

} // namespace lend::UpdatePackage
