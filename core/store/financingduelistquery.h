// The financing due list "利息支付日程表": the lines the business still has to pay (nothing paid
// yet, GHStu 0) due in a range, with the fund provider's name.
#pragma once

#include "core/store/database.h"
#include "core/store/duelistfilter.h"
#include "core/store/listcolumn.h"

#include <optional>
#include <vector>

namespace lend {

struct FinancingDueRow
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
};

class FinancingDueListQuery
{
public:
    explicit FinancingDueListQuery(Database &db) : m_db(db) {}

    // Lines in agreed-date order, those of one day in the order they were entered.
    std::vector<FinancingDueRow> run(const DueListFilter &filter) const;

    // The list's columns in the grid's order.
    static const ListColumns<FinancingDueRow> &columns();

private:
    Database &m_db;
};

} // namespace lend
