/*
 * Builds the per-party rows of a report in a fixed order of calls. readParties fills the rows and
 * a party index, then readRecords maps each record to its row, then rowOfRecord finds the row for
 * each scanned line, and takeSortedByPrincipal hands the rows out.
 */
#include "core/store/reportbook.h"

#include "core/store/columnvalues.h"

#include <algorithm>

namespace lend {

ReportLine ReportLine::read(const Statement &statement, int first)
{
    ReportLine line;
    // A NULL test leaves due empty, so the line is neither due nor not yet due; any nonzero value
    // counts as due.
    if (!statement.isNull(first))
        line.due = statement.integer(first) != 0;
    line.state = optionalInt(statement, first + 1);
    line.principalDue = statement.optionalReal(first + 2);
    line.interestDue = statement.optionalReal(first + 3);
    return line;
}

void ReportBook::readParties(Statement &parties)
{
    while (parties.step()) {
        ReportRow row;
        row.id = parties.integer(0);
        row.name = parties.text(1);
        // The row's index is taken before push_back, which makes it the position the row lands in.
        m_rowOfParty.insert(row.id, static_cast<qsizetype>(m_rows.size()));
        m_rows.push_back(std::move(row));
    }
}

void ReportBook::readRecords(Statement &records)
{
    while (records.step()) {
        const auto party = m_rowOfParty.constFind(records.integer(1));
        if (party == m_rowOfParty.constEnd())
            continue;
        // Records arrive in ID order, so appending keeps this vector sorted for the lower_bound in
        // rowOfRecord.
        m_rowOfRecord.emplace_back(records.integer(0), *party);
        if (!records.isNull(2))
            addTo(m_rows[*party].principalTotal, records.real(2));
    }
}

ReportRow *ReportBook::rowOfRecord(qint64 recordId)
{
    // Only a change of record triggers a search. Lines of record 7, 7, 7 and then 9 cost two
    // searches.
    if (recordId != m_lastRecord) {
        m_lastRecord = recordId;
        const auto row = std::lower_bound(m_rowOfRecord.cbegin(), m_rowOfRecord.cend(), recordId,
                                          [](const std::pair<qint64, qsizetype> &entry, qint64 id) {
            return entry.first < id;
        });
        const bool found = row != m_rowOfRecord.cend() && row->first == recordId;
        m_lastRow = found ? &m_rows[row->second] : nullptr;
    }
    return m_lastRow;
}

std::vector<ReportRow> ReportBook::takeSortedByPrincipal()
{
    // The rows are about to move, so the cached pointer into them is cleared.
    m_lastRow = nullptr;
    m_lastRecord = -1;
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const ReportRow &a, const ReportRow &b) {
        // A row with a total sorts before one without. When both lack a total, false is returned,
        // so stable_sort keeps name order. For example, totals 500, none, 800 come out as 800,
        // 500, none.
        if (!b.principalTotal)
            return a.principalTotal.has_value();
        return a.principalTotal && *a.principalTotal > *b.principalTotal;
    });
    return std::move(m_rows);
}

} // namespace lend
