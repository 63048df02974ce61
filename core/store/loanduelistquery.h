// The loan due list "催款日程表": the open agreement lines (not repaid or partly repaid) due in a
// range, with the customer's name, leaving out the lines of given-up loans.
#pragma once

#include "core/store/database.h"
#include "core/store/duelistfilter.h"

#include <optional>
#include <vector>

namespace lend {

struct LoanDueRow
{
    qint64 id = 0;
    qint64 mainId = 0;
    QString billId;
    QString clientName;
    int sortIdx = 0;
    std::optional<DateTime> ydDate;
    double bjLift = 0;
    double payBJ = 0;
    double payLX = 0;
    double payTotal = 0;
    double ghTotal = 0;
    double needGH = 0;
    int ghStu = 0;
    double ycghlx = 0;
    int ycghlxGHStu = 0;
    std::optional<DateTime> recentTZDate;
    QString recentTZDesp;
    // Repaid principal and interest of the line (empty reads as 0), for the collection notice.
    double ghBJ = 0;
    double ghLX = 0;
};

class LoanDueListQuery
{
public:
    explicit LoanDueListQuery(Database &db) : m_db(db) {}

    // Lines in agreed-date order, those of one day in the order they were entered.
    std::vector<LoanDueRow> run(const DueListFilter &filter) const;

private:
    Database &m_db;
};

} // namespace lend
