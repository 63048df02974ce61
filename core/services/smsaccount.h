// The text-message gateway account: enterprise ID, user name and password, kept in SMS.ini of
// the data folder (section "comm": EntID, Username, userPass). The password is stored
// scrambled (its GBK bytes in hexadecimal, then scrambleText), which hides it from a casual
// reader only; the file is therefore readable and writable by its owner alone.
#pragma once

#include <QString>

#include <optional>

namespace lend {

struct SmsAccount
{
    QString enterpriseId;
    QString userName;
    QString password;

    bool isComplete() const
    {
        return !enterpriseId.isEmpty() && !userName.isEmpty() && !password.isEmpty();
    }
    bool operator==(const SmsAccount &) const = default;

    // The account dialog's check, in the order of its boxes: the first empty one and its message.
    enum class Field { EnterpriseId, UserName, Password };
    struct Refusal
    {
        Field field;
        QString message;
    };
    std::optional<Refusal> refusal() const;
};

class SmsAccountFile
{
public:
    // SMS.ini in the data folder (`programPath` ends with a separator).
    static QString path(const QString &programPath);
    // A missing file or key reads as empty; keys are found without regard to case, as the
    // system's INI functions do.
    static SmsAccount read(const QString &path);
    // Writes the three keys as a GBK text with CR LF line ends, owner-only (0600), replacing
    // the file only once everything is written. Throws FileError.
    static void write(const QString &path, const SmsAccount &account);

    static QString scramblePassword(const QString &password);
    static QString unscramblePassword(const QString &stored);
};

} // namespace lend
