/*
 * Takes a fixed set of counts and totals, each from a query returning one value, and the full
 * table scan of the loan agreement lines; a query that yields no row gives 0.
 */
#include "core/store/bookcensus.h"

namespace lend {

namespace {

qint64 count(Database &db, const char *sql, const QString &today = {})
{
    Statement st = db.prepare(QString::fromLatin1(sql));
    // Only the overdue count passes `today`; the other queries have no parameter to bind.
    if (!today.isEmpty())
        st.bind(1, today);
    return st.step() ? st.integer(0) : 0;
}

double sum(Database &db, const char *sql)
{
    Statement st = db.prepare(QString::fromLatin1(sql));
    // SQLite's total() gives 0.0 over no rows, where sum() would give NULL.
    return st.step() ? st.real(0) : 0;
}

} // namespace

BookCensus BookCensus::take(Database &db, Date today)
{
    BookCensus c;
    c.customers = count(db, "SELECT count(*) FROM TBuy");
    c.contacts = count(db, "SELECT count(*) FROM TBuyLinker");
    c.providerClasses = count(db, "SELECT count(*) FROM TProviderClass");
    c.providers = count(db, "SELECT count(*) FROM TProvider");
    c.ownFundProviders = count(db, "SELECT count(*) FROM TProvider WHERE MainType = 1");
    c.loans = count(db, "SELECT count(*) FROM TDKMain");
    c.finishedLoans = count(db, "SELECT count(*) FROM TDKMain WHERE FinStu = 1");
    c.givenUpLoans = count(db, "SELECT count(*) FROM TDKMain WHERE SZStu = 1");
    c.loanLines = count(db, "SELECT count(*) FROM TDKYDDetail");
    // Dates compare as strings, and a date followed by a time of day sorts after its bare day, so
    // a line due today is never counted as overdue.
    c.overdueLines = count(
        db, "SELECT count(*) FROM TDKYDDetail WHERE GHStu IN (0, 2) AND YDDate < ?", today.toIso());
    c.partlyRepaidLines = count(db, "SELECT count(*) FROM TDKYDDetail WHERE GHStu = 2");
    c.lateInterestLines = count(db, "SELECT count(*) FROM TDKYDDetail WHERE YCGHLX > 0");
    // A stored date longer than ten characters carries a time of day after the date.
    c.earlyRepaidLines = count(db, "SELECT count(*) FROM TDKYDDetail WHERE length(YDDate) > 10");
    c.financing = count(db, "SELECT count(*) FROM TRZMain");
    c.settledFinancing = count(db, "SELECT count(*) FROM TRZMain WHERE FinStu = 1");
    c.financingLines = count(db, "SELECT count(*) FROM TRZDetail");
    c.loanPrincipal = sum(db, "SELECT total(Total) FROM TDKMain");
    c.dueTotal = sum(db, "SELECT total(YingHTotal) FROM TDKMain");
    c.repaidTotal = sum(db, "SELECT total(YiHTotal) FROM TDKMain");
    c.lateInterest = sum(db, "SELECT total(YCGHLX) FROM TDKYDDetail");
    c.financingPrincipal = sum(db, "SELECT total(Total) FROM TRZMain");
    return c;
}

LineScan LineScan::loanLines(Database &db)
{
    Statement st = db.prepare(
        QStringLiteral("SELECT count(*), total(PayBJ), total(PayLX) FROM TDKYDDetail NOT INDEXED"));
    LineScan scan;
    if (st.step()) {
        scan.lines = st.integer(0);
        scan.principal = st.real(1);
        scan.interest = st.real(2);
    }
    return scan;
}

} // namespace lend
