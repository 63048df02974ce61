/*
 * Builds the customer loan report in three reads: the customers, then their loans, then the
 * agreement lines. When the name box is filled, the same name condition narrows each read.
 * ReportBook keeps one row per customer and finds the row of each loan, and addLine folds every
 * line into that row. The rows are returned sorted by principal.
 */
#include "core/store/loanreportquery.h"

#include "core/store/columnvalues.h"
#include "core/store/reportbook.h"
#include "core/store/sqlconditions.h"

namespace lend {

namespace {

// Repaid amounts count through GHBJ and GHLX; an empty one is nothing repaid.
void addLine(ReportRow &row, const ReportLine &line, double principalRepaid, double interestRepaid)
{
    // A due line's whole principal counts as fallen due, and its unpaid rest goes to uncollected.
    // An open line not yet due adds its rest to the balance instead. For example, 1000 due with
    // 300 repaid on an unsettled due line adds 1000 and 700.
    if (line.principalDue) {
        const double principal = *line.principalDue;
        if (line.isDue())
            addTo(row.principalFallenDue, principal);
        if (line.isDue() && line.isNotSettled())
            addTo(row.principalUncollected, principal - principalRepaid);
        if (line.isNotYetDue() && line.isNotSettled())
            addTo(row.principalBalance, principal - principalRepaid);
    }
    // The interest total takes every line's interest whatever its state. Fallen-due interest also
    // needs the line to be due and touched.
    if (line.interestDue) {
        const double interest = *line.interestDue;
        addTo(row.interestTotal, interest);
        if (line.isDue() && line.isTouched())
            addTo(row.interestFallenDue, interest);
        if (line.isDue() && line.isNotSettled())
            addTo(row.interestUncollected, interest - interestRepaid);
        if (line.isNotYetDue() && line.isNotSettled())
            addTo(row.interestBalance, interest - interestRepaid);
    }
    // Collected amounts count only on touched lines; the ifnull in the query makes an empty
    // repayment add 0.
    if (line.isTouched()) {
        addTo(row.principalCollected, principalRepaid);
        addTo(row.interestCollected, interestRepaid);
    }
}

} // namespace

std::vector<ReportRow> LoanReportQuery::run(const ReportFilter &filter) const
{
    // The name box narrows the customers, and through them the loans and lines read.
    SqlConditions customers;
    SqlConditions loans;
    SqlConditions lines;
    // An empty name puts no condition on any read, so every customer, loan and line is read.
    if (!filter.name.isEmpty()) {
        customers.add(nameOrCodeContains(QStringLiteral("TBuy"), QStringLiteral("Name"),
                                         QStringLiteral("Code"), filter.name));
        // The loan condition is used twice: directly on TDKMain, and as the WHERE of a subselect
        // that picks the lines whose MainID is one of those loans.
        const SqlFragment loansOfCustomers =
            isIn(QStringLiteral("ClientID"), customersNamed(filter.name));
        loans.add(loansOfCustomers);
        lines.add(isIn(QStringLiteral("MainID"),
                       selectWhere(QStringLiteral("SELECT ID FROM TDKMain"), loansOfCustomers)));
    }

    ReportBook book;
    Statement parties = m_db.prepare(QStringLiteral("SELECT ID, Name FROM TBuy") +
                                     customers.whereClause() + QStringLiteral(" ORDER BY Name"));
    customers.bind(parties);
    book.readParties(parties);

    Statement records = m_db.prepare(QStringLiteral("SELECT ID, ClientID, Total FROM TDKMain") +
                                     loans.whereClause() + QStringLiteral(" ORDER BY ID"));
    loans.bind(records);
    book.readRecords(records);

    // One pass over the lines in the order they are stored; each is matched to its loan by
    // MainID, which the loan editor keeps equal to the loan of its bill number.
    Statement st = m_db.prepare(
        QStringLiteral("SELECT MainID, YDDate < ?, GHStu, PayBJ, PayLX, ifnull(GHBJ, 0), "
                       "ifnull(GHLX, 0) FROM TDKYDDetail") +
        lines.whereClause());
    // This placeholder sits in the select list, before the WHERE, so it takes slot 1 and the line
    // conditions start at 2. Comparing with the day after the base date counts a line agreed on
    // the base date itself.
    st.bind(1, filter.baseDate.addDays(1).toIso());
    lines.bind(st, 2);
    while (st.step()) {
        // A line whose MainID matches no loan that was read belongs to no row and is skipped.
        ReportRow *row = book.rowOfRecord(st.integer(0));
        if (!row)
            continue;
        addLine(*row, ReportLine::read(st, 1), st.real(5), st.real(6));
    }
    return book.takeSortedByPrincipal();
}

const ListColumns<ReportRow> &LoanReportQuery::columns()
{
    // Built on the first call and shared by every later call.
    static const ListColumns<ReportRow> columns =
        reportColumns(QStringLiteral("Name"), QStringLiteral("已收回本金"));
    return columns;
}

} // namespace lend
