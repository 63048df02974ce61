/*
 * Reads and writes SMS.ini by hand as GB18030 text. read() scans the lines, tracking whether they
 * lie in the "comm" section, and write() builds the whole file and replaces the old one in a
 * single commit. The password is scrambled by write() and unscrambled by read(), so only the
 * stored form differs from what the dialog holds.
 */
#include "core/services/smsaccount.h"

#include "core/common/fileerror.h"
#include "core/common/gbk.h"
#include "core/common/scramble.h"

#include <QFile>
#include <QSaveFile>

namespace lend {

namespace {

const QString kSection = QStringLiteral("comm");
const QString kEnterpriseKey = QStringLiteral("EntID");
const QString kUserKey = QStringLiteral("Username");
const QString kPasswordKey = QStringLiteral("userPass");

} // namespace

std::optional<SmsAccount::Refusal> SmsAccount::refusal() const
{
    // The first empty field wins: with all three empty, the refusal names the enterprise ID.
    if (enterpriseId.isEmpty())
        return Refusal{Field::EnterpriseId, QStringLiteral("请输入企业ID！")};
    if (userName.isEmpty())
        return Refusal{Field::UserName, QStringLiteral("请输用户名！")};
    if (password.isEmpty())
        return Refusal{Field::Password, QStringLiteral("请输入登陆密码！")};
    return std::nullopt;
}

QString SmsAccountFile::path(const QString &programPath)
{
    return programPath + QStringLiteral("SMS.ini");
}

QString SmsAccountFile::scramblePassword(const QString &password)
{
    // Password to GB18030 bytes, bytes to hex, hex to scrambleText; unscramblePassword undoes the
    // steps in reverse order.
    const QByteArray bytes = toGb18030(password);
    return scrambleText(bytesToHex(bytes, bytes.size()));
}

QString SmsAccountFile::unscramblePassword(const QString &stored)
{
    return fromGb18030(hexToBytes(unscrambleText(stored)));
}

SmsAccount SmsAccountFile::read(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads like a missing one: all three fields empty.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    SmsAccount account;
    bool inSection = false;
    const QStringList lines = fromGb18030(file.readAll()).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        // Any other section switches keys off until "[comm]" returns, and keys before the first
        // header are ignored. Case and spaces inside the brackets do not matter, so "[ COMM ]"
        // counts.
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inSection =
                line.mid(1, line.size() - 2).trimmed().compare(kSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        // Split at the first "=", so a value may hold more: "userPass = ab=c" gives the key
        // "userPass" and the value "ab=c".
        const qsizetype equals = line.indexOf(u'=');
        if (!inSection || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // A key given twice in the section keeps its last value.
        if (key.compare(kEnterpriseKey, Qt::CaseInsensitive) == 0)
            account.enterpriseId = value;
        else if (key.compare(kUserKey, Qt::CaseInsensitive) == 0)
            account.userName = value;
        else if (key.compare(kPasswordKey, Qt::CaseInsensitive) == 0)
            account.password = unscramblePassword(value);
    }
    return account;
}

void SmsAccountFile::write(const QString &path, const SmsAccount &account)
{
    const QString text = u'[' + kSection + QStringLiteral("]\r\n") + kEnterpriseKey + u'=' +
                         account.enterpriseId + QStringLiteral("\r\n") + kUserKey + u'=' +
                         account.userName + QStringLiteral("\r\n") + kPasswordKey + u'=' +
                         scramblePassword(account.password) + QStringLiteral("\r\n");
    const QByteArray bytes = toGb18030(text);
    QSaveFile file(path);
    // The permissions go on the new file before anything is written into it, so the
    // password is never readable by others, also not when an older file had wider ones.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         file.write(bytes) == bytes.size() && file.commit();
    // If any step fails, QSaveFile is destroyed without a commit and the old file stays as it was.
    if (!written)
        throw FileError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace lend
