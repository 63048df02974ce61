// The loan due list "催款日程表": the open agreement lines (not repaid or partly repaid) due in a
// range, with the customer's name, leaving out the lines of given-up loans.
#pragma once

#include "core/store/database.h"
#include "core/store/duelistfilter.h"
#include "core/store/listcolumn.h"

#include <optional>
#include <vector>

namespace lend {

struct LoanDueRow
{
    qint64 id = 0;
    qint64 mainId = 0;
    QString billId;
    QString clientName;
    int instalment = 0;
    std::optional<DateTime> dueDate;
    double principalBefore = 0;
    double principalDue = 0;
    double interestDue = 0;
    double amountDue = 0;
    double amountRepaid = 0;
    double amountToRepay = 0;
    int state = 0;
    double lateInterest = 0;
    int lateInterestRepaid = 0;
    std::optional<DateTime> lastNoticeDate;
    QString lastNoticeText;
    // Repaid principal and interest of the line (empty reads as 0), for the collection notice.
    double principalRepaid = 0;
    double interestRepaid = 0;
};

// "最近催款日期" as the list shows it: a stamp after day 100 of the day scale (1900-04-09), so a
// zero or placeholder date written by older programs shows nothing.
std::optional<DateTime> shownNoticeDate(const std::optional<DateTime> &stored);

class LoanDueListQuery
{
public:
    explicit LoanDueListQuery(Database &db) : m_db(db) {}

    // Lines in agreed-date order, those of one day in the order they were entered.
    std::vector<LoanDueRow> run(const DueListFilter &filter) const;

    // The list's columns in the grid's order.
    static const ListColumns<LoanDueRow> &columns();

private:
    Database &m_db;
};

} // namespace lend
