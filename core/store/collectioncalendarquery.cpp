/*
 * Lays out one month of the collection calendar. run reads the month's open due lines once into a
 * map keyed by date serial. laidOut then walks each day of the month, filling in its row, weekday,
 * texts and lines, and appends one summary string per line. trackingEntries later parses those
 * summary strings back, by date prefix, into menu entries, so summaryEntryOf and that parser must
 * change together. entries flattens the days into rows for entryColumns, and bareMonth runs the
 * same layout over an empty map.
 */
#include "core/store/collectioncalendarquery.h"

#include "core/common/money.h"
#include "core/common/numbertext.h"
#include "core/common/weekday.h"

#include <QHash>

namespace lend {

namespace {

const QString kCr = QStringLiteral("\r");

// The date range is half-open: the first day is included and the next month's first day is
// excluded. The LEFT JOINs keep a line whose loan or customer row is missing; its name is then
// null, and ifnull lets a missing SZStu count as 0, so such a line stays in. ORDER BY d.ID gives
// the entry order within each day.
const char *const kSelect = R"SQL(
SELECT d.MainID, d.YDDate, d.PayTotal, d.GHTotal, b.Name
FROM TDKYDDetail d
LEFT JOIN TDKMain m ON m.BillID = d.BillID
LEFT JOIN TBuy b ON b.ID = m.ClientID
WHERE (d.GHStu = 0 OR d.GHStu = 2) AND d.YDDate >= ? AND d.YDDate < ?
  AND ifnull(m.SZStu, 0) <> 1
ORDER BY d.ID)SQL";

// weekdayIndex counts from Monday; the calendar's columns start on Sunday.
int sundayFirstWeekday(Date date)
{
    const int mondayFirst = weekdayIndex(date);
    // Example: Sunday has mondayFirst 6 and becomes 0, Monday (0) becomes 1, and Saturday (5)
    // becomes 6.
    return mondayFirst == 6 ? 0 : mondayFirst + 1;
}

// The month's open lines by agreed day, each day's lines in the order they were entered.
QHash<int, std::vector<CalendarDueLine>> dueLinesByDay(Database &db, Date first, Date next)
{
    Statement st = db.prepare(QString::fromUtf8(kSelect));
    st.bind(1, first.toIso()).bind(2, next.toIso());
    QHash<int, std::vector<CalendarDueLine>> byDay;
    while (st.step()) {
        const std::optional<DateTime> due = st.dateTime(1);
        // A line whose YDDate cannot be read as a date and time is skipped rather than put on any
        // day.
        if (!due)
            continue;
        CalendarDueLine line;
        line.mainId = st.integer(0);
        line.amountDue = st.real(2);
        // owed is derived here and not read from a column. Example: PayTotal 1000 and GHTotal 300
        // give owed 700.
        line.owed = line.amountDue - st.real(3);
        line.clientName = st.text(4);
        // The key is the date serial, so that laidOut can look up each day with day.date.serial().
        byDay[due->date().serial()].push_back(line);
    }
    return byDay;
}

QString itemTextOf(const std::vector<CalendarDueLine> &lines)
{
    // The count is of lines, not of distinct customers.
    QString text = QStringLiteral("需跟踪：%1个顾客！").arg(lines.size()) + kCr;
    for (const CalendarDueLine &line : lines)
        text += QStringLiteral("◇") + line.clientName + QStringLiteral("→") +
                formatAmount(line.owed) + kCr;
    return text;
}

QString summaryEntryOf(Date date, const CalendarDueLine &line)
{
    // trackingEntries relies on this layout: the date comes first, then the first two '>' enclose
    // the MainID. This summary shows amountDue, while the item text shows owed.
    return date.toIso() + u'>' + QString::number(line.mainId) + u'>' + line.clientName +
           QStringLiteral("→") + formatAmount(line.amountDue) + kCr;
}

CalendarMonth laidOut(int year, int month, Date today,
                      const QHash<int, std::vector<CalendarDueLine>> &byDay)
{
    CalendarMonth result;
    result.year = year;
    result.month = month;
    const std::optional<Date> first = Date::fromYmd(year, month, 1);
    // An invalid year or month gives a month with its year and month set but no days.
    if (!first)
        return result;
    const int dayCount = daysInMonth(year, month);
    // Rows start at 1 because row 0 holds the titles, and the row advances after each Saturday.
    // Example: a 31-day month starting on a Saturday puts day 1 in row 1, days 2 to 8 in row 2,
    // and days 30 and 31 in row 6.
    int row = 1;
    for (int i = 0; i < dayCount; ++i) {
        CalendarDay day;
        day.date = first->addDays(i);
        day.row = row;
        day.weekday = sundayFirstWeekday(day.date);
        day.isToday = day.date == today;
        day.dayText = kCr + QString::number(day.date.day()) + kCr;
        // value() gives an empty vector for a day without lines, so hasDueLines is false there and
        // itemText stays empty.
        day.lines = byDay.value(day.date.serial());
        if (day.hasDueLines()) {
            day.itemText = itemTextOf(day.lines);
            for (const CalendarDueLine &line : day.lines)
                result.dueSummaryList.append(summaryEntryOf(day.date, line));
        }
        if (day.weekday == 6)
            ++row;
        result.days.push_back(std::move(day));
    }
    return result;
}

} // namespace

CalendarMonth CollectionCalendarQuery::run(int year, int month) const
{
    const std::optional<Date> first = Date::fromYmd(year, month, 1);
    if (!first)
        return bareMonth(year, month, m_clock.today());
    // The upper bound is the first day plus the day count, which is the next month's first day.
    // Example: February 2024 has 29 days, so the bound is 2024-03-01.
    const auto byDay = dueLinesByDay(m_db, *first, first->addDays(daysInMonth(year, month)));
    return laidOut(year, month, m_clock.today(), byDay);
}

CalendarMonth CollectionCalendarQuery::bareMonth(int year, int month, Date today)
{
    return laidOut(year, month, today, {});
}

std::vector<TrackingEntry> CalendarMonth::trackingEntries(const QString &yearText,
                                                          const QString &monthText,
                                                          const QString &dayCellText) const
{
    // Rebuilds the yyyy-MM-dd prefix the summary entries start with. The day cell text is CR +
    // number + CR; trimming and padding turn it into "05", and month text "3" becomes "03".
    const QString prefix =
        yearText + u'-' + padZeros(monthText, 2) + u'-' + padZeros(dayCellText.trimmed(), 2);
    std::vector<TrackingEntry> entries;
    for (const QString &entry : dueSummaryList) {
        if (!entry.startsWith(prefix))
            continue;
        // The first '>' ends the date. The text up to the next '>' is the MainID, and the rest
        // (name, arrow, amount, CR) follows "跟踪>>" in the caption.
        const QString afterDate = entry.mid(entry.indexOf(u'>') + 1);
        const qsizetype idEnd = afterDate.indexOf(u'>');
        entries.push_back({afterDate.left(idEnd).toLongLong(),
                           QStringLiteral("跟踪>>") + afterDate.mid(idEnd + 1)});
    }
    return entries;
}

std::vector<CalendarEntry> CalendarMonth::entries() const
{
    std::vector<CalendarEntry> entries;
    // days are in date order, so the entries are by date and, within a day, in line order.
    for (const CalendarDay &day : days) {
        for (const CalendarDueLine &line : day.lines)
            entries.push_back({day.date, day.weekday, line});
    }
    return entries;
}

const ListColumns<CalendarEntry> &CollectionCalendarQuery::entryColumns()
{
    using Entry = CalendarEntry;
    // Built once, on the first call. The weekday codes index calendarWeekdayTitles, whose
    // Sunday-first order matches sundayFirstWeekday.
    static const ListColumns<Entry> columns{
        {.field = "YDDate",
         .title = "约定归还日期",
         .kind = ColumnKind::Date,
         .width = 90,
         .value = &Entry::date},
        {.field = "Weekday",
         .title = "星期",
         .kind = ColumnKind::Code,
         .codeCaptions = calendarWeekdayTitles(),
         .width = 60,
         .value = &Entry::weekday},
        {.field = "MainID",
         .title = "贷款ID",
         .kind = ColumnKind::Integer,
         .width = 60,
         .value = [](const Entry &e) { return ColumnValue(e.line.mainId); }},
        {.field = "Clientname",
         .title = "顾客名称",
         .width = 90,
         .value = [](const Entry &e) { return ColumnValue(e.line.clientName); }},
        {.field = "PayTotal",
         .title = "应还款额",
         .kind = ColumnKind::Amount,
         .decimals = 2,
         .width = 90,
         .value = [](const Entry &e) { return ColumnValue(e.line.amountDue); }},
        {.field = "Owed",
         .title = "待归还",
         .kind = ColumnKind::Amount,
         .decimals = 2,
         .width = 90,
         .value = [](const Entry &e) { return ColumnValue(e.line.owed); }},
    };
    return columns;
}

QStringList calendarWeekdayTitles()
{
    return {QStringLiteral("星期日"), QStringLiteral("星期一"), QStringLiteral("星期二"),
            QStringLiteral("星期三"), QStringLiteral("星期四"), QStringLiteral("星期五"),
            QStringLiteral("星期六")};
}

} // namespace lend
