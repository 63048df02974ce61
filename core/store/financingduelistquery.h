// The financing due list "利息支付日程表": the lines the business still has to pay (nothing paid
// yet, GHStu 0) due in a range, with the fund provider's name.
#pragma once

#include "core/store/database.h"
#include "core/store/duelistfilter.h"

#include <optional>
#include <vector>

namespace lend {

struct FinancingDueRow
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
};

class FinancingDueListQuery
{
public:
    explicit FinancingDueListQuery(Database &db) : m_db(db) {}

    // Lines in agreed-date order, those of one day in the order they were entered.
    std::vector<FinancingDueRow> run(const DueListFilter &filter) const;

private:
    Database &m_db;
};

} // namespace lend
