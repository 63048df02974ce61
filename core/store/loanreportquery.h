// The loan report "贷款日报": one row per customer (every customer, also those without loans)
// over the agreement lines of all its loans as of a base date. Repaid amounts count through
// GHBJ and GHLX, an empty one as 0.
#pragma once

#include "core/store/database.h"
#include "core/store/reportrow.h"

#include <vector>

namespace lend {

class LoanReportQuery
{
public:
    explicit LoanReportQuery(Database &db) : m_db(db) {}

    // Rows by 本金总额, largest first; customers without loans last; name order within.
    std::vector<ReportRow> run(const ReportFilter &filter) const;

    // The report's columns in the grid's order.
    static const ListColumns<ReportRow> &columns();

private:
    Database &m_db;
};

} // namespace lend
