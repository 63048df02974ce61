// What lendctl prints: rows of cells as a table for people (titles in Chinese, amounts with two
// decimals), as CSV or as JSON for programs (amounts as the shortest text that reads back to
// the same double, so nothing is lost to rounding).
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace lend::cli {

enum class Format { Table, Csv, Json };

// The option values of --format, in the order of Format.
QStringList formatNames();

// One value of a result row.
class Cell
{
public:
    static Cell text(const QString &value);
    // `shown` replaces the number in the table for people ("第1期"); empty: the number.
    static Cell integer(qint64 value, const QString &shown = {});
    static Cell amount(double yuan);

    QString forPeople() const;   // amounts "0.00"
    QString forPrograms() const; // amounts at full precision
    QString json() const;
    bool isNumeric() const { return m_kind != Kind::Text; }

private:
    enum class Kind { Text, Integer, Amount };
    Cell(Kind kind, QString text, double number)
        : m_kind(kind), m_text(std::move(text)), m_number(number)
    {
    }
    Kind m_kind;
    QString m_text;
    double m_number;
};

struct Column
{
    QString key;   // CSV header and JSON member name ("YDDate")
    QString title; // table title for people ("约定归还日期")
};

struct Rows
{
    QList<Column> columns;
    QList<QList<Cell>> rows;
};

// Titles and rows aligned in columns; numbers to the right. Chinese characters count as two
// columns of a terminal.
void writeTable(QTextStream &out, const Rows &rows);
// A header of keys, then one line per row; fields with a comma, quote or line break are quoted.
void writeCsv(QTextStream &out, const Rows &rows);
// An array of objects, one per row, members in column order.
QString jsonArray(const Rows &rows);

// JSON pieces: a quoted and escaped string, a number (null when not finite), and an object of
// members whose values are already JSON text, written in the given order.
QString jsonString(const QString &text);
QString jsonNumber(double value);
QString jsonObject(const QList<QPair<QString, QString>> &members);

// Terminal columns taken by a text: two for wide (CJK) characters, one otherwise.
int displayWidth(const QString &text);

} // namespace lend::cli
