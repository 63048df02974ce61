/*
 * Builds the financing report by provider. run loads the providers matching the name (all of them
 * when it is empty) into a ReportBook, then every TRZMain record with its provider and total. It
 * then goes through every payment line, which addLine adds to the row that rowOfRecord gives for
 * its MainID, according to its due state and whether it is settled. The book returns the rows
 * sorted by principal, and columns reuses the shared report columns with ClientName and "收回本金".
 */
#include "core/store/financingreportquery.h"

#include "core/store/columnvalues.h"
#include "core/store/reportbook.h"
#include "core/store/sqlconditions.h"

namespace lend {

namespace {

// A payment line counts whole by its state.
void addLine(ReportRow &row, const ReportLine &line)
{
    // A line adds principal or interest only when that value is present, so a null column leaves
    // the totals as they are. Only interest has a total over all lines; principal is split by
    // state alone.
    if (line.principalDue) {
        const double principal = *line.principalDue;
        if (line.isDue())
            addTo(row.principalFallenDue, principal);
        if (line.isTouched())
            addTo(row.principalCollected, principal);
        if (line.isDue() && line.isNotSettled())
            addTo(row.principalUncollected, principal);
        if (line.isNotYetDue() && line.isNotSettled())
            addTo(row.principalBalance, principal);
    }
    if (line.interestDue) {
        const double interest = *line.interestDue;
        addTo(row.interestTotal, interest);
        if (line.isDue())
            addTo(row.interestFallenDue, interest);
        if (line.isTouched())
            addTo(row.interestCollected, interest);
        if (line.isDue() && line.isNotSettled())
            addTo(row.interestUncollected, interest);
        if (line.isNotYetDue() && line.isNotSettled())
            addTo(row.interestBalance, interest);
    }
}

} // namespace

std::vector<ReportRow> FinancingReportQuery::run(const ReportFilter &filter) const
{
    SqlConditions providers;
    if (!filter.name.isEmpty())
        providers.add(nameOrCodeContains(QStringLiteral("TProvider"), QStringLiteral("ClientName"),
                                         QStringLiteral("ClientCode"), filter.name));

    ReportBook book;
    Statement parties =
        m_db.prepare(QStringLiteral("SELECT ID, ClientName FROM TProvider") +
                     providers.whereClause() + QStringLiteral(" ORDER BY ClientName"));
    providers.bind(parties);
    book.readParties(parties);

    Statement records =
        m_db.prepare(QStringLiteral("SELECT ID, ClientID, Total FROM TRZMain ORDER BY ID"));
    book.readRecords(records);

    // Lines are matched to their record by MainID, which the financing editor keeps equal to
    // the record of its bill number.
    Statement lines = m_db.prepare(
        QStringLiteral("SELECT MainID, YDDate < ?, GHStu, PayBJ, PayLX FROM TRZDetail"));
    // The due flag is computed in SQL as YDDate before the day after the base date, so a line due
    // on the base date itself counts as fallen due.
    lines.bind(1, filter.baseDate.addDays(1).toIso());
    while (lines.step()) {
        ReportRow *row = book.rowOfRecord(lines.integer(0));
        // Lines for which the book gives no row add nothing to the report.
        if (!row)
            continue;
        addLine(*row, ReportLine::read(lines, 1));
    }
    return book.takeSortedByPrincipal();
}

const ListColumns<ReportRow> &FinancingReportQuery::columns()
{
    // A function-local static: it is built once on the first call and shared by every later call.
    static const ListColumns<ReportRow> columns =
        reportColumns(QStringLiteral("ClientName"), QStringLiteral("收回本金"));
    return columns;
}

} // namespace lend
