// Deleting a loan or a financing record with its agreement lines from the main window's
// lists. A record with a line already repaid (loans) or paid (financing), GHStu 1, is never
// deleted; partly repaid loan lines (GHStu 2) do not block. Attachments stay, as the editors
// leave them.
#pragma once

#include "core/store/database.h"

#include <QString>

namespace lend {

class RecordDeletion
{
public:
    enum class Kind { Loan, Financing };
    enum class Result { Deleted, Refused };

    // True when the record has a settled line, counted by its ID and by its bill number.
    static bool hasSettledLines(Database &db, Kind kind, qint64 recordId);
    // Deletes the lines (by MainID) and the record in one transaction, checking the rule again
    // inside it. Refused changes nothing; a failure throws StoreError and changes nothing.
    static Result remove(Database &db, Kind kind, qint64 recordId);

    static QString refusalText(Kind kind);
    static QString questionText(Kind kind);
    static QString failureText();
};

} // namespace lend
