/*
 * Checks a password change in a fixed order and returns the first failure as a Result. messageOf
 * turns that result into the window's text.
 */
#include "core/store/loginpasswordchange.h"

#include "core/common/loginpassword.h"
#include "core/store/parameterstore.h"

namespace lend {

LoginPasswordChange::Result LoginPasswordChange::change(Database &db, const QString &oldEntry,
                                                        const QString &newEntry,
                                                        const QString &confirmation)
{
    // The confirmation is compared before anything is read, so a mistyped confirmation touches no
    // data.
    if (newEntry != confirmation)
        return Result::ConfirmationDiffers;
    ParameterStore store(db);
    std::optional<Parameters> stored;
    // A StoreError and a missing TPara row both end as ReadFailed.
    try {
        stored = store.load();
    } catch (const StoreError &) {
        return Result::ReadFailed;
    }
    if (!stored)
        return Result::ReadFailed;
    // The old entry is checked against the stored hash before any write, so a wrong entry leaves
    // the stored password as it was.
    if (!LoginPassword::matches(stored->loginPasswordHash, oldEntry))
        return Result::WrongOldPassword;
    try {
        store.setLoginPassword(newEntry);
    } catch (const StoreError &) {
        return Result::WriteFailed;
    }
    return Result::Changed;
}

QString LoginPasswordChange::messageOf(Result result)
{
    switch (result) {
    case Result::Changed:
        return QStringLiteral("修改密码成功！");
    case Result::ConfirmationDiffers:
        return QStringLiteral("新密码与确认输入的新密码不一致！");
    case Result::ReadFailed:
        return QStringLiteral("读取数据文件发生错误！");
    case Result::WrongOldPassword:
        return QStringLiteral("要修改密码，必须输入正确的原密码！");
    case Result::WriteFailed:
        return QStringLiteral("存储数据发生错误！");
    }
    // Reached only for a value outside the named results; it gives an empty message.
    return QString();
}

} // namespace lend
