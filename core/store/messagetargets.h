// The recipients of the collection text messages, built from the loan due list: one target per
// valid mobile number, taken from the first due line of that number in the list's order. A
// target is four tab-separated fields: mobile, customer name, agreed date, amount owed.
#pragma once

#include "core/common/date.h"
#include "core/store/database.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace lend {

class MessageTargets
{
public:
    // What a due-list row contributes to a target.
    struct DueLine
    {
        QString clientName;
        std::optional<Date> agreedDate; // YDDate
        double amountDue = 0;           // amount due on the line
        double amountRepaid = 0;        // amount repaid on it
    };

    // The customer's mobile is TBuy.Mobile of the customer with that name; a customer without
    // a valid mobile number gets no target. Throws StoreError when the look-up fails.
    static QStringList build(Database &db, const std::vector<DueLine> &lines);
    // mobile \t name \t date as "yyyy年MM月dd日" \t amount as "0.00" followed by "元".
    static QString targetLine(const QString &mobile, const DueLine &line);
    // Shown before the message window opens.
    static QString explanation();
};

} // namespace lend
