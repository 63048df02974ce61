// The common frame of the two per-party reports: the parties in name order, their records, and
// the lines of those records added up in one pass, then the rows by principal, largest first.
#pragma once

#include "core/store/database.h"
#include "core/store/reportrow.h"

#include <QHash>
#include <optional>
#include <utility>
#include <vector>

namespace lend {

// One agreement line as the reports classify it. An empty agreed date is neither due nor not
// yet due, and an empty state neither touched nor open, as SQL's comparisons have it.
struct ReportLine
{
    std::optional<bool> due;  // agreed date on or before the base date
    std::optional<int> state; // GHStu
    std::optional<double> principalDue;
    std::optional<double> interestDue;

    bool isDue() const { return due == true; }
    bool isNotYetDue() const { return due == false; }
    bool isTouched() const { return state && *state != 0; }    // GHStu <> 0
    bool isNotSettled() const { return state && *state != 1; } // GHStu <> 1

    // Reads four columns from `first` on: the test YDDate < base date + 1, GHStu, PayBJ, PayLX.
    static ReportLine read(const Statement &statement, int first);
};

class ReportBook
{
public:
    // `parties` yields ID and name in name order.
    void readParties(Statement &parties);
    // `records` yields record ID, party ID and Total in ID order; records of unlisted parties
    // are skipped.
    void readRecords(Statement &records);
    // The row a line of the record belongs to, or nullptr for a record of no listed party.
    // Lines come grouped by record in a scan, so the last answer is kept.
    ReportRow *rowOfRecord(qint64 recordId);
    // Rows by principal total, largest first, the parties without one last; name order within.
    std::vector<ReportRow> takeSortedByPrincipal();

private:
    std::vector<ReportRow> m_rows;
    QHash<qint64, qsizetype> m_rowOfParty;
    // Record ID and row, in ID order: a book holds far more records than parties, and a sorted
    // array is found faster than a hash of that size.
    std::vector<std::pair<qint64, qsizetype>> m_rowOfRecord;
    qint64 m_lastRecord = -1;
    ReportRow *m_lastRow = nullptr;
};

} // namespace lend
