// How the list, due-list, calendar and report commands print their rows: the grids' columns
// with their Chinese titles and footer sums for people, the column names as keys for
// programs. A value may be empty (a blank cell, null in JSON) and may carry a text of its own
// for people (a code as its caption, a rate with four decimals).
#pragma once

#include "cli/arguments.h"
#include "cli/output.h"
#include "core/common/date.h"

#include <QList>
#include <QString>
#include <QTextStream>

#include <optional>

namespace lend::cli {

class ListCell
{
public:
    ListCell() = default; // empty: a blank cell, null in JSON
    static ListCell text(const QString &value);
    static ListCell integer(qint64 value);
    // A code of the database shown to people as its caption ("月", "已还"); the number for
    // programs.
    static ListCell code(int value, const QString &caption);
    static ListCell code(const std::optional<int> &value, const QStringList &captions);
    static ListCell amount(double yuan);
    static ListCell amount(const std::optional<double> &yuan);
    // A rate in percent: four decimals for people, full precision for programs.
    static ListCell rate(double percent);
    // Several texts: a JSON array for programs, one per line in CSV, "、" between them for
    // people.
    static ListCell texts(const QStringList &values);
    // A yes/no fact: true or false for programs, `caption` for people.
    static ListCell flag(bool value, const QString &caption = {});
    // "yyyy-MM-dd"; empty without a value.
    static ListCell date(const std::optional<DateTime> &at);
    // "yyyy-MM-dd HH:mm:ss"; empty without a value.
    static ListCell dateTime(const std::optional<DateTime> &at);

    // The same value with a text of its own for the table; numbers stay right-aligned.
    ListCell shownAs(const QString &people) const;

    std::optional<double> number() const { return m_number; }
    Cell forTable() const;
    QString forCsv() const;
    QString json() const;

private:
    explicit ListCell(Cell cell) : m_cell(std::move(cell)) {}
    Cell m_cell = Cell::amount(std::nullopt);
    QString m_shown; // replaces the value in the table when not empty
    bool m_rightAligned = false;
    QString m_json; // replaces the JSON of the value when not empty
    std::optional<double> m_number; // what a footer sum adds
};

struct ListColumn
{
    QString key;
    QString title;
    bool summed = false; // the table's footer adds this column up
};

struct ListRows
{
    QList<ListColumn> columns;
    QList<QList<ListCell>> rows;
    // The footer of the table: "合计" in the first column and the row count in `countColumn`
    // as `countFormat` ("%1条"); in the first column they join ("合计3条"). No footer when
    // `countFormat` is empty.
    int countColumn = 1;
    QString countFormat = QStringLiteral("%1条");
};

// The table (with a footer when there are rows), CSV, or a JSON array of row objects.
void writeList(QTextStream &out, Format format, const ListRows &rows);
// One JSON object per row, members in column order.
QString jsonRows(const ListRows &rows);

// The result of a command that acts: `sentence` for people; for programs the named values as
// one CSV row under its header, or as one JSON object.
struct Fact
{
    QString key;
    ListCell value;
};
void writeOutcome(QTextStream &out, Format format, const QString &sentence,
                  const QList<Fact> &facts);

// --format of the list commands: table (default), csv or json.
OptionDef listFormatOption();
Format listFormatOf(const Arguments &args);

} // namespace lend::cli
