#include "core/store/loanreportquery.h"

#include "core/store/columnvalues.h"
#include "core/store/reportbook.h"
#include "core/store/sqlconditions.h"

namespace lend {

namespace {

// Repaid amounts count through GHBJ and GHLX; an empty one is nothing repaid.
void addLine(ReportRow &row, const ReportLine &line, double ghBJ, double ghLX)
{
    if (line.payBJ) {
        const double principal = *line.payBJ;
        if (line.isDue())
            addTo(row.dqBJ, principal);
        if (line.isDue() && line.isNotSettled())
            addTo(row.dqDGHBJ, principal - ghBJ);
        if (line.isNotYetDue() && line.isNotSettled())
            addTo(row.bjLift, principal - ghBJ);
    }
    if (line.payLX) {
        const double interest = *line.payLX;
        addTo(row.lxTotal, interest);
        if (line.isDue() && line.isTouched())
            addTo(row.dqLX, interest);
        if (line.isDue() && line.isNotSettled())
            addTo(row.dqDGHLX, interest - ghLX);
        if (line.isNotYetDue() && line.isNotSettled())
            addTo(row.lxLift, interest - ghLX);
    }
    if (line.isTouched()) {
        addTo(row.dqGHBJ, ghBJ);
        addTo(row.dqGHLX, ghLX);
    }
}

} // namespace

std::vector<ReportRow> LoanReportQuery::run(const ReportFilter &filter) const
{
    // The customers chosen by the name box, reused to narrow the loans and their lines.
    SqlConditions customers;
    if (!filter.name.isEmpty()) {
        const QString escape = QString::fromLatin1(kLikeEscape);
        const QString pattern = containsPattern(filter.name);
        customers.add(QStringLiteral("Name LIKE ?") + escape + QStringLiteral(" OR Code LIKE ?") +
                          escape,
                      {pattern, pattern});
    }
    const QString chosenCustomers = QStringLiteral("SELECT ID FROM TBuy") + customers.whereClause();
    const QString loansOfChosen =
        customers.isEmpty() ? QString()
                            : QStringLiteral(" WHERE ClientID IN (") + chosenCustomers + u')';

    ReportBook book;
    Statement parties = m_db.prepare(QStringLiteral("SELECT ID, Name FROM TBuy") +
                                     customers.whereClause() + QStringLiteral(" ORDER BY Name"));
    customers.bind(parties);
    book.readParties(parties);

    Statement loans =
        m_db.prepare(QStringLiteral("SELECT ID, ClientID, Total FROM TDKMain") + loansOfChosen);
    customers.bind(loans);
    book.readRecords(loans);

    // One pass over the lines in the order they are stored; each is matched to its loan by
    // MainID, which the loan editor keeps equal to the loan of its bill number.
    const QString linesOfChosen =
        customers.isEmpty()
            ? QString()
            : QStringLiteral(" WHERE MainID IN (SELECT ID FROM TDKMain") + loansOfChosen + u')';
    Statement lines = m_db.prepare(
        QStringLiteral("SELECT MainID, YDDate < ?, GHStu, PayBJ, PayLX, ifnull(GHBJ, 0), "
                       "ifnull(GHLX, 0) FROM TDKYDDetail") +
        linesOfChosen);
    lines.bind(1, filter.baseDate.addDays(1).toIso());
    customers.bind(lines, 2);
    while (lines.step()) {
        ReportRow *row = book.rowOfRecord(lines.integer(0));
        if (!row)
            continue;
        addLine(*row, ReportLine::read(lines, 1), lines.real(5), lines.real(6));
    }
    return book.takeSortedByPrincipal();
}

} // namespace lend
