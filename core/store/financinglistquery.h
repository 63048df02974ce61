// The financing list of the main window: one row per financing record with its fund provider's
// columns and its earliest line still to pay, filtered by the boxes above the list, newest
// bill first.
#pragma once

#include "core/common/clock.h"
#include "core/store/database.h"
#include "core/store/daterange.h"
#include "core/store/listcolumn.h"

#include <QString>
#include <optional>
#include <vector>

namespace lend {

// The status box: "未付完" (FinStu 0), "已付完" (FinStu 1), "全部" (no condition).
enum class FinancingStatusFilter { Unsettled = 0, Settled = 1, All = 2 };
// The class box: "外拆" (MainType 0), "自有" (MainType 1), "全部" (no condition).
enum class ProviderClassFilter { Outside = 0, Own = 1, All = 2 };

struct FinancingListFilter
{
    QString billId;   // part of the bill number
    QString clerk;    // part of the clerk in charge (YWJB)
    QString provider; // part of the provider's name or pinyin code
    // "登记时间": entry dates (OcrDate) within the range; none while the box is unticked.
    std::optional<DateRange> entryDates;
    // "需立即处理": records with a line still to pay due before today + hintDays.
    bool needsAttention = false;
    int hintDays = 0; // the reminder lead time, TPara.TQHintDays
    FinancingStatusFilter status = FinancingStatusFilter::Unsettled;
    ProviderClassFilter providerClass = ProviderClassFilter::All;

    // "需立即处理" takes over the date and status boxes: the entry dates are dropped and the
    // status becomes "未付完". The window shows the filter this returns; the query runs it.
    FinancingListFilter withNeedsAttentionApplied() const;
};

struct FinancingListRow
{
    qint64 id = 0;
    QString billId;
    QString clientName;
    std::optional<int> mainType; // the provider's class; empty without a provider row
    qint64 clientId = 0;
    std::optional<DateTime> enteredAt;
    std::optional<DateTime> startDate;
    std::optional<DateTime> endDate;
    int rateType = 0;
    double rate = 0;
    double amount = 0;
    double totalRepaid = 0;
    double dailyRate = 0;
    // The earliest line still to pay (GHStu 0): its date and amount; empty when none is left.
    std::optional<DateTime> dueDate;
    std::optional<double> amountDue;
    int salespersonId = 0;
    int finishState = 0;
    QString clerk;
    QString remark;
    QString address;
    QString linkName;
    QString tel;
    QString mobile;
};

class FinancingListQuery
{
public:
    // `clock` gives "today" for "需立即处理".
    FinancingListQuery(Database &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    std::vector<FinancingListRow> run(const FinancingListFilter &filter) const;

    // The list's columns in the grid's order.
    static const ListColumns<FinancingListRow> &columns();

private:
    Database &m_db;
    const Clock &m_clock;
};

} // namespace lend
