// The collection calendar "催款日程": a month grid in which every day lists the open loan
// instalments due on it. The engine lays out the month (week row, weekday column, texts, today)
// and keeps the due summary behind the click menu, so the window only paints and asks.
#pragma once

#include "core/common/clock.h"
#include "core/store/database.h"
#include "core/store/listcolumn.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lend {

struct CalendarDueLine
{
    qint64 mainId = 0; // the loan, TDKMain.ID
    QString clientName;
    double amountDue = 0;
    double owed = 0; // PayTotal - GHTotal, what is still to collect
};

struct CalendarDay
{
    Date date;
    int row = 0;     // week row of the grid, 1 to 6 (row 0 holds the weekday titles)
    int weekday = 0; // 0 Sunday .. 6 Saturday
    bool isToday = false;
    QString dayText;  // CR + day number + CR, in the narrow cell
    QString itemText; // empty without due lines; else the count and one line per instalment
    std::vector<CalendarDueLine> lines;

    int dayColumn() const { return 2 * weekday; }
    int itemColumn() const { return 2 * weekday + 1; }
    bool hasDueLines() const { return !lines.empty(); }
};

// A due line with its day, as the month's lines are listed one per row.
struct CalendarEntry
{
    Date date;
    int weekday = 0; // 0 Sunday .. 6 Saturday
    CalendarDueLine line;
};

// One entry of the click menu: "跟踪>>" + customer name + "→" + amount due + CR.
struct TrackingEntry
{
    qint64 mainId = 0;
    QString caption;
};

struct CalendarMonth
{
    int year = 0;
    int month = 0;
    std::vector<CalendarDay> days; // every day of the month in order
    // One entry per due line: yyyy-MM-dd + ">" + MainID + ">" + name + "→" + PayTotal + CR.
    QStringList dueSummaryList;

    // The menu of a click on a day's item cell: the summary entries of the day named by the
    // year and month boxes and the text of the day cell beside the clicked one.
    std::vector<TrackingEntry> trackingEntries(const QString &yearText, const QString &monthText,
                                               const QString &dayCellText) const;
    // Every due line of the month, by day, each day's lines in the order they were entered.
    std::vector<CalendarEntry> entries() const;
};

class CollectionCalendarQuery
{
public:
    // `clock` tells which day cell is today's.
    CollectionCalendarQuery(Database &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    // Open lines (not repaid or partly repaid) of the month, given-up loans left out.
    CalendarMonth run(int year, int month) const;
    // The month's days without any due line, as the calendar shows them when the read fails.
    static CalendarMonth bareMonth(int year, int month, Date today);

    // The columns of the month's entries: the day (date and weekday), then the line.
    static const ListColumns<CalendarEntry> &entryColumns();

private:
    Database &m_db;
    const Clock &m_clock;
};

// The weekday titles of row 0, Sunday first ("星期日" ... "星期六").
QStringList calendarWeekdayTitles();

} // namespace lend
