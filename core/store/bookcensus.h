// Counts and sums over a whole book: what lendctl reports after writing a demo book, what the
// tests compare between two books, and the plain scan of the agreement lines that the
// benchmarks measure every other query against.
#pragma once

#include "core/common/date.h"
#include "core/store/database.h"

namespace lend {

struct BookCensus
{
    qint64 customers = 0;
    qint64 contacts = 0;
    qint64 providerClasses = 0;
    qint64 providers = 0;
    qint64 ownFundProviders = 0; // MainType 1 "自有"
    qint64 loans = 0;
    qint64 loanLines = 0;
    qint64 finishedLoans = 0; // FinStu 1
    qint64 givenUpLoans = 0;  // SZStu 1
    qint64 overdueLines = 0;  // open (GHStu 0 or 2) with the agreed date before today
    qint64 partlyRepaidLines = 0;
    qint64 lateInterestLines = 0; // YCGHLX above 0
    qint64 earlyRepaidLines = 0;  // dated with a time of day: an early settlement
    qint64 financing = 0;
    qint64 financingLines = 0;
    qint64 settledFinancing = 0;   // FinStu 1
    double loanPrincipal = 0;      // Σ Total over TDKMain
    double dueTotal = 0;           // Σ YingHTotal
    double repaidTotal = 0;        // Σ YiHTotal
    double lateInterest = 0;       // Σ YCGHLX
    double financingPrincipal = 0; // Σ Total over TRZMain

    static BookCensus take(Database &db, Date today);
    friend bool operator==(const BookCensus &, const BookCensus &) = default;
};

// One full pass over the loan agreement lines: over the table itself, never over a narrower
// covering index, so that it stays the same yardstick whatever indexes the book has.
struct LineScan
{
    qint64 lines = 0;
    double principal = 0; // Σ PayBJ
    double interest = 0;  // Σ PayLX

    static LineScan loanLines(Database &db);
};

} // namespace lend
