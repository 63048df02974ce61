// The financing report "拆借日报": one row per fund provider (every provider, also those without
// financing) over the payment lines of its financing records as of a base date. A line counts
// whole by its state: its PayBJ and PayLX are collected once it is paid.
#pragma once

#include "core/store/database.h"
#include "core/store/reportrow.h"

#include <vector>

namespace lend {

class FinancingReportQuery
{
public:
    explicit FinancingReportQuery(Database &db) : m_db(db) {}

    // Rows by 本金总额, largest first; providers without financing last; name order within.
    std::vector<ReportRow> run(const ReportFilter &filter) const;

    // The report's columns in the grid's order.
    static const ListColumns<ReportRow> &columns();

private:
    Database &m_db;
};

} // namespace lend
