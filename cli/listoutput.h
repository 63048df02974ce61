// How the list, due-list, calendar and report commands print their rows: the columns defined
// beside each query (core/store/listcolumn.h) that the grid does not hide, with their Chinese
// titles and footers for people, the column names as keys for programs. A value may be empty
// (a blank cell, null in JSON) and may carry a text of its own for people (a code as its
// caption, a rate with four decimals).
#pragma once

#include "cli/arguments.h"
#include "cli/output.h"
#include "core/common/date.h"
#include "core/store/listcolumn.h"

#include <QList>
#include <QString>
#include <QTextStream>

#include <optional>
#include <vector>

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
    static ListCell amount(double yuan);
    // A number with `decimals` decimals for people (a rate in percent: four), full precision
    // for programs.
    static ListCell decimal(double value, int decimals);
    // Several texts: a JSON array for programs, one per line in CSV, "、" between them for
    // people.
    static ListCell texts(const QStringList &values);
    // A yes/no fact: true or false for programs, `caption` for people.
    static ListCell flag(bool value, const QString &caption = {});
    // "yyyy-MM-dd"; empty without a value.
    static ListCell date(const std::optional<DateTime> &at);
    // "yyyy-MM-dd HH:mm:ss"; empty without a value.
    static ListCell dateTime(const std::optional<DateTime> &at);
    // The value of a list column of `kind`: amounts with two decimals for people whatever the
    // grid shows, a code as its caption without tabs (they would break a table's columns), a
    // text of several lines on one line with " / " between them. A code with a name gives
    // programs the name.
    static ListCell ofColumn(const ColumnValue &value, ColumnKind kind, int decimals,
                             const QStringList &codeCaptions, const QStringList &codeNames = {});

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
    QString m_json;                 // replaces the JSON of the value when not empty
    std::optional<double> m_number; // what a footer sum adds
};

struct ListRows
{
    struct Column
    {
        QString key;
        QString title;
        ColumnFooter footer{}; // the table's footer cell under the column
    };
    QList<Column> columns;
    QList<QList<ListCell>> rows;
};

// CSV or JSON written a row at a time as the rows are read, so that memory stays the same
// whatever the number of rows; the bytes are those writeList writes for the same rows. The
// table for people needs every row before its first line (column widths, footers) and is
// written by writeList.
class ListStream
{
public:
    ListStream(QTextStream &out, Format format, QList<ListRows::Column> columns);
    void add(const QList<ListCell> &cells);
    // Closes the JSON array; nothing further for CSV.
    void finish();

private:
    QTextStream &m_out;
    Format m_format;
    QList<ListRows::Column> m_columns;
    bool m_first = true;
};

// The printed columns of a list and the cells of one of its rows, for a ListStream.
template <typename Row> class ListRowCells
{
public:
    explicit ListRowCells(const ListColumns<Row> &columns)
    {
        for (const ListColumn<Row> &column : columns) {
            if (column.hidden)
                continue;
            m_printed.push_back(&column);
            m_columns.append({column.field, column.title, column.footer});
        }
    }
    const QList<ListRows::Column> &columns() const { return m_columns; }
    QList<ListCell> cells(const Row &row) const
    {
        QList<ListCell> cells;
        cells.reserve(static_cast<qsizetype>(m_printed.size()));
        for (const ListColumn<Row> *column : m_printed)
            cells.append(ListCell::ofColumn(column->value(row), column->kind, column->decimals,
                                            column->codeCaptions, column->codeNames));
        return cells;
    }

private:
    std::vector<const ListColumn<Row> *> m_printed;
    QList<ListRows::Column> m_columns;
};

// The columns the grid does not hide, keyed by their fields, and a row of cells per row.
template <typename Row>
ListRows listRows(const ListColumns<Row> &columns, const std::vector<Row> &rows)
{
    const ListRowCells<Row> cells(columns);
    ListRows list;
    list.columns = cells.columns();
    for (const Row &row : rows)
        list.rows.append(cells.cells(row));
    return list;
}

// The table (with a footer row when there are rows and a column has a footer), CSV, or a JSON
// array of row objects.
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
