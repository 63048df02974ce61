// The ageing of overdue money "逾期账龄" (the loan book's portfolio at risk) on a base date: the
// loans with money still open, by how many days their oldest open agreement line is late, in
// the buckets 1-30, 31-60, 61-90, 91-180 and over 180 days; given-up loans on a line of their
// own whatever their lateness. A loan whose oldest open line is not late is in no bucket, but
// its open principal is part of the book's, of which each bucket's principal is a share.
#pragma once

#include "core/common/date.h"
#include "core/store/database.h"
#include "core/store/listcolumn.h"

#include <optional>
#include <vector>

namespace lend {

enum class AgeingBucket { Days1To30, Days31To60, Days61To90, Days91To180, Over180Days, GivenUp };

struct AgeingRow
{
    AgeingBucket bucket = AgeingBucket::Days1To30;
    int loans = 0;
    int customers = 0;    // a customer with loans in two buckets counts in both
    double principal = 0; // PayBJ - GHBJ of every open line of the bucket's loans, in yuan
    double interest = 0;  // PayLX - GHLX of the same lines (overdue interest not included)
    double share = 0;     // the principal in percent of the book's open principal; 0 without one
};

class AgeingReportQuery
{
public:
    explicit AgeingReportQuery(Database &db) : m_db(db) {}

    // The six rows in bucket order, empty buckets included. Open lines are those not repaid or
    // partly repaid (GHStu 0 or 2); a line is late by the days from its agreed date to the base
    // date, so a line due on the base date is not late yet.
    std::vector<AgeingRow> run(Date baseDate) const;

    // The bucket of a loan whose oldest open line is `daysLate` days late; none when it is not
    // late.
    static std::optional<AgeingBucket> bucketOfLateness(int daysLate);

    // The report's columns; the bucket shows as "1-30天" … "已放弃" and is named "1-30" …
    // "given-up" for programs.
    static const ListColumns<AgeingRow> &columns();

private:
    Database &m_db;
};

} // namespace lend
