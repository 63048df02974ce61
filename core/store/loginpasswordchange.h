// Changing the login password: the new entry must be typed twice alike, and the old entry must
// be the stored password (a stored "907" typed as such, none as an empty entry). Setting it to
// empty or "907" removes the password.
#pragma once

#include "core/store/database.h"

#include <QString>

namespace lend {

class LoginPasswordChange
{
public:
    enum class Result {
        Changed,
        ConfirmationDiffers, // the new entry and its confirmation differ; nothing read
        ReadFailed,          // the parameter row could not be read
        WrongOldPassword,    // the old entry is not the stored password
        WriteFailed,         // the new password could not be stored
    };

    static Result change(Database &db, const QString &oldEntry, const QString &newEntry,
                         const QString &confirmation);
    // The message the password window shows for a result.
    static QString messageOf(Result result);
};

} // namespace lend
