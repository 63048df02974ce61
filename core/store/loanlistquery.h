// The loan list of the main window: one row per loan with its customer's contact columns, its
// earliest open agreement line and two flags from its lines (interest above the legal cap,
// principal left unscheduled), filtered by the boxes above the list, newest bill first.
#pragma once

#include "core/common/clock.h"
#include "core/store/database.h"
#include "core/store/daterange.h"
#include "core/store/listcolumn.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace lend {

// The status box: "待归还" (FinStu 0), "已全还" (FinStu 1), "全部" (no condition).
enum class LoanStatusFilter { Open = 0, Repaid = 1, All = 2 };

struct LoanListFilter
{
    QString billId;   // part of the bill number
    QString clerk;    // part of the clerk in charge (YWJB)
    QString customer; // part of the customer's name or pinyin code
    // "登记时间": entry dates (OcrDate) within the range; none while the box is unticked.
    std::optional<DateRange> entryDates;
    // "需立即处理": loans with a line not repaid at all (GHStu 0) due before today + hintDays,
    // overdue lines included.
    bool needsAttention = false;
    int hintDays = 0; // the reminder lead time, TPara.TQHintDays
    LoanStatusFilter status = LoanStatusFilter::Open;
    bool includeGivenUp = false; // "含已放弃"

    // "需立即处理" takes over the date and status boxes: the entry dates are dropped and the
    // status becomes "待归还". The window shows the filter this returns; the query runs it.
    LoanListFilter withNeedsAttentionApplied() const;
};

struct LoanListRow
{
    qint64 id = 0;
    QString billId;
    qint64 clientId = 0;
    QString clientName;
    std::optional<DateTime> startDate;
    std::optional<DateTime> endDate;
    double amount = 0;
    int rateType = 0;
    double rate = 0;
    int planStyle = 0;
    double totalDue = 0;
    double totalRepaid = 0;
    double stillOwed = 0; // still owed: YingHTotal - YiHTotal
    // The earliest open line (not repaid or partly repaid), empty when the loan has none: its
    // date, the amount still owed on it (PayTotal - GHTotal) and its overdue-interest state.
    std::optional<DateTime> dueDate;
    std::optional<double> amountDue;
    std::optional<int> lateInterestRepaid;
    int finishState = 0;
    std::optional<double>
        lateInterestTotal; // Sum(YCGHLX) of all lines; empty for a loan without lines
    double estimatedProfit = 0;
    double actualProfit = 0;
    int salespersonId = 0;
    QString linkName;
    QString tel;
    QString mobile;
    QString address;
    QString purpose;
    QString idNumber;
    QString industry;
    QString clientType;
    QString collateral;
    QString creditForm;
    std::optional<DateTime> enteredAt;
    QString clerk;
    QString remark;
    int givenUp = 0;
    // The legal rate check of the schedule: 1 when its effective annual rate is above the cap of
    // the start day, 0 when not, empty when there is no effective rate (no lines, no root).
    std::optional<int> aboveLegalCap;
    // 1 when the last line leaves principal to no line (a partial early repayment not yet
    // followed by a new schedule), else 0.
    int principalUnscheduled = 0;
};

class LoanListQuery
{
public:
    // `clock` gives "today" for "需立即处理".
    LoanListQuery(Database &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    std::vector<LoanListRow> run(const LoanListFilter &filter) const;
    // The same rows in the same order, each handed to `take` as soon as it is read, so that a
    // caller that writes them out holds one row at a time whatever the size of the book.
    void forEach(const LoanListFilter &filter,
                 const std::function<void(const LoanListRow &)> &take) const;

    // The list's columns in the grid's order.
    static const ListColumns<LoanListRow> &columns();

private:
    Database &m_db;
    const Clock &m_clock;
};

} // namespace lend
