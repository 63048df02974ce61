// A collection notice on one loan instalment: what is still owed on it, as the notice window
// shows it, and the notice history kept on the line (RecentTZDesp), newest line first.
#pragma once

#include "core/common/date.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace lend {

struct CollectionNotice
{
    qint64 lineId = 0;
    QString clientName;
    QString mobile; // TBuy.Mobile of the customer of that name; empty when none
    std::optional<DateTime> agreedDate;
    double principalDue = 0;              // principal due on the line
    double principalRepaid = 0;           // principal repaid
    double interestDue = 0;               // interest due
    double interestRepaid = 0;            // interest repaid
    double overdueInterest = 0;           // YCGHLX
    QString history;                      // RecentTZDesp
    std::optional<DateTime> latestNotice; // RecentTZDate

    // Amounts in yuan, unrounded. Overdue interest counts only on a line without interest due
    // (PayLX rounded to a whole number is 0).
    double principalOwed() const { return principalDue - principalRepaid; }
    double interestOwed() const { return interestDue - interestRepaid; }
    double overdueInterestOwed() const;
    double amountOwed() const;

    QString agreedDateText() const; // yyyy-MM-dd, empty without a date
    QString amountText() const;     // "0.00"
    QString breakdownText() const;

    // Capacity of RecentTZDesp in characters.
    static constexpr int kHistoryCapacity = 250;
    static QString emptyRemarkMessage();
    // The history with the new notice line ("yy-MM-dd" + blank + remark) first. Lines are
    // joined by CR LF; the oldest lines are dropped until the text fits the column, and a
    // single line longer than the column is cut to it.
    static QString historyWithNotice(const QString &history, Date day, const QString &remark);
    static QStringList historyLines(const QString &history);
};

} // namespace lend
